// MyItem, one element of the page layout with the controls that show it on the
// canvas, and the Panel and Host it works with.
#pragma once

#include "document/Snapping.h"
#include "toolkit/Colors.h"
#include "toolkit/Controls.h"
#include "toolkit/Picture.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QMenu;
class QWidget;

// Element positions are percentages of the canvas: raises toolkit::Error when
// it has no area.
void RequireCanvasArea(QSize canvas);

// One box of the page layout, with the controls that show it on the canvas:
// the box, the resize handle (sizer) in its bottom-right corner, the settings
// handle (plus) left of it, a caption label for drag feedback and an optional
// background picture. Position, size and colour are the box's own.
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
        QImage sizer;
        QImage plus;
        // Reads both files; raises toolkit::Error if either cannot be read.
        static std::shared_ptr<const HandlePictures> Load();
    };

    // What every element of a window works with.
    struct Host {
        QWidget* mainWindow = nullptr; // the pointer is read in its coordinates
        QWidget* canvas = nullptr;     // the element's controls are its children
        QMenu* popupMenu = nullptr;    // opened by a right press on the box
        Panel* panel = nullptr;
        // Null until read: the document reads them as it builds the body.
        std::shared_ptr<const HandlePictures> handles = nullptr;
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
    // Takes every control of the element off the canvas and releases it.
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

    // Where the element's controls lie. A move puts the picture at the box's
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
    // Puts the box at the bounds with its handles in its corner, as "Ment"
    // does.
    void SetBox(const QRect& bounds);
    // The fill, name and alignment as given, an empty name or alignment
    // included: what Apply cannot set back.
    void SetFill(toolkit::TColor color);
    void SetName(const std::string& text);
    void SetAlignment(const std::string& text);

    // The picture the element shows and the style sheet names, and what it
    // was decoded from.
    struct PictureState {
        toolkit::ImageControl* control = nullptr; // none before the first picture
        std::string path;
        std::optional<toolkit::FileStamp> stamp;
        QSize bound;
    };
    PictureState CurrentPicture() const;
    // A picture on the canvas: the file it shows, and its control and where
    // that lies.
    struct PlacedPicture {
        std::string path;
        QRect place;
        toolkit::ImageControl* control;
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
    // page body's picture is the page's background: it lies beneath every
    // other control of the canvas and lets the mouse through to the canvas.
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
    // percentages of the canvas, its picture and colour, then its extra code.
    void WriteCss(std::FILE* file) const;

    toolkit::ShapeControl* Box() const { return box; }
    toolkit::ImageControl* Sizer() const { return sizer; }
    toolkit::ImageControl* Plus() const { return plus; }
    toolkit::ImageControl* Picture() const { return picture; }
    toolkit::AutoLabel* Caption() const { return caption; }

    int Index() const { return index; }
    Selection Selected() const { return selected; }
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

    std::string kind;
    std::string imagePath;
    std::string content;
    std::string extraCode;
    std::string name;
    std::string alignment;
    toolkit::ShapeControl* box = nullptr;
    toolkit::ImageControl* sizer = nullptr;
    toolkit::ImageControl* picture = nullptr;
    toolkit::ImageControl* plus = nullptr;
    toolkit::AutoLabel* caption = nullptr;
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
    QWidget* canvas;
    QMenu* popupMenu;
    int index;
    Selection selected = Selection::kNever;
    // A new control for a picture decoded from `path`, at `place`, made the
    // current picture.
    void AddPictureControl(const std::string& path, const QImage& image, const QRect& place);

    // Every picture attached and not taken back, the current one last, with
    // the path it was read from: the earlier ones stay on the canvas, and are
    // kept here so that Remove and Restore take them off and put them back
    // too, and a file keeps them.
    struct Attached {
        toolkit::ImageControl* control;
        std::string path;
    };
    std::vector<Attached> pictures;
    // What Remove hid, for Restore to show again.
    std::vector<QWidget*> hiddenByRemove;
    // What the current picture was decoded from, and at what bound.
    std::optional<toolkit::FileStamp> pictureStamp;
    QSize pictureBound;
    bool removed = false;
};
