// LayoutDocument, the layout being edited: its table of elements, the current
// element every edit acts on, and the drags under way.
#pragma once

#include "document/Edits.h"
#include "document/LayoutFile.h"
#include "document/MyItem.h"
#include "document/Snapping.h"

#include <QRect>
#include <QSize>
#include <QUndoStack>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The table of elements with the current one. Slot i holds the element whose
// index is i; slot 0 is the page body, which never shows as a box. Elements
// are only ever appended: a deleted element keeps its slot, off the canvas.
//
// The document knows no window. Elements show themselves in the property
// panel through MyItem::Panel; the window hears of the current element
// through View.
//
// Every edit of the layout goes through the document, which makes it and
// records it on its undo history (see edits::Edit): an add, a delete, the
// properties, fill, picture and texts of the current element, and every drag
// or key step that moved it. Changing the current element or the selection
// is no edit.
class LayoutDocument final : public toolkit::Panel::Content {
public:
    using Items = std::vector<std::unique_ptr<MyItem>>;

    // What the window showing the document is told.
    class View {
    public:
        // An element has become current, and has shown itself in the panel.
        virtual void CurrentChanged() = 0;
        // A drag has changed the current element's position or size.
        virtual void CurrentMoved() = 0;
        // The lines a drag holds the current element on, to be shown as
        // guides: x positions, then y positions; none once it lets go.
        virtual void ShowGuides(std::span<const int> vertical, std::span<const int> horizontal) = 0;
        // A mouse drag has gone past the click's reach, and has ended:
        // meanwhile only the canvas levels `from` to `to`, `to` not
        // included, change, besides the guides.
        virtual void DragStarted(int from, int to) = 0;
        virtual void DragEnded() = 0;
        // The pointer on a part of element `element`: a press, a move (with
        // the buttons held, none when it only passes over), a release, and a
        // click of the left button.
        virtual void PartPressed(int element, MyItem::PartKind part, Qt::MouseButton button) = 0;
        virtual void PartMoved(int element, MyItem::PartKind part, Qt::MouseButtons buttons,
                               Qt::KeyboardModifiers modifiers) = 0;
        virtual void PartReleased(int element, MyItem::PartKind part, Qt::MouseButton button) = 0;
        virtual void PartClicked(int element, MyItem::PartKind part) = 0;

    protected:
        ~View() = default;
    };

    // Builds the page body in slot 0 on the host's canvas and makes it
    // current; the canvas then draws this document. Reads sizer.bmp and plus.bmp unless the host
    // holds them already; raises toolkit::Error when either cannot be read. No add reads them
    // again.
    LayoutDocument(const MyItem::Host& host, View& view);
    // Builds the layout a file kept, every slot as it was, with the page body
    // current and an empty history. A picture that cannot be read is
    // attached as a missing one, keeping its path, and its path is added to
    // `unreadable`, once. Reads the handle bitmaps as the constructor above
    // does; nothing of the layout then stays on the canvas.
    LayoutDocument(const MyItem::Host& host, View& view, const layoutfile::Layout& layout,
                   std::vector<std::string>& unreadable);
    ~LayoutDocument();
    LayoutDocument(const LayoutDocument&) = delete;

    // What the canvas draws: each element a level, in stacking order.
    int Levels() const override { return static_cast<int>(items.size()); }
    void Paint(QPainter& painter, const QRect& exposed, int from, int to) const override;
    toolkit::Panel::PartId PartAt(QPoint point) const override;
    QRect PlaceOf(toolkit::Panel::PartId part) const override;
    Qt::CursorShape CursorOf(toolkit::Panel::PartId part) const override;
    void Pressed(toolkit::Panel::PartId part, Qt::MouseButton button) override;
    void Moved(toolkit::Panel::PartId part, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers) override;
    void Released(toolkit::Panel::PartId part, Qt::MouseButton button) override;
    void Clicked(toolkit::Panel::PartId part) override;
    int PartCount() const override;
    toolkit::Panel::PartId PartIdAt(int index) const override;
    int IndexOfPart(toolkit::Panel::PartId part) const override;
    std::optional<toolkit::Panel::PartFacts> FactsOf(toolkit::Panel::PartId part) const override;
    // The part of an element a canvas part names, if it is still there.
    struct Reached {
        int element;
        MyItem::PartKind kind;
        const MyItem::Part* part;
    };
    std::optional<Reached> Find(toolkit::Panel::PartId part) const;
    LayoutDocument& operator=(const LayoutDocument&) = delete;

    // The slots bottom first, as the canvas stacks them: every slot, live or
    // deleted, the body always lowest. A new element goes on top.
    const std::vector<int>& Stacking() const { return order; }
    // The level slot `index` lies at in Stacking().
    int LevelOf(int index) const { return levels.at(static_cast<std::size_t>(index)); }
    // Whether the live elements stack in slot order, as they are added.
    bool StackedInSlotOrder() const;
    // Stacks the slots in the order given, bottom first: each slot once, the
    // body first. Not an edit by itself.
    void SetStacking(std::vector<int> stacking);

    const Items& Elements() const { return items; }
    MyItem& Element(int index) const { return *items.at(static_cast<std::size_t>(index)); }
    int lastIndex() const { return static_cast<int>(items.size()) - 1; }
    int CurrentIndex() const { return current; }
    MyItem& Current() const { return Element(current); }
    // The current element if it may be changed: a deleted element is off the
    // canvas and out of the export, so no command acts on it.
    MyItem* Editable() const;
    // The canvas the elements lie on, whose size their percentages are of.
    QSize CanvasSize() const;
    // The boxes of the elements on the canvas other than element `index`:
    // what a drag of it can meet. The page body's and deleted elements' are
    // none of them.
    std::vector<QRect> OtherBoxes(int index) const;

    // The nearest element below or above the index that is not deleted. The
    // body is never deleted, so any index above 0 has one below.
    std::optional<int> LiveBelow(int index) const;
    std::optional<int> LiveAbove(int index) const;
    // Where current goes instead of a deleted element: down to the nearest
    // one that is not deleted, the body at the least.
    int LiveAtOrBelow(int index) const;

    // Every change of the current element goes through here: the element
    // shows itself in the panel and the view is told, so that the panel
    // always shows the element its commands act on. A drag belongs to the
    // element it began on, so one under way ends first.
    void ChangeCurrent(int index);

    // Appends an element of the given kind and makes it current. If it cannot
    // be built, the table and the canvas stay as they were.
    MyItem& AddElement(const std::string& kind);
    // Takes the current element off the canvas; current falls back to the
    // nearest element below that is still on it. The body is never deleted.
    void DeleteCurrent();
    // The same, as the edit "kivágás": the element went to the clipboard.
    void CutCurrent();

    // How far right and down, on each axis, a paste lands from the place the
    // element was copied from, and each further paste of it from the one
    // before; a duplicate lands as far from its original.
    static constexpr int kPasteStep = 10;
    // The element as the clipboard carries it: its kind, place and size,
    // fill, name, alignment, picture, content and extra code, and neither
    // the pictures beneath its own nor its selection mark.
    static layoutfile::Element Copied(const MyItem& element);
    // Adds an element with the values copied, `steps` times kPasteStep right
    // and down of the box copied, shifted as little as keeps it inside the
    // canvas as a drag does, and makes it current: one edit, "beillesztés".
    // Its picture is read from its path; one that cannot be read is attached
    // as a missing one, keeping its path, which is added to `unreadable`.
    // `copied` is a live element; its pixels are the canvas's own.
    MyItem& Paste(const layoutfile::Element& copied, int steps,
                  std::vector<std::string>& unreadable);
    // The current element copied and pasted one step from where it is, as
    // one edit, "kettőzés". Null when there is no element to duplicate: the
    // page body is the page itself.
    //
    // A copy whose picture another element shows, decoded from the file as
    // it is now, shares that element's pixels instead of reading the file.
    MyItem* DuplicateCurrent(std::vector<std::string>& unreadable);
    // The clipboard's elements, bottom first: one is pasted as Paste pastes
    // it; several land on top, keeping their places relative to each other,
    // their outer rectangle shifted as one box is, as one edit, and become
    // the marked elements with the topmost current.
    void PasteAll(const std::vector<layoutfile::Element>& copied, int steps,
                  std::vector<std::string>& unreadable);
    // What the commands act on duplicated as DuplicateCurrent does one: the
    // marked elements, when two or more are, copied bottom first and pasted
    // one step from where they are, as one edit.
    void DuplicateTargets(std::vector<std::string>& unreadable);
    // Applies the properties to the current element ("Ment"); all or nothing,
    // see MyItem::Apply. One edit if anything changed.
    void ApplyToCurrent(const MyItem::Properties& properties);
    // Gives the current element the colour and the alignment, as the colour
    // swatch does.
    void ColorCurrent(toolkit::TColor color, int alignmentCode);
    // Attaches the picture file to the current element (MyItem::SetPicture);
    // the element it went to, or null when there is none to edit.
    MyItem* SetCurrentPicture(const std::string& path);
    // The current element's content and extra code, as one edit; false when
    // there is no element to edit.
    bool SetCurrentTexts(const std::string& content, const std::string& extraCode);

    // The layout as a file keeps it: the canvas's size, the page settings,
    // the page body and every slot. Page settings never set stay as the type
    // makes them: the window that edits them knows their first values.
    layoutfile::Layout Contents() const;

    // The page's settings, as a file gave them or the user last set them;
    // none while they are still the first ones. Setting them is no edit: the
    // history stays, and the layout's file tells the change.
    const std::optional<layoutfile::PageSettings>& PageSettings() const { return page; }
    void SetPageSettings(const layoutfile::PageSettings& settings) { page = settings; }

    // The history of the edits. Undo takes back the last edit and Redo makes
    // again the last taken back, each setting the values from memory, so
    // neither reads a file nor fails on one; the element they change becomes
    // current. During a mouse drag, Undo cancels the drag, putting the
    // element back where the press found it and recording nothing, and Redo
    // does nothing; a drag's edit only exists once it is released.
    const QUndoStack& History() const { return history; }
    QUndoStack& History() { return history; }
    void Undo();
    void Redo();

    // Steps to the nearest element before or after the current one that is
    // still on the canvas, deselecting the one it came from and selecting
    // the one it reaches. With none there, current stays and is selected.
    enum class Direction { kBack, kForward };
    void Step(Direction direction);
    // A click on the canvas background: every element deselected, the page
    // body selected and current.
    void SelectPage();

    // A press on a control of element `pressed`. A left or right press on an
    // element the user sees makes it current; the element then returns is
    // the one the press acts on, or null when it acts on none.
    MyItem* Press(int pressed, Qt::MouseButton button);

    // Dragging the current element with the mouse: a left press on its box or
    // picture begins a move, on its sizer a resize. Each pointer move follows
    // the pointer; one without the left button held ends the drag as the
    // release would, without the click test (a popup opened during the drag
    // took the release).
    //
    // While snapping is on, each step snaps the box to the lines of the other
    // elements and of the canvas, gathered at the press, and the view shows
    // the lines held; a move with Ctrl held follows the pointer freely.
    void BeginMove(int pressed, Qt::MouseButton button);
    void DragMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = {});
    void EndMove();
    void BeginResize(int pressed, Qt::MouseButton button);
    void DragResize(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = {});
    void EndResize();
    // Snapping is on at start; off, every drag is free. The keys never snap.
    void SetSnapping(bool on) { snapping = on; }
    bool Snapping() const { return snapping; }
    bool Moving() const { return moving; }
    bool Resizing() const { return resizing; }
    // Ends any drag as a release would, without the click test.
    void AbandonDrags();

    // The keyboard's drags of the current element: a move of its box, or a
    // resize by its sizer, by (dx, dy), as one whole drag by the mouse. The
    // page body, which has no handlers, stays.
    void MoveCurrentBy(int dx, int dy);
    void ResizeCurrentBy(int dx, int dy);
    // The element that the keyboard reaches as the mouse reaches it, with
    // its box, handles and popup menu: the current one unless it is the page
    // body.
    MyItem* Handled() const;

    // The marked elements, in slot order: those that show the selected look,
    // never the body nor a deleted element.
    std::vector<int> Marked() const;
    int MarkedCount() const { return markedCount; }
    // The elements a command acts on together: the marked ones when two or
    // more are, none otherwise, and none while an Alone lives.
    std::vector<int> Group() const;
    // How many Group() holds, without listing them.
    int GroupSize() const { return alone || markedCount < 2 ? 0 : markedCount; }
    // While one lives, commands act on the current element alone however
    // many are marked: a box's popup menu opened on a box not marked.
    class Alone {
    public:
        explicit Alone(LayoutDocument& of) : layout(of), was(of.alone) { layout.alone = true; }
        ~Alone() { layout.alone = was; }
        Alone(const Alone&) = delete;
        Alone& operator=(const Alone&) = delete;

    private:
        LayoutDocument& layout;
        bool was;
    };
    // What a command acts on: the marked elements when two or more are,
    // otherwise the current element unless it is the body; in slot order.
    std::vector<int> Targets() const;
    // Whether Targets() holds any, without listing them.
    bool HasTargets() const { return GroupSize() > 0 || Handled(); }
    // Marks exactly the live elements listed, and no other but the body,
    // whose mark counts for nothing.
    void MarkOnly(const std::vector<int>& marked);
    // Marks every live element but the body; current stays.
    void MarkAll();
    // The rectangle a drag on the canvas spanned: the live elements whose
    // boxes lie wholly inside it become the marked ones, or, with `add`, are
    // marked besides those marked already. The topmost of them becomes
    // current; with none, current stays.
    void MarkInside(const QRect& area, bool add);

    // Restacking what a command acts on, keeping their order among
    // themselves: to the top, to the bottom, or as one block just above the
    // lowest element above them, or just below the highest element below
    // them, that overlaps any of them. One edit, named after the command,
    // when the stacking changed; false when it did not.
    enum class Restack { kToFront, kToBack, kForward, kBackward };
    bool RestackTargets(Restack how);

    // Lining the marked elements up with the key, the current element: their
    // left edges, horizontal centres, right edges, top edges, vertical
    // centres or bottom edges go to the key's, each box stopping where the
    // canvas's bounds for a move stop it. The key stays. Possible while the
    // key is not the body and another element is marked.
    enum class Align { kLeft, kHCenter, kRight, kTop, kVCenter, kBottom };
    bool CanAlign() const;
    bool AlignMarked(Align how);
    // Spacing the marked elements, with the key, evenly along an axis: ordered by their left (top)
    // edges, ties by stacking, the first and the last stay, and the gaps between neighbours differ
    // by a pixel at most. Possible with three or more, while the key is not the body.
    enum class Axis { kHorizontal, kVertical };
    bool CanDistribute() const;
    bool DistributeMarked(Axis axis);
    // The marked elements take the key's width (horizontal) or height,
    // keeping their top-left corners, kSmallestBox at the least and no
    // larger than the canvas allows. Possible as CanAlign.
    bool SameSizeMarked(Axis axis);
    // Each of these is one edit named after the command, marking the
    // elements again and making the key current when taken back or made
    // again; false, with nothing recorded, when nothing moved.

    // Whether the layout is other than it was when last saved or opened, or
    // when it was made: whether the history stands elsewhere than there.
    bool Modified() const { return !history.isClean(); }
    // The layout as it is now has been saved.
    void MarkSaved() { history.setClean(); }

private:
    // A press that begins a drag with the element operation `begin`, and a
    // pointer move that follows it with `follow`; `underWay` is the drag's
    // flag.
    void BeginDrag(int pressed, Qt::MouseButton button, void (MyItem::*begin)(Qt::MouseButton),
                   bool& underWay, SnapDrag kind);
    void FollowDrag(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                    SnapHeld (MyItem::*follow)(MyItem::Drag, const SnapLines*), bool underWay);
    // The mouse drag under way ends: it lets go of its lines, no guide shows
    // any more, and the view is told.
    void LetGo();
    // Puts the current element back where its mouse drag began, and ends the
    // drag without recording it.
    void CancelDrag();
    // A key's drag of the current element by the element operation `step`.
    void KeyDrag(int dx, int dy, void (MyItem::*step)(int, int), edits::SetGeometry::Source source);
    bool EndStrayDrag(Qt::MouseButtons buttons);
    // A step of the move of the marked elements: the pressed element's
    // offset from the press moves their outer rectangle, bounded and
    // snapped as one box.
    void FollowGroup(MyItem& pressed, Qt::KeyboardModifiers modifiers);
    // The move of the marked elements ends: recorded as one step if it
    // moved them; `keep` false puts them back instead.
    void EndGroup(MyItem& pressed, bool clickTest, bool keep);
    // Records the drag that ends, and tells the view, if it moved the element.
    void EndDrag(MyItem& element, edits::SetGeometry::Source source);
    // The current element's properties applied as one edit named `name`.
    void ApplyEdit(const MyItem::Properties& properties, const QString& name);
    // Takes the current element off the canvas as the edit named `name`.
    void RemoveCurrent(const QString& name);
    // PasteAll and DuplicateTargets: several copies added as the edit named
    // `name`.
    void AddCopies(const std::vector<layoutfile::Element>& copied, int steps, const QString& name,
                   std::vector<std::string>& unreadable);
    // Paste and DuplicateCurrent: the copy added as the edit named `name`.
    MyItem& AddCopy(layoutfile::Element copied, int steps, const QString& name,
                    std::vector<std::string>& unreadable);
    // Records an edit already made.
    void Record(edits::Edit* edit);
    // Lets `change` move or resize each of the elements, or leave it,
    // the canvas repainting once for them all, and records those it changed
    // as one step on the marked elements, named `name`: false when it
    // changed none.
    bool ChangeEach(const std::vector<int>& elements, const std::function<void(MyItem&)>& change,
                    const QString& name);
    // Moves the marked elements by the offset, as far as the canvas's bounds
    // for a move let their outer rectangle go on each axis: the offset they
    // moved by.
    QPoint ShiftMarked(const std::vector<int>& marked, QPoint by);
    // Deletes the marked elements as one step named `name`.
    void RemoveMarked(const std::vector<int>& marked, const QString& name);
    // Puts a new element, built for the next slot, on top of the others.
    void Append(std::unique_ptr<MyItem> element);

    MyItem::Host host;
    View& view;
    std::optional<layoutfile::PageSettings> page;
    // Measures and draws the captions; a hidden label of the canvas.
    std::unique_ptr<toolkit::AutoLabel> captionLabel;
    // The drag under way has been told to the view as started.
    bool dragShown = false;
    // Stacking(), and each slot's place in it: before the elements, which
    // read their level as they go.
    std::vector<int> order;
    std::vector<int> levels;
    // How many elements are marked, kept by the elements themselves: before
    // them too, for an element going counts itself out.
    int markedCount = 0;
    Items items;
    bool moving = false;       // a move drag is under way
    bool resizing = false;     // a resize drag is under way
    int current = 0;           // the element every edit acts on; never a deleted one
    MyItem::Geometry dragFrom; // the current element's place when its drag began
    bool snapping = true;
    bool alone = false; // an Alone lives
    // The lines the drag under way may meet, while snapping is on.
    std::optional<SnapLines> dragLines;
    bool guidesShown = false;
    // A move of the marked elements together: them, their outer rectangle
    // at the press, and how far they have moved since.
    struct GroupDrag {
        std::vector<int> members;
        QRect from;
        QPoint moved;
    };
    std::optional<GroupDrag> groupDrag;
    // Last, so that its edits go before the elements they refer to.
    QUndoStack history;

    // Tests put the document into states it never reaches by itself, to show
    // that its commands stay safe there.
    friend struct LayoutDocumentProbe;
};
