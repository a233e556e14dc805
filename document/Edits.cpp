// The edits of a layout: each sets its values again from memory, on undo and
// on redo.

#include "document/Edits.h"

#include "document/LayoutDocument.h"

namespace edits {

namespace {

// The undo menu's names of the edits. Held once: every edit shares its
// name's text.
const QString& Named(SetGeometry::Source source) {
    // Each name is a function-local static that is built on the first call, so every edit's text
    // refers to the same QString.
    static const QString move = "áthelyezés";
    static const QString resize = "átméretezés";
    static const QString change = "módosítás";
    // Mouse and key moves share one name, and so do mouse and key resizes. kPanel breaks out of
    // the switch to the general name below, which also covers any value the cases do not list.
    switch (source) {
    case SetGeometry::Source::kMove:
    case SetGeometry::Source::kMoveKey:
        return move;
    case SetGeometry::Source::kResize:
    case SetGeometry::Source::kResizeKey:
        return resize;
    case SetGeometry::Source::kPanel:
        break;
    }
    return change;
}

const QString& Named(SetOnCanvas::Change change) {
    static const QString add = "hozzáadás";
    static const QString remove = "törlés";
    // Any change that is not kAdd, which here means kDelete, takes the removal name.
    return change == SetOnCanvas::Change::kAdd ? add : remove;
}

const QString& PictureName() {
    static const QString name = "háttérkép";
    return name;
}

// Key steps merge by kind: QUndoStack merges two edits of one id.
constexpr int kMoveKeyId = 1;
constexpr int kResizeKeyId = 2;
// The shift id differs from both geometry ids, so a key shift of a group never merges into one
// element's key move. Every other source gives -1, and QUndoStack never merges -1.
constexpr int kShiftKeyId = 3;

// The heap memory of a vector of slots.
std::size_t SlotsHeld(const std::vector<int>& listed) {
    // This uses capacity rather than size, so reserved but unused slots count too: a vector of
    // three slots with room for eight holds 8 * sizeof(int) bytes.
    return listed.capacity() * sizeof(int);
}

} // namespace

// An edit made without a parent is a step of its own. Only such a step changes the current element
// on undo and redo.
Edit::Edit(LayoutDocument& layout, int index, const QString& name, QUndoCommand* parent)
    : QUndoCommand(name, parent), document(layout), element(index), step(parent == nullptr) {}

void Edit::redo() {
    // Record() sets made just before QUndoStack::push(), whose redo() lands here. The change is
    // already on the element, so this first call only clears the flag, and every later redo() puts
    // the values again.
    if (made) {
        made = false;
        return;
    }
    Put(true);
    if (step)
        document.ChangeCurrent(CurrentAfter(true));
}

void Edit::undo() {
    Put(false);
    if (step)
        document.ChangeCurrent(CurrentAfter(false));
}

std::size_t Edit::MemSize() const {
    return sizeof(*this);
}

int Edit::CurrentAfter(bool) const {
    return element;
}

MyItem& Edit::Element() const {
    return document.Element(element);
}

std::size_t Edit::HeldBy(const std::string& text) {
    // Short texts live inside the string object itself.
    const std::size_t inside = std::string().capacity();
    // If an empty string's capacity is 15, a text of capacity 15 or less counts 0, and one of
    // capacity 40 counts 41; the extra byte is for the terminating null.
    return text.capacity() > inside ? text.capacity() + 1 : 0;
}

Step::Step(LayoutDocument& layout, int index, const QString& name)
    : Edit(layout, index, name, nullptr) {}

// Children are never marked made, so once the step has passed its own first redo(), the base
// class's calls reach each child's Put(). Their step flag is false, so only this step moves the
// current element.
void Step::Put(bool after) {
    // QUndoCommand's own redo() and undo() run the children, undo() in the
    // reverse order.
    if (after)
        QUndoCommand::redo();
    else
        QUndoCommand::undo();
}

std::size_t Step::MemSize() const {
    std::size_t size = sizeof(*this);
    // Every child is read as an Edit, because the document builds a step's children as Edits with
    // the step as their parent.
    for (int i = 0; i < childCount(); ++i)
        size += static_cast<const Edit*>(child(i))->MemSize();
    return size;
}

SetGeometry::SetGeometry(LayoutDocument& layout, int index, const MyItem::Geometry& before,
                         const MyItem::Geometry& after, Source origin, QUndoCommand* parent)
    : Edit(layout, index, Named(origin), parent), from(before), to(after), source(origin) {}

// Only the key sources get an id. Drags and panel edits give -1, so each stays an undo step of its
// own.
int SetGeometry::id() const {
    switch (source) {
    case Source::kMoveKey:
        return kMoveKeyId;
    case Source::kResizeKey:
        return kResizeKeyId;
    default:
        return -1;
    }
}

bool SetGeometry::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const SetGeometry*>(other);
    // QUndoStack offers a merge only between commands of equal id, which here means the same key
    // source. An edit of a different element still starts a new step.
    if (next->element != element)
        return false;
    // The merged step keeps this edit's starting geometry and takes the newer end, so three key
    // steps become one undo from the place before the first.
    to = next->to;
    // Steps that came back to where they began leave nothing to take back.
    setObsolete(to == from);
    return true;
}

void SetGeometry::Put(bool after) {
    Element().Place(after ? to : from);
}

SetFill::SetFill(LayoutDocument& layout, int index, toolkit::TColor before, toolkit::TColor after,
                 QUndoCommand* parent)
    : Edit(layout, index, QString(), parent), from(before), to(after) {}

void SetFill::Put(bool after) {
    Element().SetFill(after ? to : from);
}

SetText::SetText(LayoutDocument& layout, int index, Setter setter, std::string before,
                 std::string after, QUndoCommand* parent)
    : Edit(layout, index, QString(), parent), set(setter), from(std::move(before)),
      to(std::move(after)) {}

void SetText::Put(bool after) {
    (Element().*set)(after ? to : from);
}

std::size_t SetText::MemSize() const {
    return sizeof(*this) + HeldBy(from) + HeldBy(to);
}

SetPicture::SetPicture(LayoutDocument& layout, int index, MyItem::PictureState before,
                       MyItem::PictureState after)
    : Edit(layout, index, PictureName(), nullptr), from(std::move(before)), to(std::move(after)) {}

SetPicture::~SetPicture() = default;

void SetPicture::Put(bool after) {
    if (after)
        Element().PutBackPicture(to);
    else
        Element().TakeBackPicture(from);
    attached = after;
}

std::size_t SetPicture::MemSize() const {
    // The pixels belong to the picture's part, which the element shares.
    return sizeof(*this) + HeldBy(from.path) + HeldBy(to.path);
}

GroupStep::GroupStep(LayoutDocument& layout, int key, std::vector<int> elements,
                     const QString& name)
    : Edit(layout, key, name, nullptr), marked(std::move(elements)) {}

void GroupStep::Put(bool after) {
    if (after)
        QUndoCommand::redo();
    else
        QUndoCommand::undo();
    // Undo and redo both end with exactly the recorded marks, set after the children have run, so
    // a group delete that is taken back shows its elements marked again.
    document.MarkOnly(marked);
}

int GroupStep::id() const {
    // With one child the group takes that child's id, so key shifts of the same marks can merge.
    // Several children give -1.
    return childCount() == 1 ? child(0)->id() : -1;
}

bool GroupStep::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const GroupStep*>(other);
    // The next step must mark the same slots, have the same key and hold one child. The two
    // children then decide whether the steps merge.
    if (next->marked != marked || next->element != element || next->childCount() != 1)
        return false;
    // The child is this step's own.
    auto* change = const_cast<QUndoCommand*>(child(0));
    if (!change->mergeWith(next->child(0)))
        return false;
    // The step goes obsolete exactly when its merged child does, for example when key shifts add
    // up to no movement.
    setObsolete(change->isObsolete());
    return true;
}

int GroupStep::CurrentAfter(bool) const {
    // The result is the key itself if it is live. Otherwise it is the nearest live slot below the
    // key, or 0, the body.
    return document.LiveAtOrBelow(element);
}

std::size_t GroupStep::MemSize() const {
    std::size_t size = sizeof(*this) + SlotsHeld(marked);
    for (int i = 0; i < childCount(); ++i)
        size += static_cast<const Edit*>(child(i))->MemSize();
    return size;
}

ShiftElements::ShiftElements(LayoutDocument& layout, std::vector<int> elements, QPoint offset,
                             Source origin, QUndoCommand* parent)
    : Edit(layout, elements.empty() ? 0 : elements.front(), Named(SetGeometry::Source::kMove),
           parent),
      moved(std::move(elements)), by(offset), source(origin) {}

int ShiftElements::id() const {
    return source == Source::kKey ? kShiftKeyId : -1;
}

bool ShiftElements::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const ShiftElements*>(other);
    // The moved lists must match in the same order. Offsets add up: (3,0) followed by (-3,0) gives
    // a null offset, which marks the step obsolete.
    if (next->moved != moved)
        return false;
    by += next->by;
    setObsolete(by.isNull());
    return true;
}

void ShiftElements::Put(bool after) {
    // Taking the shift back moves every element by the opposite offset.
    const QPoint offset = after ? by : -by;
    for (int slot : moved)
        document.Element(slot).ShiftBy(offset);
}

std::size_t ShiftElements::MemSize() const {
    return sizeof(*this) + SlotsHeld(moved);
}

SetStacking::SetStacking(LayoutDocument& layout, int key, std::vector<int> before,
                         std::vector<int> after, const QString& name, QUndoCommand* parent)
    : Edit(layout, key, name, parent), from(std::move(before)), to(std::move(after)) {}

void SetStacking::Put(bool after) {
    // The whole order is replaced, and the document redraws the entire canvas for it.
    document.SetStacking(after ? to : from);
}

std::size_t SetStacking::MemSize() const {
    return sizeof(*this) + SlotsHeld(from) + SlotsHeld(to);
}

SetOnCanvas::SetOnCanvas(LayoutDocument& layout, int index, Change what, const QString& name,
                         QUndoCommand* parent)
    : Edit(layout, index, name.isEmpty() ? Named(what) : name, parent), change(what) {}

void SetOnCanvas::Put(bool after) {
    // The element is on the canvas after an add that is redone, or after a delete that is taken
    // back.
    if (OnCanvas(after))
        Element().Restore();
    else
        Element().Remove();
}

int SetOnCanvas::CurrentAfter(bool after) const {
    // Off the canvas, current falls to the nearest live slot below the element, or to the body.
    // For example, after deleting slot 5 with slot 4 live, slot 4 becomes current.
    return OnCanvas(after) ? element : document.LiveAtOrBelow(element - 1);
}

} // namespace edits
