// MyItem: an element's controls, its properties, and moving and resizing it with
// the mouse.

#include "document/MyItem.h"

#include "toolkit/DataFiles.h"
#include "toolkit/Error.h"
#include "toolkit/Picture.h"
#include "toolkit/StrToInt.h"

#include <QCursor>
#include <QMenu>
#include <QPainter>

#include <cstdlib>
#include <stdexcept>

#include <optional>

using toolkit::RGB;

namespace {

// Where a new element's box lies when no bounds are given (50 across, 100 down, 80 by 150), and
// the fill and outline it starts with; Mark later replaces the outline's colour and width.
constexpr int kNewLeft = 50;
constexpr int kNewTop = 100;
constexpr int kNewWidth = 80;
constexpr int kNewHeight = 150;
constexpr toolkit::TColor kNewFill = RGB(166, 202, 240);
constexpr toolkit::TColor kNewOutline = RGB(128, 0, 0);

// Empty text gives no value, so Apply keeps that coordinate as it is; any other text goes to
// StrToInt.
std::optional<int> Converted(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    return toolkit::StrToInt(text);
}

// Builds a square handle of kHandleSize at the origin; PlaceHandles moves it to its place on the
// box.
MyItem::PicturePart Handle(const std::shared_ptr<const toolkit::KeyedPicture>& picture,
                           Qt::CursorShape cursor) {
    MyItem::PicturePart handle;
    handle.picture = picture;
    handle.place.setSize({MyItem::kHandleSize, MyItem::kHandleSize});
    handle.cursorShape = cursor;
    return handle;
}

} // namespace

// A cache of decoded pictures keyed by path. A hit needs a file stamp equal to the kept one and
// the same bound, so a changed file or a larger canvas decodes again. A file with no stamp is
// loaded each time and never kept. The stamp is handed back through `stamp` in every case.
QImage DecodedPictures::Load(const std::string& path, QSize bound,
                             std::optional<toolkit::FileStamp>& stamp) {
    // Pixels nothing else shows any more are let go.
    std::erase_if(entries, [](const auto& entry) { return entry.second.image.isDetached(); });
    stamp = toolkit::StampOf(path);
    const auto known = entries.find(path);
    if (known != entries.end() && stamp && known->second.stamp == *stamp &&
        known->second.bound == bound)
        return known->second.image;
    QImage image = toolkit::LoadPicture(path, bound);
    if (stamp)
        entries.insert_or_assign(path, Entry{*stamp, bound, image});
    return image;
}

// Loads the pictures the sizer and plus handles of every element show.
std::shared_ptr<const MyItem::HandlePictures> MyItem::HandlePictures::Load() {
    // Both are read before either is kept, so that a missing one leaves
    // nothing half made.
    QImage sizer = toolkit::LoadPicture(toolkit::DataFilePath("sizer.bmp"));
    QImage plus = toolkit::LoadPicture(toolkit::DataFilePath("plus.bmp"));
    return std::make_shared<const HandlePictures>(
        HandlePictures{.sizer = std::make_shared<const toolkit::KeyedPicture>(sizer, true),
                       .plus = std::make_shared<const toolkit::KeyedPicture>(plus, true)});
}

// A new element gets the default box.
MyItem::MyItem(const Host& host, const std::string& kindText, int number)
    : MyItem(host, kindText, number, QRect(kNewLeft, kNewTop, kNewWidth, kNewHeight)) {}

// Takes the document's shared pieces from `host`. The canvas, levels, marked count and pointer may
// be absent; the handles, caption label and picture cache may not.
MyItem::MyItem(const Host& host, const std::string& kindText, int number, const QRect& bounds)
    : kind(kindText), panel(host.panel), mainWindow(host.mainWindow), canvas(host.canvas),
      drawnIn(host.content), levels(host.levels), markedCount(host.marked),
      popupMenu(host.popupMenu), captionLabel(host.captionLabel), decoded(host.decoded),
      index(number) {
    if (!host.handles || !captionLabel || !decoded)
        throw std::logic_error("an element was built before its document's canvas was ready");
    box.place = bounds;
    box.cursorShape = Qt::PointingHandCursor;
    box.look.brushColor = kNewFill;
    box.look.penColor = kNewOutline;
    sizer = Handle(host.handles->sizer, Qt::SizeFDiagCursor);
    plus = Handle(host.handles->plus, Qt::DragMoveCursor);
    // A first size only: SetCaption sets the caption's size from the fitted label.
    caption.place = QRect(bounds.left(), bounds.top(), 100, 100);
    // Puts the sizer at the box's bottom-right corner and the plus to its left.
    PlaceHandles();
    // The given pointer position is used where the host has one; otherwise the mouse is read.
    lastMouse = host.pointer ? *host.pointer : toolkit::MousePosition(mainWindow);
    Repaint(bounds);
}

MyItem::~MyItem() {
    // An element going is no longer marked.
    if (markedCount && IsMarked())
        --*markedCount;
    // A removed element repainted its area when it hid its parts, so only one still shown clears
    // its place here.
    if (!removed)
        Repaint(box.place | sizer.place | plus.place);
}

// Callers read IsMarked before changing `selected` or `removed` and pass it as `was`. The shared
// count moves by the difference: marked before and not after gives -1, the reverse +1, no change
// 0.
void MyItem::CountMark(bool was) const {
    if (markedCount && was != IsMarked())
        *markedCount += was ? -1 : 1;
}

// The canvas is told the element's stacking level, `levels[index]`. An index beyond the levels is
// passed as the level itself.
void MyItem::Repaint(const QRect& area) const {
    if (!canvas)
        return;
    const bool placed = levels && static_cast<std::size_t>(index) < levels->size();
    canvas->ContentChanged(drawnIn, area,
                           placed ? (*levels)[static_cast<std::size_t>(index)] : index);
}

// The canvas size in device pixels: 800 by 600 at a ratio of 1.5 gives 1200 by 900.
QSize MyItem::CanvasPixels() const {
    return (QSizeF(canvas->size()) * canvas->devicePixelRatioF()).toSize();
}

// Raises toolkit::Error, with a Hungarian message, when either side of the canvas is zero or
// negative.
void RequireCanvasArea(QSize canvas) {
    if (canvas.width() <= 0 || canvas.height() <= 0)
        throw toolkit::Error("A vászon szélessége vagy magassága nulla, így az elemek helye nem "
                             "számítható ki. Nagyítsa meg az ablakot, és mentsen újra.");
}

// Only the box and the sizer change; the plus, caption and pictures keep their own hidden flags.
void MyItem::SetShown(bool shown) {
    box.hidden = !shown;
    sizer.hidden = !shown;
    Repaint(box.place | sizer.place);
}

// Remembers which parts Remove itself hides. Restore then shows only those, and a part hidden
// before stays hidden. A second Remove does nothing.
void MyItem::Remove() {
    if (removed)
        return;
    hiddenByRemove.clear();
    for (Part* part : {static_cast<Part*>(&box), static_cast<Part*>(&sizer),
                       static_cast<Part*>(&plus), static_cast<Part*>(&caption)})
        if (!part->hidden)
            hiddenByRemove.push_back(part);
    for (const std::shared_ptr<PicturePart>& attached : pictures)
        if (!attached->hidden)
            hiddenByRemove.push_back(attached.get());
    QRect area;
    for (Part* part : hiddenByRemove) {
        part->hidden = true;
        area |= part->place;
    }
    // IsMarked is read on both sides of `removed` changing, so the marked count follows whatever
    // IsMarked makes of a removed element.
    const bool was = IsMarked();
    removed = true;
    CountMark(was);
    Repaint(area);
}

// Shows again exactly what Remove hid and repaints their union. Restore on an element not removed
// does nothing.
void MyItem::Restore() {
    if (!removed)
        return;
    QRect area;
    for (Part* part : hiddenByRemove) {
        part->hidden = false;
        area |= part->place;
    }
    hiddenByRemove.clear();
    const bool was = IsMarked();
    removed = false;
    CountMark(was);
    Repaint(area);
}

// A snapshot Place can restore. The sizer, plus and caption keep only their corners, since their
// sizes do not change here. An element without a current picture gives an empty picture rectangle.
MyItem::Geometry MyItem::Placement() const {
    return {box.place, sizer.place.topLeft(), plus.place.topLeft(), caption.place.topLeft(),
            picture ? picture->place : QRect()};
}

void MyItem::Place(const Geometry& geometry) {
    // The old places are gathered first, so the repaint clears where the parts were as well as
    // where they go.
    QRect area = box.place | sizer.place | plus.place | caption.place;
    box.place = geometry.box;
    sizer.place.moveTopLeft(geometry.sizer);
    plus.place.moveTopLeft(geometry.plus);
    caption.place.moveTopLeft(geometry.caption);
    if (picture) {
        area |= picture->place;
        picture->place = geometry.picture;
        area |= picture->place;
    }
    Repaint(area | box.place | sizer.place | plus.place | caption.place);
}

// A zero offset returns without repainting. Only the current picture moves; earlier pictures in
// `pictures` stay where they are.
void MyItem::ShiftBy(QPoint offset) {
    if (offset.isNull())
        return;
    QRect area = box.place | sizer.place | plus.place | caption.place;
    box.place.translate(offset);
    sizer.place.translate(offset);
    plus.place.translate(offset);
    caption.place.translate(offset);
    if (picture) {
        area |= picture->place;
        picture->place.translate(offset);
        area |= picture->place;
    }
    Repaint(area | box.place | sizer.place | plus.place | caption.place);
}

// The caption follows the box's corner. PlaceHandles then moves the sizer and plus and repaints
// them itself. The picture keeps its place.
void MyItem::SetBox(const QRect& bounds) {
    const QRect before = box.place | caption.place;
    box.place = bounds;
    caption.place.moveTopLeft(bounds.topLeft());
    Repaint(before | box.place | caption.place);
    PlaceHandles();
}

void MyItem::SetLook(const toolkit::ShapeLook& look) {
    // The box repaints only if its look changes, so giving many boxes the
    // look they already have costs nothing.
    if (box.look == look)
        return;
    box.look = look;
    Repaint(box.place);
}

void MyItem::SetFill(toolkit::TColor color) {
    toolkit::ShapeLook look = box.look;
    look.brushColor = color;
    SetLook(look);
}

void MyItem::SetName(const std::string& text) {
    name = text;
}

void MyItem::SetAlignment(const std::string& text) {
    alignment = text;
}

// The picture state TakeBackPicture and PutBackPicture swap between, for undoing and redoing a
// picture's attaching.
MyItem::PictureState MyItem::CurrentPicture() const {
    return {picture, imagePath, pictureStamp, pictureBound};
}

// Drops the current picture from `pictures` only when it is the topmost, hides it and repaints its
// place, then makes `earlier` current again. No change is made when `earlier` already is the
// current picture.
void MyItem::TakeBackPicture(const PictureState& earlier) {
    if (picture == earlier.control)
        return;
    if (!pictures.empty() && pictures.back() == picture)
        pictures.pop_back();
    if (picture) {
        picture->hidden = true;
        Repaint(picture->place);
    }
    picture = earlier.control;
    imagePath = earlier.path;
    pictureStamp = earlier.stamp;
    pictureBound = earlier.bound;
}

// Puts `later`'s control back on top of `pictures`, shows it, and makes it current. A state
// without a control only clears the current picture.
void MyItem::PutBackPicture(const PictureState& later) {
    if (picture == later.control)
        return;
    if (later.control) {
        pictures.push_back(later.control);
        later.control->hidden = false;
        Repaint(later.control->place);
    }
    picture = later.control;
    imagePath = later.path;
    pictureStamp = later.stamp;
    pictureBound = later.bound;
}

// Any code not listed, kAlignUnchanged among them, gives "alNone".
const char* MyItem::AlignmentName(int code) {
    switch (code) {
    case kAlignTop:
        return "alTop";
    case kAlignBottom:
        return "alBottom";
    case kAlignRight:
        return "alRight";
    case kAlignLeft:
        return "alLeft";
    case kAlignClient:
        return "alClient";
    default:
        return "alNone";
    }
}

// Each field of `properties` left empty keeps what the element has. For example, left "", top
// "20", width "300" and height "" keep the box's left and height and make it 300 wide at top 20.
// Positions and sizes are clamped. An empty name keeps the old name, so Apply cannot clear it. The
// caption and picture keep their places.
void MyItem::Apply(const Properties& properties) {
    const std::optional<int> newLeft = Converted(properties.left);
    const std::optional<int> newTop = Converted(properties.top);
    const std::optional<int> newWidth = Converted(properties.width);
    const std::optional<int> newHeight = Converted(properties.height);

    const QRect before = box.place;
    box.place = QRect(newLeft ? toolkit::ClampPosition(*newLeft) : box.x(),
                      newTop ? toolkit::ClampPosition(*newTop) : box.y(),
                      newWidth ? toolkit::ClampSize(*newWidth) : box.width(),
                      newHeight ? toolkit::ClampSize(*newHeight) : box.height());
    Repaint(before | box.place);
    if (properties.color)
        SetFill(*properties.color);
    if (!properties.name.empty())
        name = properties.name;
    if (properties.alignmentCode != kAlignUnchanged)
        alignment = AlignmentName(properties.alignmentCode);
    PlaceHandles();
}

// With handles of side s and a box at (50, 100) sized 80 by 150, the sizer's corner goes to
// (130-s, 250-s). The plus goes to (130-2s, 250-s).
void MyItem::PlaceHandles() {
    const QRect bounds = box.place;
    const QRect before = sizer.place;
    sizer.place.moveTopLeft({bounds.left() + bounds.width() - sizer.width(),
                             bounds.top() + bounds.height() - sizer.height()});
    Repaint(before | sizer.place);
    // The plus is placed one sizer width to the left of the sizer, which is right because both
    // handles are kHandleSize wide.
    PlacePlus(sizer.y(), sizer.x() - sizer.width());
}

void MyItem::PlacePlus(int top, int left) {
    const QRect before = plus.place;
    plus.place.moveTopLeft({left, top});
    Repaint(before | plus.place);
}

// The picture lies one pixel inside the box on each side: a box at (50, 100) sized 80 by 150 gives
// (51, 101) sized 78 by 148. It goes on top of any earlier ones.
void MyItem::SetPicture(const std::string& path) {
    // Nothing finer than the canvas can show is kept, however large the file.
    const QSize bound = CanvasPixels();
    std::optional<toolkit::FileStamp> stamp;
    const QImage image = decoded->Load(path, bound, stamp);
    pictureStamp = stamp;
    pictureBound = bound;
    const QRect bounds = box.place;
    AddPicturePart(path, image,
                   {bounds.left() + 1, bounds.top() + 1, bounds.width() - 2, bounds.height() - 2});
}

// Bottom first, each with its path, its place and the part itself.
std::vector<MyItem::PlacedPicture> MyItem::Pictures() const {
    std::vector<PlacedPicture> placed;
    placed.reserve(pictures.size());
    for (const std::shared_ptr<PicturePart>& attached : pictures)
        placed.push_back({attached->path, attached->place, attached.get()});
    return placed;
}

void MyItem::AttachPicture(const std::string& path, const QImage& image, const QRect& place) {
    // What the pixels were decoded from, so that picking the same unchanged
    // file again shares them.
    pictureStamp = image.isNull() ? std::nullopt : toolkit::StampOf(path);
    pictureBound = CanvasPixels();
    AddPicturePart(path, image, place);
}

// The new part becomes the current picture and the topmost of `pictures`. The sizer and plus are
// repainted with it because they are drawn above the pictures.
void MyItem::AddPicturePart(const std::string& path, const QImage& image, const QRect& place) {
    imagePath = path;
    picture = std::make_shared<PicturePart>();
    picture->picture = std::make_shared<const toolkit::KeyedPicture>(image, false);
    picture->path = path;
    // No size below nothing, as a control's.
    picture->place = QRect(place.topLeft(), QSize(toolkit::ClampSize(place.width()),
                                                  toolkit::ClampSize(place.height())));
    pictures.push_back(picture);
    Repaint(place | sizer.place | plus.place);
}

void MyItem::SetContent(const std::string& text) {
    content = text;
}

void MyItem::SetExtraCode(const std::string& text) {
    extraCode = text;
}

// Marks the element and shows it in the panel; Mark alone leaves the panel as it was.
void MyItem::Select(bool on) {
    Mark(on);
    ShowInPanel();
}

// Selected: a red pen 3 wide; deselected: a black pen 1 wide. Either way `selected` leaves kNever.
void MyItem::Mark(bool on) {
    toolkit::ShapeLook look = box.look;
    look.penWidth = on ? 3 : 1;
    look.penColor = on ? RGB(255, 0, 0) : RGB(0, 0, 0);
    SetLook(look);
    const bool was = IsMarked();
    selected = on ? Selection::kSelected : Selection::kDeselected;
    CountMark(was);
}

void MyItem::ShowInPanel() const {
    panel->ShowElement(index, box.place, box.look.brushColor, name, imagePath);
}

// The same non-empty text returns early, while empty text always goes on, so clearing resets the
// label's fit. No repaint is needed when the new text is empty and the old caption took no room.
void MyItem::SetCaption(const QString& text) {
    if (caption.caption == text && !text.isEmpty())
        return;
    const QRect before = caption.place;
    caption.caption = text;
    // The label is shared by every element's caption. Its fitted size gives this caption's place,
    // and Paint sets its text again before drawing.
    captionLabel->SetTextAndFit(text);
    caption.place.setSize(captionLabel->size());
    if (!text.isEmpty() || !before.isEmpty())
        Repaint(before | caption.place);
}

// A left press starts a move: cross-hatched fill, drag cursor and the press recorded. A right
// press opens the popup menu at the cursor. Any other button does nothing.
void MyItem::BeginMove(Qt::MouseButton button) {
    if (button == Qt::LeftButton) {
        box.cursorShape = Qt::DragMoveCursor;
        toolkit::ShapeLook look = box.look;
        look.brushStyle = Qt::DiagCrossPattern;
        SetLook(look);
        RecordPress();
    } else if (button == Qt::RightButton) {
        popupMenu->popup(QCursor::pos());
    }
}

// Returns `fromAtPress` moved by how far the pointer went since the press. With a press at (200,
// 300), `fromAtPress` (50, 100) and the pointer now at (210, 295), it gives (60, 95). `pastClick`
// turns true once the pointer gets kClickDistance from the press on either axis, and stays true
// until the next RecordPress.
QPoint MyItem::FollowPointer(QPoint fromAtPress) {
    const QPoint p = toolkit::MousePosition(mainWindow);
    pastClick = pastClick || std::abs(p.x() - pressX) >= kClickDistance ||
                std::abs(p.y() - pressY) >= kClickDistance;
    return {p.x() - pressX + fromAtPress.x(), p.y() - pressY + fromAtPress.y()};
}

SnapHeld MyItem::DragMove(Drag drag, const SnapLines* lines) {
    if (drag != Drag::kUnderWay)
        return {};
    const QPoint to = FollowPointer({boxDownLeft, boxDownTop});
    // Lines snap only after the pointer has left the click distance, so a plain click never shifts
    // the box.
    const SnapHeld held = MoveTo(to.x(), to.y(), pastClick ? lines : nullptr);
    ShowPlaceCaption();
    return held;
}

// How far the pointer went since the press; it also updates `pastClick`.
QPoint MyItem::PointerOffset() {
    return FollowPointer({0, 0});
}

void MyItem::ShowPlaceCaption() {
    // Shows "top.left", for example "100.50", at the box's corner.
    SetCaption(QString::number(box.y()) + "." + QString::number(box.x()));
    const QRect before = caption.place;
    caption.place.moveTopLeft(box.place.topLeft());
    Repaint(before | caption.place);
}

namespace {

// The lines the edges lie on at `position`, where a step whose place the
// bounds refused left the box.
Snapped LinesAt(int position, const SnapEdges& edges, std::span<const int> lines) {
    return Snap(
        position, edges, lines, [](int) { return true; }, 0);
}

} // namespace

// Snapping first shifts each axis to the line it finds, with the bounds given to Snap as its test.
// Each axis then moves only if its new place is inside. An axis refused stays where it was, and
// its held lines are taken again from where the box stays.
SnapHeld MyItem::MoveTo(int newLeft, int newTop, const SnapLines* lines) {
    // Each axis is bounded on its own: the box stays inside the canvas's
    // outer edges by a pixel.
    const auto insideX = [this](int left) {
        return left >= kMoveFirst && left + box.width() <= MoveLast(canvas->width());
    };
    const auto insideY = [this](int top) {
        return top >= kMoveFirst && top + box.height() <= MoveLast(canvas->height());
    };
    SnapHeld held;
    const SnapEdges edgesX = SnapEdges::OfBox(box.width());
    const SnapEdges edgesY = SnapEdges::OfBox(box.height());
    if (lines) {
        held.vertical = Snap(newLeft, edgesX, lines->vertical, insideX);
        held.horizontal = Snap(newTop, edgesY, lines->horizontal, insideY);
        newLeft += held.vertical.Shift();
        newTop += held.horizontal.Shift();
    }
    QRect area = box.place;
    if (picture)
        area |= picture->place;
    // The picture's corner is set to the box's own left and top.
    if (insideX(newLeft)) {
        box.place.moveLeft(newLeft);
        if (picture)
            picture->place.moveLeft(newLeft);
    } else if (lines) {
        held.vertical = LinesAt(box.x(), edgesX, lines->vertical);
    }
    if (insideY(newTop)) {
        box.place.moveTop(newTop);
        if (picture)
            picture->place.moveTop(newTop);
    } else if (lines) {
        held.horizontal = LinesAt(box.y(), edgesY, lines->horizontal);
    }
    area |= box.place;
    if (picture)
        area |= picture->place;
    Repaint(area);
    PlaceHandles();
    return held;
}

// Counts as a click when the pointer ended within kClickDistance of the press on at least one
// axis; a click toggles the selection.
void MyItem::EndMove(bool clickTest) {
    SetCaption(QString());
    box.cursorShape = Qt::PointingHandCursor;
    toolkit::ShapeLook look = box.look;
    look.brushStyle = Qt::SolidPattern;
    SetLook(look);
    lastMouse = toolkit::MousePosition(mainWindow);
    if (clickTest && (std::abs(pressX - lastMouse.x()) < kClickDistance ||
                      std::abs(pressY - lastMouse.y()) < kClickDistance))
        Select(selected != Selection::kSelected);
}

// Only a left press starts a resize. The sizer's corner at the press is what DragResize moves
// from.
void MyItem::BeginResize(Qt::MouseButton button) {
    if (button != Qt::LeftButton)
        return;
    toolkit::ShapeLook look = box.look;
    look.penStyle = Qt::DashDotDotLine;
    SetLook(look);
    RecordPress();
    sizerDownLeft = sizer.x();
    sizerDownTop = sizer.y();
}

// Every drag measures from here; `pastClick` starts false for each press.
void MyItem::RecordPress() {
    lastMouse = toolkit::MousePosition(mainWindow);
    pressX = lastMouse.x();
    pressY = lastMouse.y();
    boxDownLeft = box.x();
    boxDownTop = box.y();
    pastClick = false;
}

SnapHeld MyItem::DragResize(Drag drag, const SnapLines* lines) {
    if (drag != Drag::kUnderWay)
        return {};
    const QPoint to = FollowPointer({sizerDownLeft, sizerDownTop});
    const SnapHeld held = ResizeTo(to.x(), to.y(), pastClick ? lines : nullptr);
    // Shows the size as "widthxheight", for example "80x150", where the caption already lies.
    SetCaption(QString::number(box.width()) + "x" + QString::number(box.height()));
    return held;
}

// The box's top-left stays at its place at the press. A width is the distance from it to the
// sizer's right edge: with the box's left at 50, handles of side s and the sizer at 130-s, the
// width is 80. Each axis is taken only if its size is at least kSmallestBox, at most kMaxExtent,
// and the sizer stays within ResizeLast.
SnapHeld MyItem::ResizeTo(int newSizerLeft, int newSizerTop, const SnapLines* lines) {
    const int handleWidth = sizer.width();
    const int handleHeight = sizer.height();
    // A size past the largest a box may have is refused like a position past
    // the canvas.
    const auto fitsX = [this, handleWidth](int sizerLeft) {
        const int width = sizerLeft - boxDownLeft + handleWidth;
        return width >= kSmallestBox && sizerLeft + handleWidth <= ResizeLast(canvas->width()) &&
               width <= toolkit::kMaxExtent;
    };
    const auto fitsY = [this, handleHeight](int sizerTop) {
        const int height = sizerTop - boxDownTop + handleHeight;
        return height >= kSmallestBox && sizerTop + handleHeight <= ResizeLast(canvas->height()) &&
               height <= toolkit::kMaxExtent;
    };
    // The edges that follow the sizer are its own right and bottom.
    SnapHeld held;
    const SnapEdges edgeX = SnapEdges::One(handleWidth);
    const SnapEdges edgeY = SnapEdges::One(handleHeight);
    if (lines) {
        held.vertical = Snap(newSizerLeft, edgeX, lines->vertical, fitsX);
        held.horizontal = Snap(newSizerTop, edgeY, lines->horizontal, fitsY);
        newSizerLeft += held.vertical.Shift();
        newSizerTop += held.horizontal.Shift();
    }
    QRect area = box.place | sizer.place;
    if (picture)
        area |= picture->place;
    if (fitsX(newSizerLeft)) {
        sizer.place.moveLeft(newSizerLeft);
        box.place.setWidth(newSizerLeft - boxDownLeft + handleWidth);
        // The picture takes the box's full width and height.
        if (picture)
            picture->place.setWidth(box.width());
    } else if (lines) {
        held.vertical = LinesAt(sizer.x(), edgeX, lines->vertical);
    }
    if (fitsY(newSizerTop)) {
        sizer.place.moveTop(newSizerTop);
        box.place.setHeight(newSizerTop - boxDownTop + handleHeight);
        if (picture)
            picture->place.setHeight(box.height());
    } else if (lines) {
        held.horizontal = LinesAt(sizer.y(), edgeY, lines->horizontal);
    }
    area |= box.place | sizer.place;
    if (picture)
        area |= picture->place;
    Repaint(area);
    PlacePlus(sizer.y(), sizer.x() - sizer.width());
    return held;
}

// A key's drag has the look of a mouse drag while it moves, as the mouse's
// has.
void MyItem::MoveBy(int dx, int dy) {
    toolkit::ShapeLook look = box.look;
    look.brushStyle = Qt::DiagCrossPattern;
    SetLook(look);
    // No snap lines, and EndMove(false), so a key's step never toggles the selection.
    MoveTo(box.x() + dx, box.y() + dy);
    EndMove(false);
}

void MyItem::ResizeBy(int dx, int dy) {
    toolkit::ShapeLook look = box.look;
    look.penStyle = Qt::DashDotDotLine;
    SetLook(look);
    // The box's corner stays where it is, as at a press on the sizer.
    boxDownLeft = box.x();
    boxDownTop = box.y();
    // The sizer's own drag path, with no snapping.
    ResizeTo(sizer.x() + dx, sizer.y() + dy);
    EndResize();
}

void MyItem::OpenPopupAtBox() {
    // Where a press on the box would be: inside it, near its top-left corner,
    // within what the canvas shows of it.
    const QRect shown = box.place.intersected(canvas->rect());
    // A box wholly off the canvas puts the menu at the canvas's top-left corner.
    const QPoint at = shown.isEmpty() ? QPoint(0, 0) : shown.topLeft() + QPoint(8, 8);
    popupMenu->popup(canvas->mapToGlobal(at));
}

void MyItem::EndResize() {
    toolkit::ShapeLook look = box.look;
    look.penStyle = Qt::SolidLine;
    SetLook(look);
    SetCaption(QString());
}

// The paint order, bottom first. Without pictures, the caption goes on top. With pictures, the
// caption sits just above the box and below them, and the sizer and plus stay above every picture.
// Only a picture layer carries its index in `pictures`; other layers carry -1.
std::vector<MyItem::Layer> MyItem::Layers() const {
    std::vector<Layer> layers;
    layers.reserve(4 + pictures.size());
    layers.push_back({PartKind::kBox, &box, -1});
    if (pictures.empty()) {
        layers.push_back({PartKind::kSizer, &sizer, -1});
        layers.push_back({PartKind::kPlus, &plus, -1});
        layers.push_back({PartKind::kCaption, &caption, -1});
        return layers;
    }
    layers.push_back({PartKind::kCaption, &caption, -1});
    for (std::size_t i = 0; i < pictures.size(); ++i)
        layers.push_back({PartKind::kPicture, pictures[i].get(), static_cast<int>(i)});
    layers.push_back({PartKind::kSizer, &sizer, -1});
    layers.push_back({PartKind::kPlus, &plus, -1});
    return layers;
}

// The device pixel ratio lets pictures draw sharp on a high-density screen.
void MyItem::Paint(QPainter& painter, const QRect& exposed) const {
    const qreal ratio = canvas->devicePixelRatioF();
    for (const Layer& layer : Layers()) {
        const Part& part = *layer.part;
        if (part.hidden || !part.place.intersects(exposed))
            continue;
        // Drawn as a control of its own would be: from its corner, and
        // nothing outside it.
        painter.save();
        painter.setClipRect(part.place, Qt::IntersectClip);
        painter.translate(part.place.topLeft());
        switch (layer.kind) {
        case PartKind::kBox:
            toolkit::PaintShape(painter, part.place.size(), box.look);
            break;
        case PartKind::kCaption:
            if (!caption.caption.isEmpty()) {
                // The shared label is given this element's text before each draw.
                captionLabel->SetTextAndFit(caption.caption);
                toolkit::PaintLabel(painter, *captionLabel, QPoint());
            }
            break;
        case PartKind::kSizer:
        case PartKind::kPlus:
        case PartKind::kPicture:
            // The sizer, plus and picture layers are all PicturePart objects, as Handle and
            // AddPicturePart build them.
            static_cast<const PicturePart&>(part).picture->Paint(painter, part.place.size(), ratio,
                                                                 true);
            break;
        }
        painter.restore();
    }
}

// Hidden parts are never hit.
std::optional<MyItem::Layer> MyItem::PartAt(QPoint point) const {
    // The order of Layers(), topmost first, walked without building it: a
    // move of the pointer over the canvas asks every element. The caption
    // lets the pointer through, and so does the page's own picture, the
    // page's background.
    const auto reaches = [point](const Part& part) {
        return !part.hidden && part.place.contains(point);
    };
    if (reaches(plus))
        return Layer{PartKind::kPlus, &plus, -1};
    if (reaches(sizer))
        return Layer{PartKind::kSizer, &sizer, -1};
    // The page's own pictures are skipped for slot 0, so a press on them reaches the page's box.
    if (index != 0)
        for (std::size_t i = pictures.size(); i-- > 0;)
            if (reaches(*pictures[i]))
                return Layer{PartKind::kPicture, pictures[i].get(), static_cast<int>(i)};
    if (reaches(box))
        return Layer{PartKind::kBox, &box, -1};
    return std::nullopt;
}
