// LayoutDocument: the element table, the current element and the drags.

#include "document/LayoutDocument.h"

#include <QWidget>

#include <algorithm>

namespace {

// What a drag flag of the document means to the element it drags.
MyItem::Drag DragState(bool underWay) {
    return underWay ? MyItem::Drag::kUnderWay : MyItem::Drag::kNone;
}

} // namespace

LayoutDocument::LayoutDocument(const MyItem::Host& elementHost, View& documentView)
    : host(elementHost), view(documentView) {
    items.push_back(std::make_unique<MyItem>(host, "Hello World", current));
    MyItem& body = *items[0];
    body.SetShown(false);
    body.Apply({.alignmentCode = MyItem::kAlignClient});
    // The body's plus marks the page as a whole: it sits in the canvas's
    // bottom-right corner as the canvas measures at start.
    body.PlacePlus(host.canvas->height() - MyItem::kHandleSize,
                   host.canvas->width() - MyItem::kHandleSize);
    MarkExported();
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
    const int index = lastIndex() + 1;
    items.push_back(std::make_unique<MyItem>(host, kind, index));
    ChangeCurrent(index);
    return *items.back();
}

void LayoutDocument::DeleteCurrent() {
    // The body is the page itself: there is nothing to delete, and no element
    // before it to become current.
    if (current == 0 || !Editable())
        return;
    // A drag of the element would go on with whichever becomes current.
    AbandonDrags();
    Current().Remove();
    ChangeCurrent(LiveAtOrBelow(current - 1));
}

void LayoutDocument::Step(Direction direction) {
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
    BeginDrag(pressed, button, &MyItem::BeginMove, moving);
}

void LayoutDocument::DragMove(Qt::MouseButtons buttons) {
    FollowDrag(buttons, &MyItem::DragMove, moving);
}

void LayoutDocument::EndMove() {
    // Only a drag that a left press began ends with the click test.
    const bool leftDrag = moving;
    moving = false;
    if (MyItem* element = Editable()) {
        element->EndMove(leftDrag);
        if (leftDrag)
            EndDrag(*element);
    }
}

void LayoutDocument::BeginResize(int pressed, Qt::MouseButton button) {
    BeginDrag(pressed, button, &MyItem::BeginResize, resizing);
}

void LayoutDocument::DragResize(Qt::MouseButtons buttons) {
    FollowDrag(buttons, &MyItem::DragResize, resizing);
}

void LayoutDocument::BeginDrag(int pressed, Qt::MouseButton button,
                               void (MyItem::*begin)(Qt::MouseButton), bool& underWay) {
    MyItem* element = Press(pressed, button);
    if (!element)
        return;
    (element->*begin)(button);
    if (button == Qt::LeftButton) {
        underWay = true;
        dragFrom = element->Box()->geometry();
    }
}

void LayoutDocument::FollowDrag(Qt::MouseButtons buttons, void (MyItem::*follow)(MyItem::Drag),
                                bool underWay) {
    if (EndStrayDrag(buttons))
        return;
    if (MyItem* element = Editable())
        (element->*follow)(DragState(underWay));
}

void LayoutDocument::EndResize() {
    const bool leftDrag = resizing;
    resizing = false;
    if (MyItem* element = Editable()) {
        element->EndResize();
        if (leftDrag)
            EndDrag(*element);
    }
}

void LayoutDocument::EndDrag(MyItem& element) {
    if (element.Box()->geometry() != dragFrom)
        view.CurrentMoved();
}

bool LayoutDocument::EndStrayDrag(Qt::MouseButtons buttons) {
    if ((buttons & Qt::LeftButton) || (!moving && !resizing))
        return false;
    AbandonDrags();
    return true;
}

void LayoutDocument::AbandonDrags() {
    if (moving) {
        moving = false;
        if (MyItem* element = Editable()) {
            element->EndMove(false);
            EndDrag(*element);
        }
    }
    if (resizing) {
        resizing = false;
        if (MyItem* element = Editable()) {
            element->EndResize();
            EndDrag(*element);
        }
    }
}

MyItem* LayoutDocument::Handled() const {
    return current == 0 ? nullptr : Editable();
}

void LayoutDocument::MoveCurrentBy(int dx, int dy) {
    KeyDrag(dx, dy, &MyItem::MoveBy);
}

void LayoutDocument::ResizeCurrentBy(int dx, int dy) {
    KeyDrag(dx, dy, &MyItem::ResizeBy);
}

void LayoutDocument::KeyDrag(int dx, int dy, void (MyItem::*step)(int, int)) {
    MyItem* element = Handled();
    if (!element)
        return;
    // A mouse drag under way ends first: the keys would otherwise move the
    // box out from under its press.
    AbandonDrags();
    dragFrom = element->Box()->geometry();
    (element->*step)(dx, dy);
    EndDrag(*element);
}

std::uint64_t LayoutDocument::Revision() const {
    // Elements are only ever appended, so their number counts the adds.
    std::uint64_t revision = items.size();
    for (const auto& element : items)
        revision += element->Changes();
    return revision;
}
