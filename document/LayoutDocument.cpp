// LayoutDocument: the element table, the current element and the drags.

#include "document/LayoutDocument.h"

#include "toolkit/Error.h"
#include "toolkit/Picture.h"

#include <QFont>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <map>

namespace {

// What a drag flag of the document means to the element it drags.
MyItem::Drag DragState(bool underWay) {
    return underWay ? MyItem::Drag::kUnderWay : MyItem::Drag::kNone;
}

// The body's plus marks the page as a whole: it sits in the canvas's
// bottom-right corner as the canvas measures when the layout is made.
void PlaceBodyPlus(MyItem& body, const QWidget& canvas) {
    body.PlacePlus(canvas.height() - MyItem::kHandleSize, canvas.width() - MyItem::kHandleSize);
}

// The pictures of a layout being built, each file decoded once however many
// elements show it, and the files that could not be read, each named once.
class PictureFiles {
public:
    PictureFiles(QSize bound, std::vector<std::string>& failures, DecodedPictures& canvasPictures)
        : limit(bound), unreadable(failures), shared(canvasPictures) {}

    QImage Load(const std::string& path) {
        const auto known = decoded.find(path);
        if (known != decoded.end())
            return known->second;
        QImage image;
        try {
            std::optional<toolkit::FileStamp> stamp;
            image = shared.Load(path, limit, stamp);
        } catch (const toolkit::Error&) {
            unreadable.push_back(path);
        }
        decoded.emplace(path, image);
        return image;
    }

    // The pixels an element shows of the file, if it shows them decoded for
    // this canvas from the file as it is now: a copy need not read it again.
    bool Share(const MyItem& element, const std::string& path) {
        const MyItem::PictureState shown = element.CurrentPicture();
        if (!shown.control || shown.path != path || !shown.stamp || shown.bound != limit ||
            toolkit::StampOf(path) != shown.stamp)
            return false;
        decoded.emplace(path, shown.control->Picture());
        return true;
    }

private:
    QSize limit;
    std::vector<std::string>& unreadable;
    DecodedPictures& shared;
    std::map<std::string, QImage> decoded;
};

void Load(MyItem& element, const layoutfile::Element& kept, PictureFiles& files) {
    element.SetBox(kept.box);
    element.SetFill(kept.fill);
    element.SetName(kept.name);
    element.SetAlignment(kept.alignment);
    element.SetContent(kept.content);
    element.SetExtraCode(kept.extraCode);
    for (const layoutfile::Picture& earlier : kept.earlierPictures)
        element.AttachPicture(earlier.path, files.Load(earlier.path), earlier.place);
    if (kept.picture)
        element.AttachPicture(kept.picture->path, files.Load(kept.picture->path),
                              kept.picture->place);
    if (kept.mark != layoutfile::Mark::kNever)
        element.Mark(kept.mark == layoutfile::Mark::kSelected);
}

layoutfile::Mark MarkOf(MyItem::Selection selection) {
    switch (selection) {
    case MyItem::Selection::kSelected:
        return layoutfile::Mark::kSelected;
    case MyItem::Selection::kDeselected:
        return layoutfile::Mark::kDeselected;
    case MyItem::Selection::kNever:
        break;
    }
    return layoutfile::Mark::kNever;
}

// Where a pasted box goes on one axis: the least shift from `place` that
// keeps it at least a pixel inside the canvas's outer edges, as a drag does;
// a box too large for that covers the canvas as far as it can.
int KeptInside(std::int64_t place, int size, int canvas) {
    const std::int64_t farthest = std::int64_t{canvas} - 1 - size;
    return static_cast<int>(std::clamp(place, std::min<std::int64_t>(1, farthest),
                                       std::max<std::int64_t>(1, farthest)));
}

layoutfile::Element Kept(const MyItem& element) {
    layoutfile::Element kept;
    kept.kind = element.Kind();
    kept.box = element.Box()->geometry();
    kept.fill = element.Box()->BrushColor();
    kept.name = element.Name();
    kept.alignment = element.Alignment();
    kept.content = element.Content();
    kept.extraCode = element.ExtraCode();
    kept.mark = MarkOf(element.Selected());
    // The current picture is the last one on the canvas.
    std::vector<MyItem::PlacedPicture> pictures = element.Pictures();
    if (element.Picture() && !pictures.empty()) {
        kept.picture = layoutfile::Picture{std::move(pictures.back().path), pictures.back().place};
        pictures.pop_back();
    }
    kept.earlierPictures.reserve(pictures.size());
    for (MyItem::PlacedPicture& earlier : pictures)
        kept.earlierPictures.push_back({std::move(earlier.path), earlier.place});
    return kept;
}

} // namespace

namespace {

// The host with its handle bitmaps, read now if it has none yet, and the
// pictures decoded for its canvas.
MyItem::Host WithHandles(MyItem::Host host) {
    if (!host.handles)
        host.handles = MyItem::HandlePictures::Load();
    if (!host.decoded)
        host.decoded = std::make_shared<DecodedPictures>();
    return host;
}

// The caption's look: the canvas's font at 11 points, in the text colour.
std::unique_ptr<toolkit::AutoLabel> NewCaptionLabel(toolkit::Panel* canvas) {
    auto label = std::make_unique<toolkit::AutoLabel>(canvas);
    QFont font = canvas->font();
    font.setPointSize(11);
    label->setFont(font);
    label->setForegroundRole(QPalette::WindowText);
    label->hide();
    return label;
}

// A part of a canvas: its element, which part, and which picture.
toolkit::Panel::PartId PartIdOf(int element, const MyItem::Layer& layer) {
    return (std::int64_t{element} << 24) | (std::int64_t{static_cast<int>(layer.kind)} << 20) |
           (layer.picture + 1);
}

} // namespace

LayoutDocument::LayoutDocument(const MyItem::Host& elementHost, View& documentView)
    : host(WithHandles(elementHost)), view(documentView),
      captionLabel(NewCaptionLabel(host.canvas)) {
    host.captionLabel = captionLabel.get();
    host.content = this;
    items.push_back(std::make_unique<MyItem>(host, "Hello World", current));
    MyItem& body = *items[0];
    body.SetShown(false);
    body.Apply({.alignmentCode = MyItem::kAlignClient});
    PlaceBodyPlus(body, *host.canvas);
    host.canvas->SetContent(this);
}

LayoutDocument::LayoutDocument(const MyItem::Host& elementHost, View& documentView,
                               const layoutfile::Layout& layout,
                               std::vector<std::string>& unreadable)
    : host(WithHandles(elementHost)), view(documentView),
      captionLabel(NewCaptionLabel(host.canvas)) {
    host.captionLabel = captionLabel.get();
    host.content = this;
    page = layout.page;
    PictureFiles files((QSizeF(host.canvas->size()) * host.canvas->devicePixelRatioF()).toSize(),
                       unreadable, *host.decoded);
    items.reserve(layout.elements.size() + 1);
    items.push_back(std::make_unique<MyItem>(host, layout.body.kind, 0));
    MyItem& body = *items[0];
    body.SetShown(false);
    Load(body, layout.body, files);
    PlaceBodyPlus(body, *host.canvas);
    for (const layoutfile::Element& kept : layout.elements) {
        items.push_back(std::make_unique<MyItem>(host, kept.kind, lastIndex() + 1));
        if (kept.deleted)
            items.back()->Remove();
        else
            Load(*items.back(), kept, files);
    }
    host.canvas->SetContent(this);
}

// The history goes first, being declared last: the edits refer to the
// elements.
LayoutDocument::~LayoutDocument() {
    if (host.canvas->GetContent() == this)
        host.canvas->SetContent(nullptr);
}

void LayoutDocument::Paint(QPainter& painter, const QRect& exposed, int from, int to) const {
    const int last = std::min(to, Levels());
    for (int level = std::max(from, 0); level < last; ++level)
        items[static_cast<std::size_t>(level)]->Paint(painter, exposed);
}

toolkit::Panel::PartId LayoutDocument::PartAt(QPoint point) const {
    for (int level = lastIndex(); level >= 0; --level)
        if (const std::optional<MyItem::Layer> layer =
                items[static_cast<std::size_t>(level)]->PartAt(point))
            return PartIdOf(level, *layer);
    return toolkit::Panel::kNoPart;
}

std::optional<LayoutDocument::Reached> LayoutDocument::Find(toolkit::Panel::PartId part) const {
    if (part < 0)
        return std::nullopt;
    const auto element = static_cast<std::size_t>(part >> 24);
    if (element >= items.size())
        return std::nullopt;
    for (const MyItem::Layer& layer : items[element]->Layers())
        if (PartIdOf(static_cast<int>(element), layer) == part)
            return Reached{static_cast<int>(element), layer.kind, layer.part};
    return std::nullopt;
}

QRect LayoutDocument::PlaceOf(toolkit::Panel::PartId part) const {
    const std::optional<Reached> reached = Find(part);
    return reached ? reached->part->place : QRect();
}

Qt::CursorShape LayoutDocument::CursorOf(toolkit::Panel::PartId part) const {
    const std::optional<Reached> reached = Find(part);
    return reached ? reached->part->cursorShape : Qt::ArrowCursor;
}

void LayoutDocument::Pressed(toolkit::Panel::PartId part, Qt::MouseButton button) {
    if (const std::optional<Reached> reached = Find(part))
        view.PartPressed(reached->element, reached->kind, button);
}

void LayoutDocument::Moved(toolkit::Panel::PartId part, Qt::MouseButtons buttons,
                           Qt::KeyboardModifiers modifiers) {
    if (const std::optional<Reached> reached = Find(part))
        view.PartMoved(reached->element, reached->kind, buttons, modifiers);
}

void LayoutDocument::Released(toolkit::Panel::PartId part, Qt::MouseButton button) {
    if (const std::optional<Reached> reached = Find(part))
        view.PartReleased(reached->element, reached->kind, button);
}

void LayoutDocument::Clicked(toolkit::Panel::PartId part) {
    if (const std::optional<Reached> reached = Find(part))
        view.PartClicked(reached->element, reached->kind);
}

std::vector<toolkit::Panel::PartFacts> LayoutDocument::Facts() const {
    std::vector<toolkit::Panel::PartFacts> facts;
    facts.reserve(items.size() * 4);
    for (std::size_t slot = 0; slot < items.size(); ++slot) {
        const MyItem& element = *items[slot];
        for (const MyItem::Layer& layer : element.Layers()) {
            toolkit::Panel::PartFacts part;
            part.id = PartIdOf(static_cast<int>(slot), layer);
            part.place = layer.part->place;
            part.hidden = layer.part->hidden;
            switch (layer.kind) {
            case MyItem::PartKind::kBox:
                part.name = QString::fromStdString(element.Kind());
                break;
            case MyItem::PartKind::kSizer:
                part.name = "Átméretezés";
                break;
            case MyItem::PartKind::kPlus:
                part.name = "Elem beállításai";
                break;
            case MyItem::PartKind::kCaption:
                part.name = element.Caption()->text();
                part.role = QAccessible::StaticText;
                break;
            case MyItem::PartKind::kPicture:
                break;
            }
            facts.push_back(std::move(part));
        }
    }
    return facts;
}

layoutfile::Layout LayoutDocument::Contents() const {
    layoutfile::Layout layout;
    layout.canvas = CanvasSize();
    if (page)
        layout.page = *page;
    layout.body = Kept(*items[0]);
    layout.elements.reserve(items.size() - 1);
    for (std::size_t slot = 1; slot < items.size(); ++slot) {
        if (items[slot]->IsRemoved())
            layout.elements.emplace_back().deleted = true;
        else
            layout.elements.push_back(Kept(*items[slot]));
    }
    return layout;
}

MyItem* LayoutDocument::Editable() const {
    // Current lies in the table and names no deleted element unless something
    // went wrong elsewhere; then no command has an element to act on.
    if (current < 0 || current > lastIndex())
        return nullptr;
    MyItem& element = Current();
    return element.IsRemoved() ? nullptr : &element;
}

QSize LayoutDocument::CanvasSize() const {
    return host.canvas->size();
}

std::vector<QRect> LayoutDocument::OtherBoxes(int index) const {
    std::vector<QRect> boxes;
    boxes.reserve(items.size());
    for (std::size_t i = 1; i < items.size(); ++i)
        if (static_cast<int>(i) != index && !items[i]->IsRemoved())
            boxes.push_back(items[i]->Box()->geometry());
    return boxes;
}

std::optional<int> LayoutDocument::LiveBelow(int index) const {
    for (int i = std::min(index, lastIndex() + 1) - 1; i >= 0; --i)
        if (!items[static_cast<std::size_t>(i)]->IsRemoved())
            return i;
    return std::nullopt;
}

std::optional<int> LayoutDocument::LiveAbove(int index) const {
    for (int i = std::max(index, -1) + 1; i <= lastIndex(); ++i)
        if (!items[static_cast<std::size_t>(i)]->IsRemoved())
            return i;
    return std::nullopt;
}

int LayoutDocument::LiveAtOrBelow(int index) const {
    return LiveBelow(index + 1).value_or(0);
}

void LayoutDocument::ChangeCurrent(int index) {
    if (index != current)
        AbandonDrags();
    current = index;
    Current().ShowInPanel();
    view.CurrentChanged();
}

MyItem& LayoutDocument::AddElement(const std::string& kind) {
    // A drag under way ends, and is recorded, before the new element becomes
    // current.
    AbandonDrags();
    const int index = lastIndex() + 1;
    items.push_back(std::make_unique<MyItem>(host, kind, index));
    ChangeCurrent(index);
    Record(new edits::SetOnCanvas(*this, index, edits::SetOnCanvas::Change::kAdd));
    return *items.back();
}

void LayoutDocument::DeleteCurrent() {
    RemoveCurrent(QString());
}

void LayoutDocument::CutCurrent() {
    static const QString name = "kivágás";
    RemoveCurrent(name);
}

void LayoutDocument::RemoveCurrent(const QString& name) {
    // The body is the page itself: there is nothing to delete, and no element
    // before it to become current.
    if (current == 0 || !Editable())
        return;
    // A drag of the element would go on with whichever becomes current.
    AbandonDrags();
    const int index = current;
    Current().Remove();
    ChangeCurrent(LiveAtOrBelow(index - 1));
    Record(new edits::SetOnCanvas(*this, index, edits::SetOnCanvas::Change::kDelete, name));
}

layoutfile::Element LayoutDocument::Copied(const MyItem& element) {
    layoutfile::Element copied = Kept(element);
    copied.earlierPictures.clear();
    copied.mark = layoutfile::Mark::kNever;
    return copied;
}

MyItem& LayoutDocument::Paste(const layoutfile::Element& copied, int steps,
                              std::vector<std::string>& unreadable) {
    static const QString name = "beillesztés";
    return AddCopy(copied, steps, name, unreadable);
}

MyItem* LayoutDocument::DuplicateCurrent(std::vector<std::string>& unreadable) {
    MyItem* original = Handled();
    if (!original)
        return nullptr;
    // The copy lands by the original as the drag under way leaves it.
    AbandonDrags();
    static const QString name = "kettőzés";
    return &AddCopy(Copied(*original), 1, name, unreadable);
}

MyItem& LayoutDocument::AddCopy(layoutfile::Element copied, int steps, const QString& name,
                                std::vector<std::string>& unreadable) {
    AbandonDrags();
    const QSize canvas = CanvasSize();
    const std::int64_t by = std::int64_t{steps} * kPasteStep;
    const QPoint to(KeptInside(copied.box.left() + by, copied.box.width(), canvas.width()),
                    KeptInside(copied.box.top() + by, copied.box.height(), canvas.height()));
    // The picture keeps its place on the box.
    if (copied.picture)
        copied.picture->place.translate(to - copied.box.topLeft());
    copied.box.moveTopLeft(to);
    copied.earlierPictures.clear();
    copied.mark = layoutfile::Mark::kNever;

    PictureFiles files((QSizeF(canvas) * host.canvas->devicePixelRatioF()).toSize(), unreadable,
                       *host.decoded);
    // The element copied, or another, may show the picture already: a copy
    // shares its pixels instead of reading the file again.
    if (copied.picture)
        for (auto shown = items.rbegin(); shown != items.rend(); ++shown)
            if ((*shown)->Picture() && files.Share(**shown, copied.picture->path))
                break;
    const int index = lastIndex() + 1;
    items.push_back(std::make_unique<MyItem>(host, copied.kind, index, copied.box));
    Load(*items.back(), copied, files);
    ChangeCurrent(index);
    Record(new edits::SetOnCanvas(*this, index, edits::SetOnCanvas::Change::kAdd, name));
    return *items.back();
}

void LayoutDocument::ApplyToCurrent(const MyItem::Properties& properties) {
    static const QString name = "módosítás";
    ApplyEdit(properties, name);
}

void LayoutDocument::ColorCurrent(toolkit::TColor color, int alignmentCode) {
    static const QString name = "szín";
    ApplyEdit({.color = color, .alignmentCode = alignmentCode}, name);
}

void LayoutDocument::ApplyEdit(const MyItem::Properties& properties, const QString& name) {
    MyItem* element = Editable();
    if (!element)
        return;
    // The edit holds the place the element had, which a drag must not change
    // under it.
    AbandonDrags();
    const MyItem::Geometry geometry = element->Placement();
    const toolkit::TColor fill = element->Box()->BrushColor();
    const std::string elementName = element->Name();
    const std::string alignment = element->Alignment();
    element->Apply(properties);

    auto step = std::make_unique<edits::Step>(*this, current, name);
    if (element->Placement() != geometry)
        new edits::SetGeometry(*this, current, geometry, element->Placement(),
                               edits::SetGeometry::Source::kPanel, step.get());
    if (element->Box()->BrushColor() != fill)
        new edits::SetFill(*this, current, fill, element->Box()->BrushColor(), step.get());
    if (element->Name() != elementName)
        new edits::SetText(*this, current, &MyItem::SetName, elementName, element->Name(),
                           step.get());
    if (element->Alignment() != alignment)
        new edits::SetText(*this, current, &MyItem::SetAlignment, alignment, element->Alignment(),
                           step.get());
    if (step->childCount() > 0)
        Record(step.release());
}

MyItem* LayoutDocument::SetCurrentPicture(const std::string& path) {
    MyItem* element = Editable();
    if (!element)
        return nullptr;
    AbandonDrags();
    const MyItem::PictureState before = element->CurrentPicture();
    element->SetPicture(path);
    Record(new edits::SetPicture(*this, current, before, element->CurrentPicture()));
    return element;
}

bool LayoutDocument::SetCurrentTexts(const std::string& content, const std::string& extraCode) {
    MyItem* element = Editable();
    if (!element)
        return false;
    static const QString name = "beállítások";
    auto step = std::make_unique<edits::Step>(*this, current, name);
    if (content != element->Content())
        new edits::SetText(*this, current, &MyItem::SetContent, element->Content(), content,
                           step.get());
    if (extraCode != element->ExtraCode())
        new edits::SetText(*this, current, &MyItem::SetExtraCode, element->ExtraCode(), extraCode,
                           step.get());
    element->SetContent(content);
    element->SetExtraCode(extraCode);
    if (step->childCount() > 0)
        Record(step.release());
    return true;
}

void LayoutDocument::Undo() {
    // The drag is the edit under way: it is what the user takes back.
    if (moving || resizing) {
        CancelDrag();
        return;
    }
    history.undo();
}

void LayoutDocument::Redo() {
    // Recording the drag first would drop every edit there is to redo.
    if (moving || resizing)
        return;
    history.redo();
}

void LayoutDocument::CancelDrag() {
    const bool move = moving;
    moving = false;
    resizing = false;
    LetGo();
    MyItem* element = Editable();
    if (!element)
        return;
    if (move)
        element->EndMove(false);
    else
        element->EndResize();
    if (element->Placement() != dragFrom) {
        element->Place(dragFrom);
        view.CurrentMoved();
    }
}

void LayoutDocument::Record(edits::Edit* edit) {
    edit->MarkMade();
    history.push(edit);
}

void LayoutDocument::Step(Direction direction) {
    // Stepping changes the marks of the elements around the current one; a
    // drag of it ends first, so that the canvas is not holding them still.
    AbandonDrags();
    const bool back = direction == Direction::kBack;
    const auto ahead = [this, back](int index) {
        return back ? LiveBelow(index) : LiveAbove(index);
    };
    const auto behind = [this, back](int index) {
        return back ? LiveAbove(index) : LiveBelow(index);
    };
    if (const std::optional<int> next = ahead(current))
        ChangeCurrent(*next);
    if (const std::optional<int> left = behind(current))
        Element(*left).Select(false);
    if (MyItem* element = Editable())
        element->Select(true);
}

void LayoutDocument::SelectPage() {
    // Only the page body is shown in the panel, once: showing each element on
    // the way would cost a panel refresh per element for nothing.
    for (const auto& element : items)
        element->Mark(false);
    items[0]->Mark(true);
    ChangeCurrent(0);
}

MyItem* LayoutDocument::Press(int pressed, Qt::MouseButton button) {
    // The body has no handlers and a deleted element is off the canvas: only
    // an element the user sees can be pressed. A middle press does nothing.
    if (button != Qt::LeftButton && button != Qt::RightButton)
        return nullptr;
    if (pressed <= 0 || pressed > lastIndex() || Element(pressed).IsRemoved())
        return nullptr;
    if (pressed != current)
        ChangeCurrent(pressed);
    return &Current();
}

void LayoutDocument::BeginMove(int pressed, Qt::MouseButton button) {
    BeginDrag(pressed, button, &MyItem::BeginMove, moving, SnapDrag::kMove);
}

void LayoutDocument::DragMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    FollowDrag(buttons, modifiers, &MyItem::DragMove, moving);
}

void LayoutDocument::EndMove() {
    // Only a drag that a left press began ends with the click test.
    const bool leftDrag = moving;
    moving = false;
    if (leftDrag)
        LetGo();
    if (MyItem* element = Editable()) {
        element->EndMove(leftDrag);
        if (leftDrag)
            EndDrag(*element, edits::SetGeometry::Source::kMove);
    }
}

void LayoutDocument::BeginResize(int pressed, Qt::MouseButton button) {
    BeginDrag(pressed, button, &MyItem::BeginResize, resizing, SnapDrag::kResize);
}

void LayoutDocument::DragResize(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    FollowDrag(buttons, modifiers, &MyItem::DragResize, resizing);
}

void LayoutDocument::BeginDrag(int pressed, Qt::MouseButton button,
                               void (MyItem::*begin)(Qt::MouseButton), bool& underWay,
                               SnapDrag kind) {
    MyItem* element = Press(pressed, button);
    if (!element)
        return;
    (element->*begin)(button);
    if (button == Qt::LeftButton) {
        underWay = true;
        dragFrom = element->Placement();
        // Gathered once, here: the other elements stay where they are while
        // this one is dragged, and a step must not walk them all.
        if (snapping)
            dragLines = GatherSnapLines(OtherBoxes(element->Index()), CanvasSize(), kind);
        dragShown = false;
    }
}

void LayoutDocument::FollowDrag(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                                SnapHeld (MyItem::*follow)(MyItem::Drag, const SnapLines*),
                                bool underWay) {
    if (EndStrayDrag(buttons))
        return;
    MyItem* element = Editable();
    if (!element)
        return;
    // Ctrl is read at every step, so that pressing or letting go of it takes
    // effect at once.
    const bool snaps = underWay && snapping && dragLines && !(modifiers & Qt::ControlModifier);
    const SnapHeld held = (element->*follow)(DragState(underWay), snaps ? &*dragLines : nullptr);
    // A click never pays for what a drag prepares: the view hears of it
    // once the pointer has left the click's reach.
    if (underWay && !dragShown && element->PastClick()) {
        dragShown = true;
        view.DragStarted(*element);
    }
    if (held.Any() || guidesShown)
        view.ShowGuides(held.vertical.Lines(), held.horizontal.Lines());
    guidesShown = held.Any();
}

void LayoutDocument::LetGo() {
    dragLines.reset();
    if (guidesShown) {
        view.ShowGuides({}, {});
        guidesShown = false;
    }
    dragShown = false;
    view.DragEnded();
}

void LayoutDocument::EndResize() {
    const bool leftDrag = resizing;
    resizing = false;
    if (leftDrag)
        LetGo();
    if (MyItem* element = Editable()) {
        element->EndResize();
        if (leftDrag)
            EndDrag(*element, edits::SetGeometry::Source::kResize);
    }
}

void LayoutDocument::EndDrag(MyItem& element, edits::SetGeometry::Source source) {
    // Only a box that moved or changed size is an edit: a click moves the
    // caption at most.
    if (element.Box()->geometry() == dragFrom.box)
        return;
    Record(new edits::SetGeometry(*this, element.Index(), dragFrom, element.Placement(), source));
    view.CurrentMoved();
}

bool LayoutDocument::EndStrayDrag(Qt::MouseButtons buttons) {
    if ((buttons & Qt::LeftButton) || (!moving && !resizing))
        return false;
    AbandonDrags();
    return true;
}

void LayoutDocument::AbandonDrags() {
    if (moving || resizing)
        LetGo();
    if (moving) {
        moving = false;
        if (MyItem* element = Editable()) {
            element->EndMove(false);
            EndDrag(*element, edits::SetGeometry::Source::kMove);
        }
    }
    if (resizing) {
        resizing = false;
        if (MyItem* element = Editable()) {
            element->EndResize();
            EndDrag(*element, edits::SetGeometry::Source::kResize);
        }
    }
}

MyItem* LayoutDocument::Handled() const {
    return current == 0 ? nullptr : Editable();
}

void LayoutDocument::MoveCurrentBy(int dx, int dy) {
    KeyDrag(dx, dy, &MyItem::MoveBy, edits::SetGeometry::Source::kMoveKey);
}

void LayoutDocument::ResizeCurrentBy(int dx, int dy) {
    KeyDrag(dx, dy, &MyItem::ResizeBy, edits::SetGeometry::Source::kResizeKey);
}

void LayoutDocument::KeyDrag(int dx, int dy, void (MyItem::*step)(int, int),
                             edits::SetGeometry::Source source) {
    MyItem* element = Handled();
    if (!element)
        return;
    // A mouse drag under way ends first: the keys would otherwise move the
    // box out from under its press.
    AbandonDrags();
    dragFrom = element->Placement();
    (element->*step)(dx, dy);
    EndDrag(*element, source);
}
