// MyItem: an element's controls, its properties, and moving and resizing it with
// the mouse.

#include "document/MyItem.h"

#include "toolkit/DataFiles.h"
#include "toolkit/Error.h"
#include "toolkit/Picture.h"
#include "toolkit/StrToInt.h"

#include <QCursor>
#include <QMenu>

#include <cstdlib>
#include <stdexcept>

#include <optional>

using toolkit::RGB;

namespace {

constexpr int kNewLeft = 50;
constexpr int kNewTop = 100;
constexpr int kNewWidth = 80;
constexpr int kNewHeight = 150;
constexpr toolkit::TColor kNewFill = RGB(166, 202, 240);
constexpr toolkit::TColor kNewOutline = RGB(128, 0, 0);

std::optional<int> Converted(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    return toolkit::StrToInt(text);
}

toolkit::ImageControl* NewHandle(QWidget* canvas, const QImage& image, Qt::CursorShape cursor) {
    auto* handle = new toolkit::ImageControl(canvas);
    handle->SetStretch(true);
    handle->SetPicture(image);
    handle->resize(MyItem::kHandleSize, MyItem::kHandleSize);
    handle->SetTransparent(true);
    handle->setCursor(cursor);
    handle->show();
    return handle;
}

} // namespace

std::shared_ptr<const MyItem::HandlePictures> MyItem::HandlePictures::Load() {
    // Both are read before either is kept, so that a missing one leaves
    // nothing half made.
    QImage sizer = toolkit::LoadPicture(toolkit::DataFilePath("sizer.bmp"));
    QImage plus = toolkit::LoadPicture(toolkit::DataFilePath("plus.bmp"));
    return std::make_shared<const HandlePictures>(
        HandlePictures{.sizer = std::move(sizer), .plus = std::move(plus)});
}

MyItem::MyItem(const Host& host, const std::string& kindText, int number)
    : MyItem(host, kindText, number, QRect(kNewLeft, kNewTop, kNewWidth, kNewHeight)) {}

MyItem::MyItem(const Host& host, const std::string& kindText, int number, const QRect& bounds)
    : kind(kindText), panel(host.panel), mainWindow(host.mainWindow), canvas(host.canvas),
      popupMenu(host.popupMenu), index(number) {
    if (!host.handles)
        throw std::logic_error("an element was built before the handle bitmaps were read");
    // Creation order is stacking order: box, sizer, plus, caption.
    box = new toolkit::ShapeControl(canvas);
    box->setGeometry(bounds);
    box->setCursor(Qt::PointingHandCursor);
    box->SetBrushColor(kNewFill);
    box->SetPenColor(kNewOutline);
    box->setAccessibleName(QString::fromUtf8(kind));
    box->show();

    sizer = NewHandle(canvas, host.handles->sizer, Qt::SizeFDiagCursor);
    sizer->setAccessibleName("Átméretezés");
    plus = NewHandle(canvas, host.handles->plus, Qt::DragMoveCursor);
    plus->setAccessibleName("Elem beállításai");

    caption = new toolkit::AutoLabel(canvas);
    QFont font = canvas->font();
    font.setPointSize(11);
    caption->setFont(font);
    caption->setForegroundRole(QPalette::WindowText);
    caption->setGeometry(bounds.left(), bounds.top(), 100, 100);
    caption->show();

    PlaceHandles();
    lastMouse = toolkit::MousePosition(mainWindow);
}

MyItem::~MyItem() {
    // A picture taken back belongs to its edit, which the document's history
    // releases; the element releases what it shows.
    for (const Attached& attached : pictures)
        delete attached.control;
    delete caption;
    delete plus;
    delete sizer;
    delete box;
}

void RequireCanvasArea(QSize canvas) {
    if (canvas.width() <= 0 || canvas.height() <= 0)
        throw toolkit::Error("A vászon szélessége vagy magassága nulla, így az elemek helye nem "
                             "számítható ki. Nagyítsa meg az ablakot, és mentsen újra.");
}

void MyItem::SetShown(bool shown) {
    box->setVisible(shown);
    sizer->setVisible(shown);
}

void MyItem::Remove() {
    if (removed)
        return;
    hiddenByRemove.clear();
    for (QWidget* control : {static_cast<QWidget*>(box), static_cast<QWidget*>(sizer),
                             static_cast<QWidget*>(plus), static_cast<QWidget*>(caption)})
        if (!control->isHidden())
            hiddenByRemove.push_back(control);
    for (const Attached& attached : pictures)
        if (!attached.control->isHidden())
            hiddenByRemove.push_back(attached.control);
    for (QWidget* control : hiddenByRemove)
        control->hide();
    removed = true;
}

void MyItem::Restore() {
    if (!removed)
        return;
    for (QWidget* control : hiddenByRemove)
        control->show();
    hiddenByRemove.clear();
    removed = false;
}

MyItem::Geometry MyItem::Placement() const {
    return {box->geometry(), sizer->pos(), plus->pos(), caption->pos(),
            picture ? picture->geometry() : QRect()};
}

void MyItem::Place(const Geometry& geometry) {
    box->setGeometry(geometry.box);
    sizer->move(geometry.sizer);
    plus->move(geometry.plus);
    caption->move(geometry.caption);
    if (picture)
        picture->setGeometry(geometry.picture);
}

void MyItem::SetBox(const QRect& bounds) {
    box->setGeometry(bounds);
    caption->move(bounds.topLeft());
    PlaceHandles();
}

void MyItem::SetFill(toolkit::TColor color) {
    box->SetBrushColor(color);
}

void MyItem::SetName(const std::string& text) {
    name = text;
}

void MyItem::SetAlignment(const std::string& text) {
    alignment = text;
}

MyItem::PictureState MyItem::CurrentPicture() const {
    return {picture, imagePath, pictureStamp, pictureBound};
}

void MyItem::TakeBackPicture(const PictureState& earlier) {
    if (picture == earlier.control)
        return;
    if (!pictures.empty() && pictures.back().control == picture)
        pictures.pop_back();
    if (picture)
        picture->hide();
    picture = earlier.control;
    imagePath = earlier.path;
    pictureStamp = earlier.stamp;
    pictureBound = earlier.bound;
}

void MyItem::PutBackPicture(const PictureState& later) {
    if (picture == later.control)
        return;
    if (later.control) {
        pictures.push_back({later.control, later.path});
        later.control->show();
    }
    picture = later.control;
    imagePath = later.path;
    pictureStamp = later.stamp;
    pictureBound = later.bound;
}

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

void MyItem::Apply(const Properties& properties) {
    const std::optional<int> newLeft = Converted(properties.left);
    const std::optional<int> newTop = Converted(properties.top);
    const std::optional<int> newWidth = Converted(properties.width);
    const std::optional<int> newHeight = Converted(properties.height);

    box->setGeometry(newLeft ? toolkit::ClampPosition(*newLeft) : box->x(),
                     newTop ? toolkit::ClampPosition(*newTop) : box->y(),
                     newWidth ? toolkit::ClampSize(*newWidth) : box->width(),
                     newHeight ? toolkit::ClampSize(*newHeight) : box->height());
    if (properties.color)
        box->SetBrushColor(*properties.color);
    if (!properties.name.empty())
        name = properties.name;
    if (properties.alignmentCode != kAlignUnchanged)
        alignment = AlignmentName(properties.alignmentCode);
    PlaceHandles();
}

void MyItem::PlaceHandles() {
    const QRect bounds = box->geometry();
    sizer->move(bounds.left() + bounds.width() - sizer->width(),
                bounds.top() + bounds.height() - sizer->height());
    PlacePlus(sizer->y(), sizer->x() - sizer->width());
}

void MyItem::PlacePlus(int top, int left) {
    plus->move(left, top);
}

void MyItem::SetPicture(const std::string& path) {
    // Nothing finer than the canvas can show is kept, however large the file.
    const QSize bound = (QSizeF(canvas->size()) * canvas->devicePixelRatioF()).toSize();
    // The same unchanged file picked again (a cancelled pick included) shares
    // the pixels already decoded.
    const std::optional<toolkit::FileStamp> stamp = toolkit::StampOf(path);
    const bool same =
        picture && path == imagePath && stamp && stamp == pictureStamp && bound == pictureBound;
    const QImage image = same ? picture->Picture() : toolkit::LoadPicture(path, bound);
    pictureStamp = stamp;
    pictureBound = bound;
    const QRect bounds = box->geometry();
    AddPictureControl(
        path, image,
        {bounds.left() + 1, bounds.top() + 1, bounds.width() - 2, bounds.height() - 2});
}

std::vector<MyItem::PlacedPicture> MyItem::Pictures() const {
    std::vector<PlacedPicture> placed;
    placed.reserve(pictures.size());
    for (const Attached& attached : pictures)
        placed.push_back({attached.path, attached.control->geometry(), attached.control});
    return placed;
}

void MyItem::AttachPicture(const std::string& path, const QImage& image, const QRect& place) {
    // What the pixels were decoded from, so that picking the same unchanged
    // file again shares them.
    pictureStamp = image.isNull() ? std::nullopt : toolkit::StampOf(path);
    pictureBound = (QSizeF(canvas->size()) * canvas->devicePixelRatioF()).toSize();
    AddPictureControl(path, image, place);
}

void MyItem::AddPictureControl(const std::string& path, const QImage& image, const QRect& place) {
    imagePath = path;
    picture = new toolkit::ImageControl(canvas);
    pictures.push_back({picture, path});
    picture->SetStretch(true);
    picture->SetPicture(image);
    picture->setGeometry(place);
    picture->show();
    if (index == 0) {
        picture->lower();
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    sizer->raise();
    plus->raise();
}

void MyItem::SetContent(const std::string& text) {
    content = text;
}

void MyItem::SetExtraCode(const std::string& text) {
    extraCode = text;
}

void MyItem::Select(bool on) {
    Mark(on);
    ShowInPanel();
}

void MyItem::Mark(bool on) {
    // The box repaints only if its look changes, so marking every element
    // costs only those whose look does.
    box->SetPenWidth(on ? 3 : 1);
    box->SetPenColor(on ? RGB(255, 0, 0) : RGB(0, 0, 0));
    selected = on ? Selection::kSelected : Selection::kDeselected;
}

void MyItem::ShowInPanel() const {
    panel->ShowElement(index, box->geometry(), box->BrushColor(), name, imagePath);
}

void MyItem::BeginMove(Qt::MouseButton button) {
    if (button == Qt::LeftButton) {
        box->setCursor(Qt::DragMoveCursor);
        box->SetBrushStyle(Qt::DiagCrossPattern);
        RecordPress();
    } else if (button == Qt::RightButton) {
        popupMenu->popup(QCursor::pos());
    }
}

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
    const SnapHeld held = MoveTo(to.x(), to.y(), pastClick ? lines : nullptr);
    caption->SetTextAndFit(QString::number(box->y()) + "." + QString::number(box->x()));
    caption->move(box->pos());
    return held;
}

namespace {

// The lines the edges lie on at `position`, where a step whose place the
// bounds refused left the box.
Snapped LinesAt(int position, const SnapEdges& edges, std::span<const int> lines) {
    return Snap(
        position, edges, lines, [](int) { return true; }, 0);
}

} // namespace

SnapHeld MyItem::MoveTo(int newLeft, int newTop, const SnapLines* lines) {
    // Each axis is bounded on its own: the box stays inside the canvas's
    // outer edges by a pixel.
    const auto insideX = [this](int left) {
        return left >= kMoveFirst && left + box->width() <= MoveLast(canvas->width());
    };
    const auto insideY = [this](int top) {
        return top >= kMoveFirst && top + box->height() <= MoveLast(canvas->height());
    };
    SnapHeld held;
    const SnapEdges edgesX = SnapEdges::OfBox(box->width());
    const SnapEdges edgesY = SnapEdges::OfBox(box->height());
    if (lines) {
        held.vertical = Snap(newLeft, edgesX, lines->vertical, insideX);
        held.horizontal = Snap(newTop, edgesY, lines->horizontal, insideY);
        newLeft += held.vertical.Shift();
        newTop += held.horizontal.Shift();
    }
    if (insideX(newLeft)) {
        box->move(newLeft, box->y());
        if (picture)
            picture->move(newLeft, picture->y());
    } else if (lines) {
        held.vertical = LinesAt(box->x(), edgesX, lines->vertical);
    }
    if (insideY(newTop)) {
        box->move(box->x(), newTop);
        if (picture)
            picture->move(picture->x(), newTop);
    } else if (lines) {
        held.horizontal = LinesAt(box->y(), edgesY, lines->horizontal);
    }
    PlaceHandles();
    return held;
}

void MyItem::EndMove(bool clickTest) {
    caption->SetTextAndFit(QString());
    box->setCursor(Qt::PointingHandCursor);
    box->SetBrushStyle(Qt::SolidPattern);
    lastMouse = toolkit::MousePosition(mainWindow);
    if (clickTest && (std::abs(pressX - lastMouse.x()) < kClickDistance ||
                      std::abs(pressY - lastMouse.y()) < kClickDistance))
        Select(selected != Selection::kSelected);
}

void MyItem::BeginResize(Qt::MouseButton button) {
    if (button != Qt::LeftButton)
        return;
    box->SetPenStyle(Qt::DashDotDotLine);
    RecordPress();
    sizerDownLeft = sizer->x();
    sizerDownTop = sizer->y();
}

void MyItem::RecordPress() {
    lastMouse = toolkit::MousePosition(mainWindow);
    pressX = lastMouse.x();
    pressY = lastMouse.y();
    boxDownLeft = box->x();
    boxDownTop = box->y();
    pastClick = false;
}

SnapHeld MyItem::DragResize(Drag drag, const SnapLines* lines) {
    if (drag != Drag::kUnderWay)
        return {};
    const QPoint to = FollowPointer({sizerDownLeft, sizerDownTop});
    const SnapHeld held = ResizeTo(to.x(), to.y(), pastClick ? lines : nullptr);
    caption->SetTextAndFit(QString::number(box->width()) + "x" + QString::number(box->height()));
    return held;
}

SnapHeld MyItem::ResizeTo(int newSizerLeft, int newSizerTop, const SnapLines* lines) {
    const int handleWidth = sizer->width();
    const int handleHeight = sizer->height();
    // A size past the widest a widget can be is refused like a position past
    // the canvas: Qt would keep the box narrower and the sizer off its corner.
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
    if (fitsX(newSizerLeft)) {
        sizer->move(newSizerLeft, sizer->y());
        box->resize(newSizerLeft - boxDownLeft + handleWidth, box->height());
        if (picture)
            picture->resize(box->width(), picture->height());
    } else if (lines) {
        held.vertical = LinesAt(sizer->x(), edgeX, lines->vertical);
    }
    if (fitsY(newSizerTop)) {
        sizer->move(sizer->x(), newSizerTop);
        box->resize(box->width(), newSizerTop - boxDownTop + handleHeight);
        if (picture)
            picture->resize(picture->width(), box->height());
    } else if (lines) {
        held.horizontal = LinesAt(sizer->y(), edgeY, lines->horizontal);
    }
    PlacePlus(sizer->y(), sizer->x() - sizer->width());
    return held;
}

// A key's drag has the look of a mouse drag while it moves, as the mouse's
// has: the box is then not opaque, which spares Qt working out what every
// other control covers to copy the box's pixels, only for the release to
// repaint them.
void MyItem::MoveBy(int dx, int dy) {
    box->SetBrushStyle(Qt::DiagCrossPattern);
    MoveTo(box->x() + dx, box->y() + dy);
    EndMove(false);
}

void MyItem::ResizeBy(int dx, int dy) {
    box->SetPenStyle(Qt::DashDotDotLine);
    // The box's corner stays where it is, as at a press on the sizer.
    boxDownLeft = box->x();
    boxDownTop = box->y();
    ResizeTo(sizer->x() + dx, sizer->y() + dy);
    EndResize();
}

void MyItem::OpenPopupAtBox() {
    // Where a press on the box would be: inside it, near its top-left corner,
    // within what the canvas shows of it.
    const QRect shown = box->geometry().intersected(canvas->rect());
    const QPoint at = shown.isEmpty() ? QPoint(0, 0) : shown.topLeft() + QPoint(8, 8);
    popupMenu->popup(canvas->mapToGlobal(at));
}

void MyItem::EndResize() {
    box->SetPenStyle(Qt::SolidLine);
    caption->SetTextAndFit(QString());
}
