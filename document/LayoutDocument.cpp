// LayoutDocument: the element table, the current element and the drags.

#include "document/LayoutDocument.h"

#include "toolkit/Error.h"
#include "toolkit/Picture.h"

#include <QFont>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>

namespace {

// What a drag flag of the document means to the element it drags.
MyItem::Drag DragState(bool underWay) {
    // Only a drag begun with the left button arrives here with underWay set. Calls that follow a
    // right press pass kNone.
    return underWay ? MyItem::Drag::kUnderWay : MyItem::Drag::kNone;
}

// The body's plus marks the page as a whole: it sits in the canvas's
// bottom-right corner as the canvas measures when the layout is made.
void PlaceBodyPlus(MyItem& body, const QWidget& canvas) {
    body.PlacePlus(canvas.height() - MyItem::kHandleSize, canvas.width() - MyItem::kHandleSize);
}

// While it lives, the elements built on the host share one reading of the
// pointer, taken as it is made.
class PointerTakenOnce {
public:
    explicit PointerTakenOnce(MyItem::Host& builder) : host(builder) {
        host.pointer = toolkit::MousePosition(host.mainWindow);
    }
    // The reading is cleared when the guard ends, so it never outlives the build that took it.
    ~PointerTakenOnce() { host.pointer.reset(); }
    // The class is not copyable, so exactly one guard resets the host's reading.
    PointerTakenOnce(const PointerTakenOnce&) = delete;
    PointerTakenOnce& operator=(const PointerTakenOnce&) = delete;

private:
    MyItem::Host& host;
};

// The pictures of a layout being built, each file decoded once however many
// elements show it, and the files that could not be read, each named once.
class PictureFiles {
public:
    PictureFiles(QSize bound, std::vector<std::string>& failures, DecodedPictures& canvasPictures)
        : limit(bound), unreadable(failures), shared(canvasPictures) {}

    // The lookup is by path, so a file shown by ten elements is read once.
    QImage Load(const std::string& path) {
        const auto known = decoded.find(path);
        if (known != decoded.end())
            return known->second;
        QImage image;
        // A failed read leaves a null image. It is cached like any other, so the path is reported
        // unreadable once, and later elements get the null image without another try.
        try {
            // The stamp is filled by the shared loader and not kept here.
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
        // Pixels are shared only if the element has a picture control for the same path, decoded
        // at this canvas's pixel bound, with a known stamp that still matches the file now.
        if (!shown.control || shown.path != path || !shown.stamp || shown.bound != limit ||
            toolkit::StampOf(path) != shown.stamp)
            return false;
        // emplace leaves an entry already cached for the path as it is.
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
    // Earlier pictures are attached first and the current one last, which is the order Kept()
    // reads back: the last picture is the current one.
    for (const layoutfile::Picture& earlier : kept.earlierPictures)
        element.AttachPicture(earlier.path, files.Load(earlier.path), earlier.place);
    if (kept.picture)
        element.AttachPicture(kept.picture->path, files.Load(kept.picture->path),
                              kept.picture->place);
    // kNever leaves the element untouched, so an element never marked keeps its first look.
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
    // For a 100-pixel canvas and a 30-pixel box, farthest is 69: place 80 gives 69 and place -5
    // gives 1. For a 120-pixel box, farthest is -21, the range becomes [-21, 1], and place 10
    // gives 1. The 64-bit place lets a large paste offset be added without overflow.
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
    // Only an element that shows a picture has a current one. Otherwise every placed picture is
    // kept as an earlier one.
    if (element.Picture() && !pictures.empty()) {
        kept.picture = layoutfile::Picture{std::move(pictures.back().path), pictures.back().place};
        pictures.pop_back();
    }
    kept.earlierPictures.reserve(pictures.size());
    for (MyItem::PlacedPicture& earlier : pictures)
        kept.earlierPictures.push_back({std::move(earlier.path), earlier.place});
    return kept;
}

// The outer rectangle of the elements' boxes.
QRect OuterBox(const LayoutDocument& document, const std::vector<int>& elements);

} // namespace

namespace {

// The host with its handle bitmaps, read now if it has none yet, and the
// pictures decoded for its canvas.
MyItem::Host WithHandles(MyItem::Host host) {
    // A host that already has bitmaps or a picture cache keeps them, so documents on the same host
    // can share them.
    if (!host.handles)
        host.handles = MyItem::HandlePictures::Load();
    if (!host.decoded)
        host.decoded = std::make_shared<DecodedPictures>();
    return host;
}

// The caption's look: the canvas's font at 11 points, in the text colour.
std::unique_ptr<toolkit::AutoLabel> NewCaptionLabel(toolkit::Panel* canvas) {
    // The label starts hidden.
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
    // The element sits above bit 24 and the layer kind from bit 20; the picture index plus one
    // fills the low bits, so index -1 gives 0. Element 3, kind 2 and picture 0 give 3·2^24 +
    // 2·2^20 + 1.
    return (std::int64_t{element} << 24) | (std::int64_t{static_cast<int>(layer.kind)} << 20) |
           (layer.picture + 1);
}

} // namespace

LayoutDocument::LayoutDocument(const MyItem::Host& elementHost, View& documentView)
    : host(WithHandles(elementHost)), view(documentView),
      captionLabel(NewCaptionLabel(host.canvas)) {
    // host is the document's own copy. These fields point into this document, and every element
    // built afterwards receives them.
    host.captionLabel = captionLabel.get();
    host.content = this;
    host.levels = &levels;
    host.marked = &markedCount;
    Append(std::make_unique<MyItem>(host, "Hello World", current));
    MyItem& body = *items[0];
    body.SetShown(false);
    body.Apply({.alignmentCode = MyItem::kAlignClient});
    // The plus is placed from the canvas size as it is now, one handle size in from the bottom and
    // right edges.
    PlaceBodyPlus(body, *host.canvas);
    // The canvas gets the document only once the body exists to paint.
    host.canvas->SetContent(this);
}

LayoutDocument::LayoutDocument(const MyItem::Host& elementHost, View& documentView,
                               const layoutfile::Layout& layout,
                               std::vector<std::string>& unreadable)
    : host(WithHandles(elementHost)), view(documentView),
      captionLabel(NewCaptionLabel(host.canvas)) {
    host.captionLabel = captionLabel.get();
    host.content = this;
    host.levels = &levels;
    host.marked = &markedCount;
    page = layout.page;
    // The bound is in device pixels. For example, a 698x520 canvas at ratio 2 decodes up to
    // 1396x1040.
    PictureFiles files((QSizeF(host.canvas->size()) * host.canvas->devicePixelRatioF()).toSize(),
                       unreadable, *host.decoded);
    // The extra slot is for the body.
    items.reserve(layout.elements.size() + 1);
    // One pointer reading serves every element built below.
    const PointerTakenOnce pointer(host);
    Append(std::make_unique<MyItem>(host, layout.body.kind, 0));
    MyItem& body = *items[0];
    body.SetShown(false);
    Load(body, layout.body, files);
    PlaceBodyPlus(body, *host.canvas);
    for (const layoutfile::Element& kept : layout.elements) {
        Append(std::make_unique<MyItem>(host, kept.kind, lastIndex() + 1));
        // A deleted element still takes its slot and is removed at once, so the slot numbers in
        // the file match the table's indices.
        if (kept.deleted)
            items.back()->Remove();
        else
            Load(*items.back(), kept, files);
    }
    if (!layout.stacking.empty()) {
        // The file's order leaves out the body, which is always at level 0.
        std::vector<int> stacking{0};
        stacking.insert(stacking.end(), layout.stacking.begin(), layout.stacking.end());
        std::vector<int> sorted = stacking;
        std::ranges::sort(sorted);
        // The order must be a permutation of every slot. With four slots, {2,1,3} becomes
        // {0,2,1,3}, which sorts to {0,1,2,3} and passes; {1,1,3} sorts to {0,1,1,3} and fails at
        // index 2.
        for (std::size_t slot = 0; slot < sorted.size(); ++slot)
            if (sorted[slot] != static_cast<int>(slot) || sorted.size() != items.size())
                throw toolkit::Error("Az elemek sorrendje nem az elemek listája.");
        SetStacking(std::move(stacking));
    }
    host.canvas->SetContent(this);
}

// The history goes first, being declared last: the edits refer to the
// elements.
LayoutDocument::~LayoutDocument() {
    // Another document may already be on the canvas; only this one's own registration is cleared.
    if (host.canvas->GetContent() == this)
        host.canvas->SetContent(nullptr);
}

void LayoutDocument::Append(std::unique_ptr<MyItem> element) {
    // levels maps a slot to its level and order maps a level to its slot. Each append keeps the
    // two inverse.
    items.push_back(std::move(element));
    // The new element goes on top.
    levels.push_back(static_cast<int>(order.size()));
    order.push_back(lastIndex());
}

void LayoutDocument::SetStacking(std::vector<int> stacking) {
    // The new order must list every slot exactly once, because levels is rebuilt from it by index.
    order = std::move(stacking);
    for (std::size_t level = 0; level < order.size(); ++level)
        levels[static_cast<std::size_t>(order[level])] = static_cast<int>(level);
    // Every level may have changed: the whole canvas is drawn again.
    host.canvas->ContentChanged(this, host.canvas->rect(), -1);
}

bool LayoutDocument::StackedInSlotOrder() const {
    int below = 0;
    for (int slot : order) {
        // Removed slots are skipped. Order {0,3,2} with slot 2 removed counts as slot order.
        if (items[static_cast<std::size_t>(slot)]->IsRemoved())
            continue;
        if (slot < below)
            return false;
        below = slot;
    }
    return true;
}

void LayoutDocument::Paint(QPainter& painter, const QRect& exposed, int from, int to) const {
    // Levels from `from` up to, but not including, `to` are painted, clipped to the existing
    // levels.
    const int last = std::min(to, Levels());
    for (int level = std::max(from, 0); level < last; ++level)
        items[static_cast<std::size_t>(order[static_cast<std::size_t>(level)])]->Paint(painter,
                                                                                       exposed);
}

toolkit::Panel::PartId LayoutDocument::PartAt(QPoint point) const {
    // The search runs from the top level down, so the topmost part under the point wins.
    for (auto slot = order.rbegin(); slot != order.rend(); ++slot)
        if (const std::optional<MyItem::Layer> layer =
                items[static_cast<std::size_t>(*slot)]->PartAt(point))
            return PartIdOf(*slot, *layer);
    return toolkit::Panel::kNoPart;
}

std::optional<LayoutDocument::Reached> LayoutDocument::Find(toolkit::Panel::PartId part) const {
    // Negative ids, such as kNoPart, and ids past the table find nothing. The layers are matched
    // by comparing whole ids.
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

int LayoutDocument::PartCount() const {
    int count = 0;
    for (const auto& element : items)
        count += element->LayerCount();
    return count;
}

toolkit::Panel::PartId LayoutDocument::PartIdAt(int index) const {
    if (index < 0)
        return toolkit::Panel::kNoPart;
    // The index counts layers through the stacking order from the bottom. If the bottom element
    // has 3 layers and the next has 2, index 4 is layer 1 of the second.
    for (const int slot : order) {
        const MyItem& element = *items[static_cast<std::size_t>(slot)];
        if (index < element.LayerCount())
            return PartIdOf(slot, element.Layers()[static_cast<std::size_t>(index)]);
        index -= element.LayerCount();
    }
    return toolkit::Panel::kNoPart;
}

int LayoutDocument::IndexOfPart(toolkit::Panel::PartId part) const {
    const std::optional<Reached> reached = Find(part);
    if (!reached)
        return -1;
    // This is the reverse of PartIdAt(): layers of the elements stacked below are counted first,
    // then the layer's place within its element.
    int index = 0;
    for (const int slot : order) {
        const MyItem& element = *items[static_cast<std::size_t>(slot)];
        if (slot != reached->element) {
            index += element.LayerCount();
            continue;
        }
        for (const MyItem::Layer& layer : element.Layers()) {
            if (PartIdOf(slot, layer) == part)
                return index;
            ++index;
        }
    }
    return -1;
}

std::optional<toolkit::Panel::PartFacts>
LayoutDocument::FactsOf(toolkit::Panel::PartId part) const {
    const std::optional<Reached> reached = Find(part);
    if (!reached)
        return std::nullopt;
    const MyItem& element = *items[static_cast<std::size_t>(reached->element)];
    toolkit::Panel::PartFacts facts;
    facts.id = part;
    facts.place = reached->part->place;
    facts.hidden = reached->part->hidden;
    switch (reached->kind) {
    case MyItem::PartKind::kBox:
        facts.name = QString::fromStdString(element.Kind());
        break;
    case MyItem::PartKind::kSizer:
        facts.name = "Átméretezés";
        break;
    case MyItem::PartKind::kPlus:
        facts.name = "Elem beállításai";
        break;
    case MyItem::PartKind::kCaption:
        facts.name = element.Caption()->text();
        facts.role = QAccessible::StaticText;
        break;
    case MyItem::PartKind::kPicture:
        // A picture gets no name.
        break;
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
    // A sorted permutation is the identity, which Append() rebuilds on load, so only another order
    // is written, without the body at level 0.
    if (!std::ranges::is_sorted(order))
        layout.stacking.assign(order.begin() + 1, order.end());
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
    // The list covers every live element except the body and `index` itself.
    for (std::size_t i = 1; i < items.size(); ++i)
        if (static_cast<int>(i) != index && !items[i]->IsRemoved())
            boxes.push_back(items[i]->Box()->geometry());
    return boxes;
}

std::optional<int> LayoutDocument::LiveBelow(int index) const {
    // Only slots strictly below index count; an index past the table starts at the last slot.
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
    // The result is index itself if live, else the nearest live slot below it, else the body. With
    // slots 1 and 2 removed, LiveAtOrBelow(2) gives 0.
    return LiveBelow(index + 1).value_or(0);
}

void LayoutDocument::ChangeCurrent(int index) {
    // Drags end only when current really changes. The panel is refreshed and the view told either
    // way.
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
    // The new element takes the next slot and is current before its edit is recorded.
    const int index = lastIndex() + 1;
    Append(std::make_unique<MyItem>(host, kind, index));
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
    // With two or more marked elements, deleting or cutting removes the whole group as one step.
    if (const std::vector<int> marked = Group(); !marked.empty()) {
        RemoveMarked(marked, name);
        return;
    }
    // The body is the page itself: there is nothing to delete, and no element
    // before it to become current.
    if (current == 0 || !Editable())
        return;
    // A drag of the element would go on with whichever becomes current.
    AbandonDrags();
    const int index = current;
    Current().Remove();
    // Current falls to the nearest live element below the deleted one, or to the body.
    ChangeCurrent(LiveAtOrBelow(index - 1));
    Record(new edits::SetOnCanvas(*this, index, edits::SetOnCanvas::Change::kDelete, name));
}

layoutfile::Element LayoutDocument::Copied(const MyItem& element) {
    layoutfile::Element copied = Kept(element);
    // A copy carries only the current picture and no mark.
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
    // The body and a missing current element give nothing to duplicate.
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
    // Both axes move by steps times kPasteStep, and then the box is kept inside the canvas.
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
    Append(std::make_unique<MyItem>(host, copied.kind, index, copied.box));
    Load(*items.back(), copied, files);
    ChangeCurrent(index);
    Record(new edits::SetOnCanvas(*this, index, edits::SetOnCanvas::Change::kAdd, name));
    return *items.back();
}

void LayoutDocument::PasteAll(const std::vector<layoutfile::Element>& copied, int steps,
                              std::vector<std::string>& unreadable) {
    static const QString name = "beillesztés";
    // One element pastes on its own, several as one group step, and none does nothing.
    if (copied.size() == 1)
        AddCopy(copied.front(), steps, name, unreadable);
    else if (!copied.empty())
        AddCopies(copied, steps, name, unreadable);
}

void LayoutDocument::DuplicateTargets(std::vector<std::string>& unreadable) {
    std::vector<int> group = Group();
    if (group.empty()) {
        DuplicateCurrent(unreadable);
        return;
    }
    AbandonDrags();
    // The copies are appended in the originals' stacking order, so they stack among themselves as
    // the originals do.
    std::ranges::sort(group, [this](int a, int b) { return LevelOf(a) < LevelOf(b); });
    std::vector<layoutfile::Element> copied;
    copied.reserve(group.size());
    for (int slot : group)
        copied.push_back(Copied(Element(slot)));
    static const QString name = "kettőzés";
    AddCopies(copied, 1, name, unreadable);
}

void LayoutDocument::AddCopies(const std::vector<layoutfile::Element>& copied, int steps,
                               const QString& name, std::vector<std::string>& unreadable) {
    AbandonDrags();
    const QSize canvas = CanvasSize();
    QRect outer;
    for (const layoutfile::Element& element : copied)
        outer |= element.box;
    const std::int64_t by = std::int64_t{steps} * kPasteStep;
    // One offset, computed on the outer rectangle, moves every copy, so the copies keep their
    // places relative to one another.
    const QPoint offset = QPoint(KeptInside(outer.left() + by, outer.width(), canvas.width()),
                                 KeptInside(outer.top() + by, outer.height(), canvas.height())) -
                          outer.topLeft();
    PictureFiles files((QSizeF(canvas) * host.canvas->devicePixelRatioF()).toSize(), unreadable,
                       *host.decoded);
    std::vector<int> added;
    added.reserve(copied.size());
    {
        // Repaints wait until every copy is built, and all of them share one pointer reading.
        const toolkit::Panel::HeldRepaints held(*host.canvas);
        const PointerTakenOnce pointer(host);
        for (layoutfile::Element element : copied) {
            element.box.translate(offset);
            if (element.picture)
                element.picture->place.translate(offset);
            element.earlierPictures.clear();
            element.mark = layoutfile::Mark::kNever;
            const int index = lastIndex() + 1;
            Append(std::make_unique<MyItem>(host, element.kind, index, element.box));
            Load(*items.back(), element, files);
            added.push_back(index);
        }
    }
    // Only the copies end up marked, and the last one added is both current and the step's key.
    MarkOnly(added);
    ChangeCurrent(added.back());
    // The copies make up the group; with at least two of them, the step's id is -1 and it never
    // merges.
    auto step = std::make_unique<edits::GroupStep>(*this, added.back(), added, name);
    for (int slot : added)
        new edits::SetOnCanvas(*this, slot, edits::SetOnCanvas::Change::kAdd, QString(),
                               step.get());
    Record(step.release());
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
    // The values are taken before the change so that each one that changed becomes a child edit.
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
    // A step with no child is not recorded and is freed with its holder.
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
    // Here the child edits are built from the current texts before the new ones are set.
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
    // A cancelled drag records nothing: the element is put back at dragFrom, or a group is shifted
    // back by what it moved.
    const bool move = moving;
    moving = false;
    resizing = false;
    LetGo();
    MyItem* element = Editable();
    if (!element)
        return;
    if (move && groupDrag) {
        EndGroup(*element, false, false);
        return;
    }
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
    // push() runs redo() at once, which must find the change already made.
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
    // For example, moving forward with current 2 and 3 live makes 3 current, unmarks 2 and marks
    // 3. With nothing ahead, current stays, and the element behind it is still unmarked.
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
    {
        // Each element is unmarked, then the body alone is marked, all in one repaint.
        const toolkit::Panel::HeldRepaints held(*host.canvas);
        for (const auto& element : items)
            element->Mark(false);
        items[0]->Mark(true);
    }
    ChangeCurrent(0);
}

MyItem* LayoutDocument::Press(int pressed, Qt::MouseButton button) {
    // The body has no handlers and a deleted element is off the canvas: only
    // an element the user sees can be pressed. A middle press does nothing.
    if (button != Qt::LeftButton && button != Qt::RightButton)
        return nullptr;
    // Slot 0 is the body, which cannot be pressed.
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
        if (leftDrag && groupDrag) {
            EndGroup(*element, true, true);
            return;
        }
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
    // Only a left press starts drag state. After a right press, only the element's own begin call
    // runs.
    if (button == Qt::LeftButton) {
        underWay = true;
        dragFrom = element->Placement();
        dragShown = false;
        // A marked box moves every marked element with it.
        std::vector<int> marked;
        // Only a move of a marked element can carry the group.
        if (kind == SnapDrag::kMove && element->Selected() == MyItem::Selection::kSelected)
            marked = Group();
        if (marked.size() >= 2) {
            std::vector<QRect> others;
            others.reserve(items.size());
            std::vector<bool> in(items.size());
            for (int slot : marked)
                in[static_cast<std::size_t>(slot)] = true;
            // The snap lines come from the live elements outside the group, without the body.
            for (std::size_t slot = 1; slot < items.size(); ++slot)
                if (!in[slot] && !items[slot]->IsRemoved())
                    others.push_back(items[slot]->Box()->geometry());
            if (snapping)
                dragLines = GatherSnapLines(others, CanvasSize(), kind);
            const QRect outer = OuterBox(*this, marked);
            // The group starts at its outer rectangle with no movement yet.
            groupDrag = GroupDrag{std::move(marked), outer, {}};
            return;
        }
        // Gathered once, here: the other elements stay where they are while
        // this one is dragged, and a step must not walk them all.
        if (snapping)
            dragLines = GatherSnapLines(OtherBoxes(element->Index()), CanvasSize(), kind);
    }
}

void LayoutDocument::FollowGroup(MyItem& pressed, Qt::KeyboardModifiers modifiers) {
    const QPoint offset = pressed.PointerOffset();
    // Snapping waits until the pointer has left the click's reach.
    const bool snaps =
        pressed.PastClick() && snapping && dragLines && !(modifiers & Qt::ControlModifier);
    const QSize canvas = CanvasSize();
    const QRect now = groupDrag->from.translated(groupDrag->moved);
    const auto insideX = [&](int left) {
        // The arithmetic is 64-bit so that a box's far edge near the int limit cannot overflow.
        return left >= kMoveFirst && std::int64_t{left} + now.width() <= MoveLast(canvas.width());
    };
    const auto insideY = [&](int top) {
        return top >= kMoveFirst && std::int64_t{top} + now.height() <= MoveLast(canvas.height());
    };
    // The target is the start plus the pointer's offset since the press, not the last step plus a
    // delta.
    int left = groupDrag->from.left() + offset.x();
    int top = groupDrag->from.top() + offset.y();
    SnapHeld held;
    const SnapEdges edgesX = SnapEdges::OfBox(now.width());
    const SnapEdges edgesY = SnapEdges::OfBox(now.height());
    if (snaps) {
        held.vertical = Snap(left, edgesX, dragLines->vertical, insideX);
        held.horizontal = Snap(top, edgesY, dragLines->horizontal, insideY);
        left += held.vertical.Shift();
        top += held.horizontal.Shift();
    }
    // Each axis on its own, as one box moves: where the group may not go on
    // an axis, it stays there.
    const auto linesAt = [](int position, const SnapEdges& edges, std::span<const int> lines) {
        return Snap(
            position, edges, lines, [](int) { return true; }, 0);
    };
    // An axis the group cannot reach stays at the group's present place, and its guides are found
    // again at that place, with every line accepted.
    if (!insideX(left)) {
        left = now.left();
        if (snaps)
            held.vertical = linesAt(left, edgesX, dragLines->vertical);
    }
    if (!insideY(top)) {
        top = now.top();
        if (snaps)
            held.horizontal = linesAt(top, edgesY, dragLines->horizontal);
    }
    // The group's levels are the ones that change: the others can be kept
    // as copies while it moves.
    if (!dragShown && pressed.PastClick()) {
        dragShown = true;
        // The view gets the levels from the lowest member to just above the highest; elements
        // between them are in that range too.
        int lowest = Levels();
        int highest = 0;
        for (int slot : groupDrag->members) {
            lowest = std::min(lowest, LevelOf(slot));
            highest = std::max(highest, LevelOf(slot));
        }
        view.DragStarted(lowest, highest + 1);
    }
    // Only the change from where the group is now is applied, and only when it is not null.
    const QPoint by = QPoint(left, top) - now.topLeft();
    if (!by.isNull()) {
        const toolkit::Panel::HeldRepaints hold(*host.canvas);
        for (int slot : groupDrag->members)
            Element(slot).ShiftBy(by);
        groupDrag->moved += by;
    }
    pressed.ShowPlaceCaption();
    // Guides are also sent when they were shown last time and none are held now, so that they are
    // cleared.
    if (held.Any() || guidesShown)
        view.ShowGuides(held.vertical.Lines(), held.horizontal.Lines());
    guidesShown = held.Any();
}

void LayoutDocument::EndGroup(MyItem& pressed, bool clickTest, bool keep) {
    // The group drag is cleared first, so later calls see none.
    GroupDrag drag = std::move(*groupDrag);
    groupDrag.reset();
    // A release once the pointer left the click's reach is no click: the
    // group stays marked, whichever axis it moved along.
    pressed.EndMove(clickTest && !pressed.PastClick());
    // A group that did not move records nothing.
    if (drag.moved.isNull())
        return;
    if (!keep) {
        const toolkit::Panel::HeldRepaints hold(*host.canvas);
        for (int slot : drag.members)
            Element(slot).ShiftBy(-drag.moved);
        view.CurrentMoved();
        return;
    }
    // The key is the current element. The kDrag shift has id -1, so the step never merges, and it
    // takes the shift's move name as its undo text.
    auto step = std::make_unique<edits::GroupStep>(*this, current, drag.members, QString());
    new edits::ShiftElements(*this, drag.members, drag.moved, edits::ShiftElements::Source::kDrag,
                             step.get());
    step->setText(step->child(0)->text());
    Record(step.release());
    view.CurrentMoved();
}

void LayoutDocument::FollowDrag(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                                SnapHeld (MyItem::*follow)(MyItem::Drag, const SnapLines*),
                                bool underWay) {
    if (EndStrayDrag(buttons))
        return;
    MyItem* element = Editable();
    if (!element)
        return;
    if (groupDrag && underWay) {
        FollowGroup(*element, modifiers);
        return;
    }
    // Ctrl is read at every step, so that pressing or letting go of it takes
    // effect at once.
    const bool snaps = underWay && snapping && dragLines && !(modifiers & Qt::ControlModifier);
    const SnapHeld held = (element->*follow)(DragState(underWay), snaps ? &*dragLines : nullptr);
    // A click never pays for what a drag prepares: the view hears of it
    // once the pointer has left the click's reach.
    if (underWay && !dragShown && element->PastClick()) {
        dragShown = true;
        view.DragStarted(LevelOf(element->Index()), LevelOf(element->Index()) + 1);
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
    // A drag still flagged while the left button is up missed its release. It is ended and
    // recorded where it stands.
    if ((buttons & Qt::LeftButton) || (!moving && !resizing))
        return false;
    AbandonDrags();
    return true;
}

// A drag is recorded where it stands, not taken back.
void LayoutDocument::AbandonDrags() {
    if (moving || resizing)
        LetGo();
    if (moving) {
        moving = false;
        if (MyItem* element = Editable()) {
            if (groupDrag) {
                EndGroup(*element, false, true);
            } else {
                element->EndMove(false);
                EndDrag(*element, edits::SetGeometry::Source::kMove);
            }
        }
    }
    // The group drag is cleared even when no move was flagged.
    groupDrag.reset();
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
    if (const std::vector<int> marked = Group(); !marked.empty()) {
        AbandonDrags();
        // ShiftMarked() drops an axis the group cannot take whole, so a step blocked on both axes
        // records nothing.
        const QPoint moved = ShiftMarked(marked, {dx, dy});
        if (moved.isNull())
            return;
        // A kKey shift wrapped alone takes kShiftKeyId, so consecutive key steps on the same marks
        // merge.
        auto step = std::make_unique<edits::GroupStep>(*this, current, marked, QString());
        new edits::ShiftElements(*this, marked, moved, edits::ShiftElements::Source::kKey,
                                 step.get());
        step->setText(step->child(0)->text());
        Record(step.release());
        view.CurrentMoved();
        return;
    }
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
    // dragFrom is the snapshot that EndDrag() compares with and records from. Consecutive key
    // steps of one kind on one element merge into one undo step.
    dragFrom = element->Placement();
    (element->*step)(dx, dy);
    EndDrag(*element, source);
}

std::vector<int> LayoutDocument::Marked() const {
    std::vector<int> marked;
    // Slots are listed in ascending order, without the body or removed elements.
    for (std::size_t slot = 1; slot < items.size(); ++slot)
        if (items[slot]->Selected() == MyItem::Selection::kSelected && !items[slot]->IsRemoved())
            marked.push_back(static_cast<int>(slot));
    return marked;
}

std::vector<int> LayoutDocument::Group() const {
    if (GroupSize() == 0)
        return {};
    std::vector<int> marked = Marked();
    // A single marked element is no group.
    if (marked.size() < 2)
        marked.clear();
    return marked;
}

std::vector<int> LayoutDocument::Targets() const {
    if (std::vector<int> marked = Group(); !marked.empty())
        return marked;
    if (const MyItem* element = Handled())
        return {element->Index()};
    return {};
}

void LayoutDocument::MarkOnly(const std::vector<int>& marked) {
    const toolkit::Panel::HeldRepaints held(*host.canvas);
    std::vector<bool> on(items.size());
    for (int slot : marked)
        if (slot > 0 && slot <= lastIndex())
            on[static_cast<std::size_t>(slot)] = true;
    for (std::size_t slot = 1; slot < items.size(); ++slot) {
        MyItem& element = *items[slot];
        const bool wanted = on[slot] && !element.IsRemoved();
        // An element never marked keeps its first look unless it is marked
        // now.
        const bool shown = element.Selected() == MyItem::Selection::kSelected;
        // The element is marked only if it is live and flagged. An element never marked is left
        // alone unless it is marked now.
        if (wanted != shown && (wanted || element.Selected() != MyItem::Selection::kNever))
            element.Mark(wanted);
    }
}

void LayoutDocument::MarkAll() {
    AbandonDrags();
    const toolkit::Panel::HeldRepaints held(*host.canvas);
    for (std::size_t slot = 1; slot < items.size(); ++slot)
        if (!items[slot]->IsRemoved() && items[slot]->Selected() != MyItem::Selection::kSelected)
            items[slot]->Mark(true);
}

void LayoutDocument::MarkInside(const QRect& area, bool add) {
    AbandonDrags();
    // Adding keeps the present marks; otherwise only the boxes wholly inside the area end up
    // marked.
    std::vector<int> marked = add ? Marked() : std::vector<int>();
    std::optional<int> topmost;
    for (std::size_t slot = 1; slot < items.size(); ++slot) {
        const MyItem& element = *items[slot];
        if (element.IsRemoved() || !area.contains(element.Box()->geometry()))
            continue;
        marked.push_back(static_cast<int>(slot));
        // Of the elements taken, the one on the highest level becomes current.
        if (!topmost || levels[slot] > LevelOf(*topmost))
            topmost = static_cast<int>(slot);
    }
    MarkOnly(marked);
    if (topmost)
        ChangeCurrent(*topmost);
}

namespace {

const QString& RestackName(LayoutDocument::Restack how) {
    static const QString toFront = "előre hozás";
    static const QString toBack = "hátra küldés";
    static const QString forward = "eggyel előre";
    static const QString backward = "eggyel hátra";
    switch (how) {
    case LayoutDocument::Restack::kToFront:
        return toFront;
    case LayoutDocument::Restack::kToBack:
        return toBack;
    case LayoutDocument::Restack::kForward:
        return forward;
    case LayoutDocument::Restack::kBackward:
        break;
    }
    return backward;
}

} // namespace

bool LayoutDocument::RestackTargets(Restack how) {
    const std::vector<int> group = Targets();
    if (group.empty())
        return false;
    AbandonDrags();
    std::vector<bool> in(items.size());
    QRect bounds;
    for (int slot : group) {
        in[static_cast<std::size_t>(slot)] = true;
        bounds |= Element(slot).Box()->geometry();
    }
    // A neighbour counts only if it is live, outside the group, not the body, and its box meets
    // some member's box; the outer bounds only rule out the far ones quickly.
    const auto overlaps = [&](int slot) {
        const MyItem& element = Element(slot);
        if (in[static_cast<std::size_t>(slot)] || element.IsRemoved() || slot == 0)
            return false;
        const QRect box = element.Box()->geometry();
        if (!box.intersects(bounds))
            return false;
        return std::ranges::any_of(
            group, [&](int member) { return Element(member).Box()->geometry().intersects(box); });
    };
    // The block of the group's members, and the others, each in stacking
    // order; the block goes back among the others before `at`.
    std::vector<int> block;
    std::vector<int> rest;
    int lowest = lastIndex() + 1;
    int highest = -1;
    for (std::size_t level = 0; level < order.size(); ++level) {
        const int slot = order[level];
        if (in[static_cast<std::size_t>(slot)]) {
            block.push_back(slot);
            lowest = std::min(lowest, static_cast<int>(level));
            highest = std::max(highest, static_cast<int>(level));
        } else {
            rest.push_back(slot);
        }
    }
    // Where among the others a slot lies.
    const auto restAt = [&](int slot) {
        return static_cast<std::size_t>(std::ranges::find(rest, slot) - rest.begin());
    };
    // The body is never a target, so it is always rest[0], and kToBack puts the block just above
    // it.
    std::size_t at = 1; // just above the body
    switch (how) {
    case Restack::kToFront:
        at = rest.size();
        break;
    case Restack::kToBack:
        break;
    case Restack::kForward: {
        std::optional<int> met;
        // Going forward, the group passes the first overlapping element above its highest member.
        // With order {0,1,2,3,4}, group {2} and 3 overlapping, the result is {0,1,3,2,4}.
        for (int level = highest + 1; level < Levels() && !met; ++level)
            if (overlaps(order[static_cast<std::size_t>(level)]))
                met = order[static_cast<std::size_t>(level)];
        if (!met)
            return false;
        at = restAt(*met) + 1;
        break;
    }
    case Restack::kBackward: {
        std::optional<int> met;
        // Going backward, the search stops above level 1 and never passes the body. The group
        // lands just below the first overlapping element under its lowest member.
        for (int level = lowest - 1; level > 0 && !met; --level)
            if (overlaps(order[static_cast<std::size_t>(level)]))
                met = order[static_cast<std::size_t>(level)];
        if (!met)
            return false;
        at = restAt(*met);
        break;
    }
    }
    std::vector<int> stacking(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(at));
    stacking.insert(stacking.end(), block.begin(), block.end());
    stacking.insert(stacking.end(), rest.begin() + static_cast<std::ptrdiff_t>(at), rest.end());
    // An order that did not change records nothing and returns false.
    if (stacking == order)
        return false;
    std::vector<int> before = order;
    SetStacking(stacking);
    const QString& name = RestackName(how);
    // A group is wrapped in a step so that undo marks it again. A single target's stacking is
    // recorded alone.
    if (group.size() >= 2) {
        auto step = std::make_unique<edits::GroupStep>(*this, current, group, name);
        new edits::SetStacking(*this, current, std::move(before), std::move(stacking), name,
                               step.get());
        Record(step.release());
    } else {
        Record(new edits::SetStacking(*this, current, std::move(before), std::move(stacking), name,
                                      nullptr));
    }
    return true;
}

void LayoutDocument::RemoveMarked(const std::vector<int>& marked, const QString& name) {
    AbandonDrags();
    static const QString removal = "törlés";
    auto step =
        std::make_unique<edits::GroupStep>(*this, current, marked, name.isEmpty() ? removal : name);
    // Deleting unmarks: a deleted element is never marked.
    for (int slot : marked) {
        // An element is unmarked before it is removed, so no deleted element stays marked.
        Element(slot).Mark(false);
        Element(slot).Remove();
        new edits::SetOnCanvas(*this, slot, edits::SetOnCanvas::Change::kDelete, QString(),
                               step.get());
    }
    // The current element stays current if it was not deleted; otherwise the nearest live element
    // below it, or the body, becomes current.
    ChangeCurrent(LiveAtOrBelow(current));
    Record(step.release());
}

namespace {

// The outer rectangle of the elements' boxes.
QRect OuterBox(const LayoutDocument& document, const std::vector<int>& elements) {
    QRect outer;
    for (int slot : elements)
        outer |= document.Element(slot).Box()->geometry();
    return outer;
}

// How far a box, or a group's outer rectangle, may go on one axis: by
// `wanted` from `first` with `size`, staying a pixel inside the canvas's
// outer edges; on an axis where it cannot, it stays.
int Allowed(int first, int size, int extent, int wanted) {
    const std::int64_t to = std::int64_t{first} + wanted;
    // The whole wanted step is taken or none of it, unlike Bounded(), which stops at the edge.
    return to >= kMoveFirst && to + size <= MoveLast(extent) ? wanted : 0;
}

// Where a box of `size` goes nearest `wanted` on one axis, staying a pixel
// inside the canvas's outer edges; a box too large for that stays at
// `place`.
int Bounded(int place, int size, int extent, int wanted) {
    // A box too large for the canvas stays where it is. Any other box is clamped between the first
    // and the last allowed position.
    const int last = MoveLast(extent) - size;
    if (last < kMoveFirst)
        return place;
    return std::clamp(wanted, kMoveFirst, last);
}

} // namespace

QPoint LayoutDocument::ShiftMarked(const std::vector<int>& marked, QPoint by) {
    const QRect outer = OuterBox(*this, marked);
    const QSize canvas = CanvasSize();
    const QPoint allowed(Allowed(outer.left(), outer.width(), canvas.width(), by.x()),
                         Allowed(outer.top(), outer.height(), canvas.height(), by.y()));
    if (allowed.isNull())
        return allowed;
    const toolkit::Panel::HeldRepaints held(*host.canvas);
    // Every member moves by the same allowed offset, in one repaint.
    for (int slot : marked)
        Element(slot).ShiftBy(allowed);
    return allowed;
}

bool LayoutDocument::ChangeEach(const std::vector<int>& elements,
                                const std::function<void(MyItem&)>& change, const QString& name) {
    // The step keeps the marks as they are now, for undo and redo to restore.
    auto step = std::make_unique<edits::GroupStep>(*this, current, Marked(), name);
    {
        const toolkit::Panel::HeldRepaints held(*host.canvas);
        for (int slot : elements) {
            MyItem& element = Element(slot);
            const MyItem::Geometry from = element.Placement();
            change(element);
            const MyItem::Geometry to = element.Placement();
            // Only elements whose geometry changed become child edits; with none, nothing is
            // recorded.
            if (to != from)
                new edits::SetGeometry(*this, slot, from, to, edits::SetGeometry::Source::kPanel,
                                       step.get());
        }
    }
    if (step->childCount() == 0)
        return false;
    Record(step.release());
    view.CurrentMoved();
    return true;
}

bool LayoutDocument::CanAlign() const {
    const MyItem* key = current == 0 ? nullptr : Editable();
    // Another element than the key is marked.
    return key && markedCount > (key->IsMarked() ? 1 : 0);
}

bool LayoutDocument::AlignMarked(Align how) {
    if (!CanAlign())
        return false;
    AbandonDrags();
    // The names are read by the Align value, so their order follows kLeft to kBottom.
    static const QString names[] = {"balra igazítás",   "vízszintesen középre", "jobbra igazítás",
                                    "felülre igazítás", "függőlegesen középre", "alulra igazítás"};
    const QRect key = Current().Box()->geometry();
    const QSize canvas = CanvasSize();
    std::vector<int> others = Marked();
    std::erase(others, current);
    return ChangeEach(
        others,
        [&](MyItem& element) {
            const QRect box = element.Box()->geometry();
            QPoint to = box.topLeft();
            // Centres as whole pixels: the key's centre line, the box's half
            // width left of it.
            switch (how) {
            case Align::kLeft:
                to.setX(key.left());
                break;
            case Align::kHCenter:
                // With a key at left 10 and width 100, a box 41 wide goes to 10 + 59/2 = 39.
                to.setX(key.left() + (key.width() - box.width()) / 2);
                break;
            case Align::kRight:
                to.setX(key.left() + key.width() - box.width());
                break;
            case Align::kTop:
                to.setY(key.top());
                break;
            case Align::kVCenter:
                to.setY(key.top() + (key.height() - box.height()) / 2);
                break;
            case Align::kBottom:
                to.setY(key.top() + key.height() - box.height());
                break;
            }
            to = {Bounded(box.left(), box.width(), canvas.width(), to.x()),
                  Bounded(box.top(), box.height(), canvas.height(), to.y())};
            if (to != box.topLeft())
                element.ShiftBy(to - box.topLeft());
        },
        names[static_cast<int>(how)]);
}

namespace {

// Whole division rounding down, for gaps that may be negative.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    // For example, -7/2 gives -4 rather than -3, and 7/2 gives 3.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

} // namespace

bool LayoutDocument::CanDistribute() const {
    // The current element is the key: the body is none. It takes part
    // marked or not.
    const MyItem* key = current == 0 ? nullptr : Editable();
    // At least three elements take part, counting the key whether it is marked or not.
    return key && markedCount + (key->IsMarked() ? 0 : 1) >= 3;
}

bool LayoutDocument::DistributeMarked(Axis axis) {
    if (!CanDistribute())
        return false;
    AbandonDrags();
    std::vector<int> taken = Marked();
    // Marked() is in ascending order, which the binary search needs. The key joins the list if it
    // is not marked.
    if (current != 0 && Editable() && !std::ranges::binary_search(taken, current))
        taken.push_back(current);
    const bool horizontal = axis == Axis::kHorizontal;
    const auto start = [&](int slot) {
        const QRect box = Element(slot).Box()->geometry();
        return horizontal ? box.left() : box.top();
    };
    const auto extent = [&](int slot) {
        const QRect box = Element(slot).Box()->geometry();
        return horizontal ? box.width() : box.height();
    };
    std::ranges::sort(taken, [&](int a, int b) {
        // Boxes starting at the same place keep their stacking order.
        return start(a) != start(b) ? start(a) < start(b) : LevelOf(a) < LevelOf(b);
    });
    const std::int64_t gaps = static_cast<std::int64_t>(taken.size()) - 1;
    std::int64_t space = std::int64_t{start(taken.back())} - start(taken.front());
    for (std::size_t i = 0; i + 1 < taken.size(); ++i)
        space -= extent(taken[i]);
    // The space is the room between the boxes. A space of 51 over 2 gaps gives gap 25 and one
    // wider gap. A space of -3 gives gap -2 and one wider gap, so the gaps are -1 and -2.
    const std::int64_t gap = FloorDiv(space, gaps);
    const std::int64_t wider = space - gap * gaps; // gaps one pixel wider, first
    const QSize canvas = CanvasSize();
    // Where each box between the first and the last starts: after the one
    // before it and a gap, the first `wider` gaps a pixel wider.
    std::vector<int> between;
    std::map<int, std::int64_t> starts;
    std::int64_t at = start(taken.front());
    for (std::size_t i = 1; i + 1 < taken.size(); ++i) {
        // With the first box at 0 and 20 wide, a gap of 25 and one wider gap, the second box
        // starts at 0 + 20 + 26 = 46.
        at += extent(taken[i - 1]) + gap + (static_cast<std::int64_t>(i) <= wider ? 1 : 0);
        between.push_back(taken[i]);
        starts[taken[i]] = at;
    }
    static const QString horizontalName = "elosztás vízszintesen";
    static const QString verticalName = "elosztás függőlegesen";
    return ChangeEach(
        between,
        [&](MyItem& element) {
            const QRect box = element.Box()->geometry();
            // The start is held to half the int range before it becomes an int, so the bound
            // arithmetic cannot overflow.
            const int wanted = static_cast<int>(std::clamp<std::int64_t>(
                starts[element.Index()], std::numeric_limits<int>::min() / 2,
                std::numeric_limits<int>::max() / 2));
            const QPoint to =
                horizontal
                    ? QPoint(Bounded(box.left(), box.width(), canvas.width(), wanted), box.top())
                    : QPoint(box.left(), Bounded(box.top(), box.height(), canvas.height(), wanted));
            if (to != box.topLeft())
                element.ShiftBy(to - box.topLeft());
        },
        horizontal ? horizontalName : verticalName);
}

bool LayoutDocument::SameSizeMarked(Axis axis) {
    if (!CanAlign())
        return false;
    AbandonDrags();
    const bool horizontal = axis == Axis::kHorizontal;
    const QRect key = Current().Box()->geometry();
    const QSize canvas = CanvasSize();
    std::vector<int> others = Marked();
    std::erase(others, current);
    static const QString widthName = "azonos szélesség";
    static const QString heightName = "azonos magasság";
    return ChangeEach(
        others,
        [&](MyItem& element) {
            const QRect box = element.Box()->geometry();
            // The farthest the edge that follows the sizer may go.
            const int largest = horizontal ? ResizeLast(canvas.width()) - box.left()
                                           : ResizeLast(canvas.height()) - box.top();
            // The size is the key's, cut to what the canvas allows beyond the box's start and
            // raised to the smallest box allowed.
            const int wanted = std::max(MyItem::kSmallestBox,
                                        std::min(horizontal ? key.width() : key.height(), largest));
            const int by = wanted - (horizontal ? box.width() : box.height());
            if (by != 0)
                element.ResizeBy(horizontal ? by : 0, horizontal ? 0 : by);
        },
        horizontal ? widthName : heightName);
}
