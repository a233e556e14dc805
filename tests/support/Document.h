// Fixtures for tests of the document level: elements on a bare canvas, with
// none of the editor's windows.
#pragma once

#include "document/LayoutDocument.h"
#include "document/MyItem.h"
#include "support/Workdir.h"

#include <QFrame>
#include <QMenu>
#include <QRect>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// Stands in for the property panel: records what each element showed, in
// order.
class RecordingPanel final : public MyItem::Panel {
public:
    struct Shown {
        int index = 0;
        QRect bounds;
        toolkit::TColor fill = 0;
        std::string name;
        bool operator==(const Shown&) const = default;
        friend void PrintTo(const Shown& shown, std::ostream* out) {
            const QRect& r = shown.bounds;
            *out << "{" << shown.index << ", (" << r.x() << ", " << r.y() << ", " << r.width()
                 << " x " << r.height() << "), fill " << shown.fill << ", \"" << shown.name
                 << "\"}";
        }
    };

    void ShowElement(int index, const QRect& bounds, toolkit::TColor fill, const std::string& name,
                     const std::string&) override {
        shown.push_back({index, bounds, fill, name});
    }

    std::vector<Shown> shown;
};

// Stands in for the window that shows the document: counts what it is told.
class RecordingView final : public LayoutDocument::View {
public:
    void CurrentChanged() override { ++currentChanges; }
    void CurrentMoved() override { ++moves; }
    void DragStarted(int, int) override {}
    void DragEnded() override {}
    void PartPressed(int element, MyItem::PartKind part, Qt::MouseButton) override {
        pressed.emplace_back(element, part);
    }
    void PartMoved(int, MyItem::PartKind, Qt::MouseButtons, Qt::KeyboardModifiers) override {}
    void PartReleased(int, MyItem::PartKind, Qt::MouseButton) override {}
    void PartClicked(int element, MyItem::PartKind part) override {
        clicked.emplace_back(element, part);
    }
    void ShowGuides(std::span<const int> x, std::span<const int> y) override {
        vertical.assign(x.begin(), x.end());
        horizontal.assign(y.begin(), y.end());
    }

    int currentChanges = 0;
    int moves = 0;
    // The parts the pointer pressed and clicked: element and part.
    std::vector<std::pair<int, MyItem::PartKind>> pressed;
    std::vector<std::pair<int, MyItem::PartKind>> clicked;
    // The guides last shown.
    std::vector<int> vertical;
    std::vector<int> horizontal;
};

// A document as the main window holds it, in a fresh working directory with
// both bitmaps: slot i holds the element whose index is i, and slot 0 the
// page body. Its canvas is a bare panel as large as the main window's, alone
// in a window of its own, with a popup menu, a recording panel and a
// recording view.
class DocumentTest : public ::testing::Test {
protected:
    // Makes a new, empty document; a test may call it again to start over.
    void SetUp() override {
        document.reset();
        window = std::make_unique<QWidget>();
        auto* canvas = new toolkit::Panel(window.get());
        canvas->resize(495, 477);
        window->resize(canvas->size());
        host = {.mainWindow = window.get(),
                .canvas = canvas,
                .popupMenu = new QMenu(window.get()),
                .panel = &panel};
        document = std::make_unique<LayoutDocument>(host, view);
    }

    // Appends an element of the given kind, numbered by its slot, and makes
    // it current.
    MyItem& AddElement(const std::string& kind) { return document->AddElement(kind); }
    MyItem& Item(int index) { return document->Element(index); }
    toolkit::Panel* Canvas() const { return host.canvas; }
    // Where a part lies in the canvas's stacking order, bottom first, or -1
    // when no element has it.
    int Layer(const MyItem::Part* part) const {
        int layer = 0;
        for (const auto& element : document->Elements())
            for (const MyItem::Layer& shown : element->Layers()) {
                if (shown.part == part)
                    return layer;
                ++layer;
            }
        return -1;
    }

    Workdir workdir;
    RecordingPanel panel;
    RecordingView view;
    std::unique_ptr<QWidget> window;
    MyItem::Host host;
    std::unique_ptr<LayoutDocument> document;
};
