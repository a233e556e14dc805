// MyItem, one element of the page layout with the parts that show it on the
// canvas, and the Panel and Host it works with.
#pragma once

#include "document/Snapping.h"
#include "toolkit/Colors.h"
#include "toolkit/Controls.h"
#include "toolkit/Picture.h"

#include <QCursor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QMenu;
class QPainter;
class QWidget;

// Element positions are percentages of the canvas: raises toolkit::Error when
// it has no area.
void RequireCanvasArea(QSize canvas);

// The pictures decoded for one canvas, by file: a file is decoded once while
// it is unchanged, and its pixels are shared by every element and edit that
// shows it. An entry goes once nothing else holds its pixels.
class DecodedPictures {
public:
    // The file's pixels, kept no larger than `bound`, and what they were
    // decoded from. Raises toolkit::Error when the file cannot be read.
    QImage Load(const std::string& path, QSize bound, std::optional<toolkit::FileStamp>& stamp);

private:
    struct Entry {
        toolkit::FileStamp stamp;
        QSize bound;
        QImage image;
    };
    std::map<std::string, Entry> entries;
};

// One box of the page layout, with the parts that show it on the canvas: the
// box, the resize handle (sizer) in its bottom-right corner, the settings
// handle (plus) left of it, a caption for drag feedback and an optional
// background picture. Position, size and colour are the box's own. Every
// part is a value; the canvas draws them, each element at its own level in
// slot order, and tells the window which part the pointer reached.
//
// Texts are UTF-8 and are written to the page and the style sheet byte for
// byte.
class MyItem {
public:
    // Where Select shows an element: the property panel, which shows what it
    // is given in its own controls.
    class Panel {
    public:
        virtual void ShowElement(int index, const QRect& bounds, toolkit::TColor fill,
                                 const std::string& name, const std::string& picture) = 0;

    protected:
        ~Panel() = default;
    };

    // The two handle bitmaps, sizer.bmp and plus.bmp, which every element
    // of a window shows: read once, and shared by all.
    struct HandlePictures {
        std::shared_ptr<const toolkit::KeyedPicture> sizer;
        std::shared_ptr<const toolkit::KeyedPicture> plus;
        // Reads both files; raises toolkit::Error if either cannot be read.
        static std::shared_ptr<const HandlePictures> Load();
    };

    // What every element of a window works with.
    struct Host {
        QWidget* mainWindow = nullptr;    // the pointer is read in its coordinates
        toolkit::Panel* canvas = nullptr; // draws the elements
        QMenu* popupMenu = nullptr;       // opened by a right press on the box
        Panel* panel = nullptr;
        // Null until read: the document reads them as it builds the body.
        std::shared_ptr<const HandlePictures> handles = nullptr;
        // Measures and draws captions; the document makes it.
        toolkit::AutoLabel* captionLabel = nullptr;
        // The pictures decoded for the canvas; the document makes it.
        std::shared_ptr<class DecodedPictures> decoded = nullptr;
        // What the canvas draws the element as part of: its document.
        const toolkit::Panel::Content* content = nullptr;
        // The canvas level each element lies at, by index; none while every
        // element lies at its own index.
        const std::vector<int>* levels = nullptr;
        // Where the pointer was when a build of many elements began, so
        // that they need not each ask the window system, which is a round
        // trip to the X server per element; none asks afresh.
        std::optional<QPoint> pointer = std::nullopt;
        // How many elements are marked (IsMarked), kept by each element as
        // it changes, so that the commands' enabled states need not walk
        // every element after each edit; none when nobody counts.
        int* marked = nullptr;
    };

    // Where a part of the element lies on the canvas, whether it shows, and
    // the cursor the pointer shows over it: read as a control's would be.
    class Part {
    public:
        QRect geometry() const { return place; }
        QPoint pos() const { return place.topLeft(); }
        int x() const { return place.x(); }
        int y() const { return place.y(); }
        int width() const { return place.width(); }
        int height() const { return place.height(); }
        QSize size() const { return place.size(); }
        QRect rect() const { return {QPoint(0, 0), place.size()}; }
        bool isHidden() const { return hidden; }
        bool isVisible() const { return !hidden; }
        QCursor cursor() const { return QCursor(cursorShape); }

        QRect place;
        bool hidden = false;
        Qt::CursorShape cursorShape = Qt::ArrowCursor;
    };
    // The box: a rectangle with its outline and fill.
    class BoxPart : public Part {
    public:
        toolkit::TColor PenColor() const { return look.penColor; }
        int PenWidth() const { return look.penWidth; }
        Qt::PenStyle PenStyle() const { return look.penStyle; }
        toolkit::TColor BrushColor() const { return look.brushColor; }
        Qt::BrushStyle BrushStyle() const { return look.brushStyle; }

        toolkit::ShapeLook look;
    };
    // A picture stretched over its place: a handle, or a background picture.
    class PicturePart : public Part {
    public:
        const QImage& Picture() const { return picture->Source(); }
        bool Stretch() const { return true; }
        bool Transparent() const { return picture->Transparent(); }
        // The pixel memory it holds: its picture and its rendering.
        qint64 RetainedBytes() const { return picture->RetainedBytes(); }

        std::shared_ptr<const toolkit::KeyedPicture> picture;
        std::string path; // the file a background picture was read from
    };
    // The caption a drag shows beside the box: its text, sized to fit.
    class CaptionPart : public Part {
    public:
        QString text() const { return caption; }

        QString caption;
    };
    // Which part of an element the pointer reached.
    enum class PartKind { kBox, kSizer, kPlus, kCaption, kPicture };

    // One part in the element's stacking order, for drawing and for the
    // pointer: bottom first.
    struct Layer {
        PartKind kind;
        const Part* part;
        int picture; // the picture's place among Pictures(), or -1
    };

    // The property texts Apply copies in. An empty text, no colour or
    // kAlignUnchanged leaves that property as it is; any colour is applied,
    // black included.
    struct Properties {
        std::string left{};
        std::string top{};
        std::string width{};
        std::string height{};
        std::optional<toolkit::TColor> color{};
        std::string name{};
        int alignmentCode = kAlignUnchanged;
    };

    // Alignment codes Apply takes. The page body fills the page; the others
    // are the alignment list's entries "Fel", "Le", "Jobbra" and "Balra".
    enum AlignmentCode : int {
        kAlignUnchanged = 0,
        kAlignTop = 1,
        kAlignBottom = 2,
        kAlignRight = 3,
        kAlignLeft = 4,
        kAlignClient = 6,
    };

    // Whether the window has a drag of the element under way: DragMove and
    // DragResize follow the pointer only during one, and ignore any other
    // pointer move.
    enum class Drag { kNone, kUnderWay };

    // The sizer and the plus are squares of this side.
    static constexpr int kHandleSize = 17;
    // The smallest a box may be resized to on either axis: the sizer keeps
    // 11 pixels between itself and the box's top-left corner, so that the
    // box is never just its handles.
    static constexpr int kSmallestBox = kHandleSize + 11;
    // How far the pointer goes from a press before the press is a drag and
    // no longer a click, on either axis.
    static constexpr int kClickDistance = 3;

    // The selection mark: an element is neither selected nor deselected until
    // it is first shown in the panel.
    enum class Selection { kNever = -1, kDeselected = 0, kSelected = 1 };

    // Builds the element at left 50, top 100, 80 x 150, on the host's canvas,
    // with the host's handle bitmaps, which must have been read.
    MyItem(const Host& host, const std::string& kindText, int number);
    // The same with the box at the bounds, as a pasted element lands: its
    // controls are shown only there.
    MyItem(const Host& host, const std::string& kindText, int number, const QRect& bounds);
    // The element's area is drawn again without it.
    ~MyItem();
    MyItem(const MyItem&) = delete;
    MyItem& operator=(const MyItem&) = delete;

    // Only false is used: hides the box and the sizer; the plus, the caption
    // and any picture stay.
    void SetShown(bool shown);
    // Takes the whole element off the canvas: box, handles, caption and every
    // picture attached. The element keeps its slot; the export leaves it out.
    void Remove();
    // Puts the element back on the canvas as Remove found it, and in the
    // export again.
    void Restore();
    bool IsRemoved() const { return removed; }

    // Where the element's parts lie. A move puts the picture at the box's
    // corner and a resize gives it the box's size, and the page body's plus
    // sits in the canvas's corner, so none of them follows from the box.
    struct Geometry {
        QRect box;
        QPoint sizer;
        QPoint plus;
        QPoint caption;
        QRect picture; // null without a picture
        bool operator==(const Geometry&) const = default;
    };
    Geometry Placement() const;
    void Place(const Geometry& geometry);
    // Moves the box by the offset with its handles, its caption and its
    // current picture, as a move does, with no bounds: the caller has
    // checked them.
    void ShiftBy(QPoint offset);
    // Puts the box at the bounds with its handles in its corner, as "Ment"
    // does.
    void SetBox(const QRect& bounds);
    // The fill, name and alignment as given, an empty name or alignment
    // included: what Apply cannot set back.
    void SetFill(toolkit::TColor color);
    void SetName(const std::string& text);
    void SetAlignment(const std::string& text);

    // The picture the element shows and the style sheet names, and what it
    // was decoded from. Its part is shared with the edits that took it back
    // or put it on.
    struct PictureState {
        std::shared_ptr<PicturePart> control = nullptr; // none before the first picture
        std::string path;
        std::optional<toolkit::FileStamp> stamp;
        QSize bound;
    };
    PictureState CurrentPicture() const;
    // A picture on the canvas: the file it shows, and its part and where
    // that lies.
    struct PlacedPicture {
        std::string path;
        QRect place;
        const PicturePart* control;
    };
    // Every picture of the element on the canvas, bottom first: the current
    // one last, the earlier ones beneath it.
    std::vector<PlacedPicture> Pictures() const;
    // Attaches a picture already decoded at the place given, as the current
    // one. A null image stands for a file that could not be read: the
    // element keeps its path, so the export names it still, and shows
    // nothing there.
    void AttachPicture(const std::string& path, const QImage& image, const QRect& place);
    // Takes back the picture attached last, the current one: it leaves the
    // canvas, and `earlier`, current before it came, is current again.
    void TakeBackPicture(const PictureState& earlier);
    // Puts a picture taken back on the canvas again, current as it was. Both
    // work on pictures already decoded and read no file.
    void PutBackPicture(const PictureState& later);

    // Copies the given properties into the element. All four geometry texts
    // are converted before anything changes, so a text that is not a number
    // raises toolkit::Error and leaves the element exactly as it was.
    void Apply(const Properties& properties);
    void PlaceHandles();
    void PlacePlus(int top, int left);
    // Attaches a background picture one pixel inside the box. The file is
    // read first: if it cannot be, toolkit::Error is raised and nothing
    // changes. The picture is kept no larger than the canvas can show. The
    // page body's picture is the page's background: it lets the pointer
    // through to the canvas. A file already decoded for this canvas, by any
    // element, is shared rather than read again, while it is unchanged.
    void SetPicture(const std::string& path);
    void SetContent(const std::string& text);
    void SetExtraCode(const std::string& text);

    // Selected look (3-pixel red outline) or not (1-pixel black); either way
    // the property panel then shows the element.
    void Select(bool on);
    // The look and the mark of Select, without showing the element.
    void Mark(bool on);
    // Shows the element's index, geometry, fill, name and picture path in
    // the property panel, leaving its look and its selection mark as they are.
    void ShowInPanel() const;

    // Moving with the mouse. A left press starts a drag that DragMove
    // follows inside the canvas, one axis at a time; a right press opens the
    // popup menu. EndMove restores the look and, when asked, makes the click
    // test: a release less than kClickDistance pixels from the press on
    // either axis toggles the selection.
    //
    // Given lines, each step of a move or resize snaps to them on each axis
    // (see Snap) before its bounds test, and returns the lines it leaves the
    // box on; without, it follows the pointer exactly and holds none. Until
    // the pointer has gone kClickDistance pixels or more from the press on
    // either axis, a drag is still a click in the making and follows it
    // exactly all the same; once it has, the drag snaps for the rest of its
    // way, back near the press too.
    void BeginMove(Qt::MouseButton button);
    SnapHeld DragMove(Drag drag, const SnapLines* lines = nullptr);
    void EndMove(bool clickTest);
    // Resizing with the sizer: the box keeps its left and top, its right and
    // bottom edges follow the sizer within the canvas, kSmallestBox on a side
    // at the least.
    void BeginResize(Qt::MouseButton button);
    SnapHeld DragResize(Drag drag, const SnapLines* lines = nullptr);
    void EndResize();
    // A move of the element together with others, which the caller bounds
    // and shifts: where the pointer is from the press, noting when it
    // leaves the click's reach, and the caption showing the box's place.
    QPoint PointerOffset();
    void ShowPlaceCaption();
    // The keyboard's drags: each is one whole drag of the box, or of the
    // sizer, by (dx, dy), under the mouse's bounds, ended as a release ends
    // it without the click test.
    void MoveBy(int dx, int dy);
    void ResizeBy(int dx, int dy);
    // Opens the popup menu over the box, as a right press on it does.
    void OpenPopupAtBox();

    // Writes the element's fragment of the preview page: with `element` on,
    // prefix, kind, id, middle, content and index in parentheses, then suffix;
    // with it off the suffix alone. Bytes go out as held, unescaped.
    void WriteHtml(std::FILE* file, std::string prefix, std::string middle, std::string suffix,
                   bool element) const;
    // Writes the element's style rule: size and position as whole
    // percentages of the canvas, with the z-index when one is given, its
    // picture and colour, then its extra code.
    void WriteCss(std::FILE* file, std::optional<int> zIndex = std::nullopt) const;

    const BoxPart* Box() const { return &box; }
    const PicturePart* Sizer() const { return &sizer; }
    const PicturePart* Plus() const { return &plus; }
    const PicturePart* Picture() const { return picture.get(); }
    const CaptionPart* Caption() const { return &caption; }

    // The parts bottom first, as the canvas stacks them: the box, then the
    // pictures with the caption beneath them, then the sizer and the plus;
    // without a picture the caption lies over the handles.
    std::vector<Layer> Layers() const;
    // How many Layers() holds, without listing them.
    int LayerCount() const { return 4 + static_cast<int>(pictures.size()); }
    // Draws the parts that meet `exposed`, in the canvas's coordinates.
    void Paint(QPainter& painter, const QRect& exposed) const;
    // The topmost part at the point that takes the pointer: any part shown
    // but the caption, and the page body's picture.
    std::optional<Layer> PartAt(QPoint point) const;
    // Whether the element's drag has gone past the click's reach.
    bool PastClick() const { return pastClick; }

    int Index() const { return index; }
    Selection Selected() const { return selected; }
    // Marked: a live element, not the page body, showing the selected look.
    bool IsMarked() const { return index != 0 && !removed && selected == Selection::kSelected; }
    const std::string& Kind() const { return kind; }
    const std::string& ImagePath() const { return imagePath; }
    const std::string& Content() const { return content; }
    const std::string& ExtraCode() const { return extraCode; }
    const std::string& Name() const { return name; }
    const std::string& Alignment() const { return alignment; }

    // The alignment name Apply stores for an alignment code other than 0.
    static const char* AlignmentName(int code);

private:
    // A left press that begins a move or a resize: where the pointer and the
    // box were.
    void RecordPress();
    // Where a control that was at `fromAtPress` at the press goes when it
    // follows the pointer from there; notes when the pointer leaves the
    // click's reach.
    QPoint FollowPointer(QPoint fromAtPress);
    // One step of a move: the box goes to the new left and top, each axis
    // only if the box stays inside the canvas there.
    SnapHeld MoveTo(int newLeft, int newTop, const SnapLines* lines = nullptr);
    // One step of a resize: the sizer goes to the new left and top, each axis
    // only if the box stays inside the canvas and no smaller than
    // kSmallestBox there; the box's right and bottom edges follow it.
    SnapHeld ResizeTo(int newSizerLeft, int newSizerTop, const SnapLines* lines = nullptr);

    // The parts' area, drawn again.
    void Repaint(const QRect& area) const;
    // The box's look changes: repainted if it changed.
    void SetLook(const toolkit::ShapeLook& look);
    // The caption shows the text, sized to fit, at its place.
    void SetCaption(const QString& text);
    // Where the canvas's pixels are: its size in device pixels.
    QSize CanvasPixels() const;

    std::string kind;
    std::string imagePath;
    std::string content;
    std::string extraCode;
    std::string name;
    std::string alignment;
    BoxPart box;
    PicturePart sizer;
    PicturePart plus;
    CaptionPart caption;
    std::shared_ptr<PicturePart> picture; // the current one, last of `pictures`
    int sizerDownLeft = 0;
    int sizerDownTop = 0;
    int boxDownLeft = 0;
    int boxDownTop = 0;
    int pressX = 0;
    int pressY = 0;
    // The pointer has gone kClickDistance or more from the press since it.
    bool pastClick = false;
    Panel* panel;
    QPoint lastMouse;
    QWidget* mainWindow;
    toolkit::Panel* canvas;
    const toolkit::Panel::Content* drawnIn;
    const std::vector<int>* levels;
    int* markedCount;
    QMenu* popupMenu;
    toolkit::AutoLabel* captionLabel;
    std::shared_ptr<DecodedPictures> decoded;
    int index;
    Selection selected = Selection::kNever;
    // A new part for a picture decoded from `path`, at `place`, made the
    // current picture.
    void AddPicturePart(const std::string& path, const QImage& image, const QRect& place);

    // Every picture attached and not taken back, the current one last: the
    // earlier ones stay on the canvas, and are kept here so that Remove and
    // Restore take them off and put them back too, and a file keeps them.
    std::vector<std::shared_ptr<PicturePart>> pictures;
    // What Remove hid, for Restore to show again.
    std::vector<Part*> hiddenByRemove;
    // What the current picture was decoded from, and at what bound.
    std::optional<toolkit::FileStamp> pictureStamp;
    QSize pictureBound;
    bool removed = false;

    // Keeps the host's count of marked elements as a change makes this one
    // marked or no longer so; `was` is IsMarked() before the change.
    void CountMark(bool was) const;
};
