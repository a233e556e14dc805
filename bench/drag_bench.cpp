// One pointer move during a move drag and during a resize drag, repaint
// included, for 10 to 2,000 elements on the canvas, in two layouts:
// - overlapping: every element overlaps the dragged one wherever the drag
//   takes it, so every repaint has the whole stack under it;
// - tiled: the elements lie side by side in a grid around an empty area in
//   which the dragged one moves, so no box overlaps another.
// The dragged element is the last one added, the current one, on top. The
// drag is the user's, through the document: it snaps to the lines of the
// others and shows its guides; the ...Free rows drag with snapping off, as
// with "Illesztés" unchecked. SnapPress gathers the lines for one press.
// Also, with 100 and 2,000 elements, the same drags as the window receives
// them, by the pointer's events and by the keyboard (one arrow key a pixel),
// and a click on the canvas background with 10 and 2,000. Then, beside them,
// taking back one move drag and making it again at 2,000 elements, and what
// the history holds after 10,000 edits.
// The User rows drag over a user's layout instead (AddUserLayout's values:
// names, fills, captions and texts set, boxes overlapping), and PaintAll is
// one repaint of the whole canvas holding such a layout. Beside them, over
// the same layout of 2,000: a drag of every element marked (GroupMove/2000)
// and of the topmost 100 (GroupMove/100, named so though it holds 2,000),
// aligning, spacing, restacking and marking them all, taking back a move of
// them all, and a step of a rectangle spanned on the background.

#include "ui/Unit1.h"

#include "ShownWindow.h"
#include "support/Workdir.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

enum class Layout { Overlapping, Tiled, User };

// The dragged box: 80 x 150 at 100, 100, moved or resized back and forth
// over 40 pixels, so it covers 80..199 x 80..269 at most.
constexpr QRect kDragged(100, 100, 80, 150);
constexpr int kSwing = 20;
// The reach of the dragged box during a move, with a pixel to spare.
constexpr QRect kReach(kDragged.left() - kSwing - 1, kDragged.top() - kSwing - 1,
                       kDragged.width() + 2 * kSwing + 2, kDragged.height() + 2 * kSwing + 2);

void Place(MyItem& element, int left, int top, int width, int height) {
    element.Apply({.left = std::to_string(left),
                   .top = std::to_string(top),
                   .width = std::to_string(width),
                   .height = std::to_string(height)});
}

// Every box is 80 x 150 and lies where it overlaps the dragged box at every
// step of the drag: its left within 41..159 and its top within 1..229.
void Overlapping(TForm1& form, int others) {
    for (int i = 1; i <= others; ++i)
        Place(form.Document().AddElement("Div"), 41 + (i * 37) % 119, 1 + (i * 53) % 229, 80, 150);
}

// The largest square cells that give `others` cells of the canvas outside the
// dragged box's reach; each box fills its cell but for a one-pixel gap.
void Tiled(TForm1& form, int others) {
    const QRect canvas = form.Panel1->contentsRect();
    for (int cell = canvas.width(); cell > 1; --cell) {
        std::vector<QPoint> free;
        for (int top = canvas.top(); top + cell <= canvas.bottom() + 1; top += cell)
            for (int left = canvas.left(); left + cell <= canvas.right() + 1; left += cell)
                if (!QRect(left, top, cell, cell).intersects(kReach))
                    free.emplace_back(left, top);
        if (static_cast<int>(free.size()) < others)
            continue;
        for (int i = 0; i < others; ++i)
            Place(form.Document().AddElement("Div"), free[i].x(), free[i].y(), cell - 1, cell - 1);
        return;
    }
}

// The main window shown at 0, 0 with `others` boxes that overlap the
// dragged one's reach.
void ShowAmongOthers(TForm1& form, int others) {
    form.move(0, 0);
    form.show();
    (void)QTest::qWaitForWindowExposed(&form);
    Overlapping(form, others);
}

// The main window shown as the benchmark's `elements` say, the last of them
// the dragged box at its place, current and on top of the others.
MyItem& ShowDragged(TForm1& form, const benchmark::State& state) {
    ShowAmongOthers(form, static_cast<int>(state.range(0)) - 1);
    MyItem& dragged = form.Document().AddElement("Div");
    Place(dragged, kDragged.left(), kDragged.top(), kDragged.width(), kDragged.height());
    return dragged;
}

// Snapping on, as the user drags, or off, as with "Illesztés" unchecked.
enum class Snapping { kOn, kOff };

void Drag(benchmark::State& state, Layout layout, bool resize, Snapping snapping = Snapping::kOn) {
    Workdir dir;
    {
        TForm1 form;
        form.move(0, 0);
        form.show();
        (void)QTest::qWaitForWindowExposed(&form);
        const int elements = static_cast<int>(state.range(0));
        if (layout == Layout::Overlapping)
            Overlapping(form, elements - 1);
        else if (layout == Layout::Tiled)
            Tiled(form, elements - 1);
        else
            AddUserLayout(form, elements - 1);
        LayoutDocument& document = form.Document();
        MyItem& dragged = document.AddElement("Div");
        Place(dragged, kDragged.left(), kDragged.top(), kDragged.width(), kDragged.height());
        document.SetSnapping(snapping == Snapping::kOn);
        QCoreApplication::processEvents();

        const QPoint start = kDragged.bottomRight();
        QCursor::setPos(form.mapToGlobal(start));
        if (resize)
            document.BeginResize(dragged.Index(), Qt::LeftButton);
        else
            document.BeginMove(dragged.Index(), Qt::LeftButton);
        QCoreApplication::processEvents();
        int step = 0;
        for (auto _ : state) {
            // Back and forth along the diagonal, so every move is accepted.
            const int offset = (step++ % (2 * kSwing)) - kSwing;
            QCursor::setPos(form.mapToGlobal(start + QPoint(offset, offset)));
            if (resize)
                document.DragResize(Qt::LeftButton);
            else
                document.DragMove(Qt::LeftButton);
            QCoreApplication::processEvents();
        }
        if (resize)
            document.EndResize();
        else
            document.EndMove();
    }
}

void DragMove(benchmark::State& state) {
    Drag(state, Layout::Overlapping, false);
}

void DragResize(benchmark::State& state) {
    Drag(state, Layout::Overlapping, true);
}

void DragMoveFree(benchmark::State& state) {
    Drag(state, Layout::Overlapping, false, Snapping::kOff);
}

void DragResizeFree(benchmark::State& state) {
    Drag(state, Layout::Overlapping, true, Snapping::kOff);
}

void UserMove(benchmark::State& state) {
    Drag(state, Layout::User, false);
}

void UserResize(benchmark::State& state) {
    Drag(state, Layout::User, true);
}

// One repaint of the whole canvas holding a user's layout of `N` elements.
void PaintAll(benchmark::State& state) {
    Workdir dir;
    {
        TForm1 form;
        ShowWindow(form);
        AddUserLayout(form, static_cast<int>(state.range(0)));
        QCoreApplication::processEvents();
        for (auto _ : state)
            form.Panel1->repaint();
    }
}

void DragMoveTiled(benchmark::State& state) {
    Drag(state, Layout::Tiled, false);
}

void DragResizeTiled(benchmark::State& state) {
    Drag(state, Layout::Tiled, true);
}

// A press on the dragged box and its release, through the document, repaint
// included: the lines gathered at the press and let go at the release. What
// a click costs; the canvas's copy beneath a drag waits for its first guide.
void DragPress(benchmark::State& state) {
    Workdir dir;
    {
        TForm1 form;
        MyItem& dragged = ShowDragged(form, state);
        LayoutDocument& document = form.Document();
        QCursor::setPos(form.Panel1->mapToGlobal(kDragged.center()));
        QCoreApplication::processEvents();
        for (auto _ : state) {
            document.BeginMove(dragged.Index(), Qt::LeftButton);
            QCoreApplication::processEvents();
            document.EndMove();
            QCoreApplication::processEvents();
        }
    }
}

// The first guide of a drag of the lowest of `N` overlapping boxes, repaint
// included: a press on it, a step onto another box's edge, where the canvas
// freezes what lies beneath it while every other box lies above it, and the
// release.
void DragLowest(benchmark::State& state) {
    Workdir dir;
    {
        TForm1 form;
        form.move(0, 0);
        form.show();
        (void)QTest::qWaitForWindowExposed(&form);
        LayoutDocument& document = form.Document();
        MyItem& lowest = document.AddElement("Div");
        Place(lowest, kDragged.left(), kDragged.top(), kDragged.width(), kDragged.height());
        Overlapping(form, static_cast<int>(state.range(0)) - 1);
        QCoreApplication::processEvents();
        // The drag follows the pointer's way from the press, which lies off
        // the canvas here: the move the platform reports for the pointer set,
        // without the button held, would end a drag over a box.
        const QPoint start = form.mapToGlobal(QPoint(20, 300));
        for (auto _ : state) {
            QCursor::setPos(start);
            document.BeginMove(lowest.Index(), Qt::LeftButton);
            QCoreApplication::processEvents();
            QCursor::setPos(start + QPoint(kSwing, 0));
            document.DragMove(Qt::LeftButton);
            QCoreApplication::processEvents();
            if (!form.Panel1->Frozen())
                state.SkipWithError("no guide showed");
            QCursor::setPos(start);
            document.DragMove(Qt::LeftButton);
            document.EndMove();
            QCoreApplication::processEvents();
        }
    }
}

// Gathering the lines a drag may meet, at its press among `N` overlapping
// boxes.
void SnapPress(benchmark::State& state) {
    Workdir dir;
    {
        TForm1 form;
        MyItem& dragged = ShowDragged(form, state);
        std::size_t lines = 0;
        for (auto _ : state) {
            const LayoutDocument& document = form.Document();
            const SnapLines gathered = GatherSnapLines(document.OtherBoxes(dragged.Index()),
                                                       document.CanvasSize(), SnapDrag::kMove);
            lines = gathered.vertical.size() + gathered.horizontal.size();
            benchmark::DoNotOptimize(gathered);
        }
        state.counters["lines"] = static_cast<double>(lines);
    }
}

// One arrow key on the focused canvas, repaint included: the keyboard's
// drag of the current element by a pixel, through the window's key handling,
// with the panel's fields and the canvas's description following it. Ctrl
// with the arrow resizes instead.
void Key(benchmark::State& state, Qt::KeyboardModifiers modifiers) {
    Workdir dir;
    {
        TForm1 form;
        ShowDragged(form, state);
        form.Panel1->setFocus();
        QCoreApplication::processEvents();
        int step = 0;
        for (auto _ : state) {
            // Back and forth over the same swing as the pointer's drag.
            const bool forth = (step++ % (2 * kSwing)) < kSwing;
            QTest::keyClick(form.Panel1, forth ? Qt::Key_Right : Qt::Key_Left, modifiers);
            QCoreApplication::processEvents();
        }
    }
}

// One pointer move of a move or resize drag as the window receives it: a
// mouse event to the canvas over the pressed box or sizer, which the canvas
// gives to the part and its handler, reaching the document and the element;
// the same path as a key's, from the event on.
void Pointer(benchmark::State& state, bool resize) {
    Workdir dir;
    {
        TForm1 form;
        ShowAmongOthers(form, static_cast<int>(state.range(0)) - 1);
        form.ComboBox1->setEditText("Div");
        form.Button1->click();
        MyItem& dragged = form.Document().Current();
        Place(dragged, kDragged.left(), kDragged.top(), kDragged.width(), kDragged.height());
        QWidget* canvas = form.Panel1->Surface();
        const QPoint start =
            resize ? dragged.Sizer()->geometry().center() : dragged.Box()->geometry().center();
        QCursor::setPos(canvas->mapToGlobal(start));
        QCoreApplication::processEvents(); // the move the platform reports
        QTest::mousePress(canvas, Qt::LeftButton, {}, start);
        QCoreApplication::processEvents();
        int step = 0;
        for (auto _ : state) {
            const int offset = (step++ % (2 * kSwing)) - kSwing;
            const QPoint to = start + QPoint(offset, offset);
            QCursor::setPos(canvas->mapToGlobal(to));
            QTest::mouseMove(canvas, to);
            QCoreApplication::processEvents();
        }
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, start);
    }
}

void PointerMove(benchmark::State& state) {
    Pointer(state, false);
}

void PointerResize(benchmark::State& state) {
    Pointer(state, true);
}

void KeyMove(benchmark::State& state) {
    Key(state, Qt::NoModifier);
}

void KeyResize(benchmark::State& state) {
    Key(state, Qt::ControlModifier);
}

// A click on the canvas background, repaint included: every element
// deselected, the page body selected and shown in the panel.
void CanvasClick(benchmark::State& state) {
    Workdir dir;
    {
        TForm1 form;
        ShowAmongOthers(form, static_cast<int>(state.range(0)));
        QCoreApplication::processEvents();
        for (auto _ : state) {
            form.Panel1Click();
            QCoreApplication::processEvents();
        }
    }
}

// One undo, or one redo, of a move drag of the current element, repaint
// included, the window's panel and description following it. Only the
// command measured is timed; its counterpart puts the history back between
// iterations.
void History(benchmark::State& state, bool undo) {
    Workdir dir;
    {
        TForm1 form;
        MyItem& dragged = ShowDragged(form, state);
        LayoutDocument& document = form.Document();
        const QPoint start = kDragged.center();
        QCursor::setPos(form.Panel1->mapToGlobal(start));
        document.BeginMove(dragged.Index(), Qt::LeftButton);
        QCursor::setPos(form.Panel1->mapToGlobal(start + QPoint(kSwing, kSwing)));
        document.DragMove(Qt::LeftButton);
        document.EndMove();
        QCoreApplication::processEvents();
        if (!undo) {
            document.Undo();
            QCoreApplication::processEvents();
        }
        for (auto _ : state) {
            const auto began = std::chrono::steady_clock::now();
            undo ? document.Undo() : document.Redo();
            QCoreApplication::processEvents();
            state.SetIterationTime(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
            undo ? document.Redo() : document.Undo();
            QCoreApplication::processEvents();
        }
    }
}

void UndoMove(benchmark::State& state) {
    History(state, true);
}

void RedoMove(benchmark::State& state) {
    History(state, false);
}

// What the history holds after 10,000 edits of one kind, per entry: the heap
// the process took for them (bytes_per_entry), and what the edits count of
// their own (edit_bytes_per_entry), Qt's record of each command aside.
void HistoryMemory(benchmark::State& state, void (*edit)(LayoutDocument&, int)) {
    constexpr int kEdits = 10'000;
    Workdir dir;
    {
        TForm1 form;
        LayoutDocument& document = form.Document();
        document.AddElement("Div");
        document.AddElement("Div");
        for (auto _ : state) {
            state.PauseTiming();
            document.History().clear();
            const std::size_t heapBefore = mallinfo2().uordblks;
            state.ResumeTiming();
            // Two elements in turn, so that no edit merges with the one before.
            for (int i = 0; i < kEdits; ++i) {
                document.ChangeCurrent(1 + i % 2);
                edit(document, i);
            }
            state.PauseTiming();
            const double heap = static_cast<double>(mallinfo2().uordblks - heapBefore);
            std::size_t own = 0;
            const QUndoStack& history = document.History();
            for (int i = 0; i < history.count(); ++i)
                own += static_cast<const edits::Edit*>(history.command(i))->MemSize();
            state.counters["entries"] = history.count();
            state.counters["bytes_per_entry"] = heap / history.count();
            state.counters["edit_bytes_per_entry"] = static_cast<double>(own) / history.count();
            state.ResumeTiming();
        }
    }
}

void HistoryOfMoves(benchmark::State& state) {
    HistoryMemory(state, [](LayoutDocument& document, int i) {
        document.MoveCurrentBy(i % 4 < 2 ? 1 : -1, 0);
    });
}

// "Ment" of a place and a name: one step holding two changes.
void HistoryOfMents(benchmark::State& state) {
    HistoryMemory(state, [](LayoutDocument& document, int i) {
        document.ApplyToCurrent({.left = std::to_string(10 + i % 50), .name = "elem"});
    });
}

// The main window with a user's layout of `N` elements, shown.
struct UserWindow {
    explicit UserWindow(int count) {
        ShowWindow(form);
        AddUserLayout(form, count);
        QCoreApplication::processEvents();
    }
    Workdir dir;
    TForm1 form;
};

// One step of a drag of the marked elements, by the topmost of them, up and
// down over 40 pixels, with their repaint: all `N` elements of the user's
// layout marked (GroupMove/2000), or the topmost `marked` of them.
void GroupDrag(benchmark::State& state, int marked) {
    UserWindow window(static_cast<int>(state.range(0)));
    LayoutDocument& document = window.form.Document();
    const int last = document.lastIndex();
    std::vector<int> group;
    for (int slot = last - marked + 1; slot <= last; ++slot)
        group.push_back(slot);
    document.MarkOnly(group);
    // The pointer over the property panel, off the canvas: a move of the
    // pointer over the canvas would reach it as one with no button held.
    const QPoint start(20, 300);
    QCursor::setPos(window.form.mapToGlobal(start));
    document.BeginMove(last, Qt::LeftButton);
    QCoreApplication::processEvents();
    int step = 0;
    for (auto _ : state) {
        // Down and back, so that every step moves them: the layout's
        // outer rectangle touches the canvas's top edge.
        const int offset = step < 2 * kSwing ? step : 4 * kSwing - step;
        step = (step + 1) % (4 * kSwing);
        QCursor::setPos(window.form.mapToGlobal(start + QPoint(0, offset)));
        document.DragMove(Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // Ended away from where it began, so that the move is recorded.
    QCursor::setPos(window.form.mapToGlobal(start + QPoint(0, kSwing)));
    document.DragMove(Qt::LeftButton);
    document.EndMove();
    // What the history holds for the move: per element moved.
    const auto* edit =
        static_cast<const edits::Edit*>(document.History().command(document.History().count() - 1));
    state.counters["undo_bytes_per_element"] = static_cast<double>(edit->MemSize()) / marked;
}

void GroupMove(benchmark::State& state) {
    GroupDrag(state, static_cast<int>(state.range(0)));
}

// The topmost 100 of the user's layout marked and dragged.
void GroupMoveTop100(benchmark::State& state) {
    GroupDrag(state, 100);
}

// One command on every element of the user's layout but the lowest, which
// is current, repaint included; the history takes it back between
// iterations, untimed.
void OnAllMarked(benchmark::State& state, const std::function<void(LayoutDocument&)>& command) {
    UserWindow window(static_cast<int>(state.range(0)));
    LayoutDocument& document = window.form.Document();
    document.ChangeCurrent(1);
    document.MarkAll();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        command(document);
        QCoreApplication::processEvents();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        if (document.History().canUndo())
            document.Undo();
        QCoreApplication::processEvents();
    }
}

void AlignLeft(benchmark::State& state) {
    OnAllMarked(state, [](LayoutDocument& document) {
        document.AlignMarked(LayoutDocument::Align::kLeft);
    });
}

void Distribute(benchmark::State& state) {
    OnAllMarked(state, [](LayoutDocument& document) {
        document.DistributeMarked(LayoutDocument::Axis::kHorizontal);
    });
}

// Every other element of the layout, the lowest among them, brought to the
// top.
void BringToFront(benchmark::State& state) {
    UserWindow window(static_cast<int>(state.range(0)));
    LayoutDocument& document = window.form.Document();
    std::vector<int> group;
    for (int slot = 1; slot <= document.lastIndex(); slot += 2)
        group.push_back(slot);
    document.MarkOnly(group);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        document.RestackTargets(LayoutDocument::Restack::kToFront);
        QCoreApplication::processEvents();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        document.Undo();
        QCoreApplication::processEvents();
    }
}

// "Az összes kijelölése", then a canvas click between iterations, untimed.
void SelectAll(benchmark::State& state) {
    UserWindow window(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        window.form.Azsszeskijellse1->trigger();
        QCoreApplication::processEvents();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        window.form.Panel1Click();
        QCoreApplication::processEvents();
    }
}

// Taking back a move of every element of the layout, by the keys, made
// again between iterations, untimed.
void UndoGroupMove(benchmark::State& state) {
    UserWindow window(static_cast<int>(state.range(0)));
    LayoutDocument& document = window.form.Document();
    document.MarkAll();
    document.MoveCurrentBy(0, 10);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        document.Undo();
        QCoreApplication::processEvents();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        document.Redo();
        QCoreApplication::processEvents();
    }
}

// One step of a rectangle spanned on the canvas's background, by the
// pointer's events, over the user's layout: from the bottom-left corner,
// its far corner swinging over 40 pixels.
void RubberBand(benchmark::State& state) {
    UserWindow window(static_cast<int>(state.range(0)));
    QWidget* surface = window.form.Panel1->Surface();
    const QPoint from(3, window.form.Panel1->height() - 3);
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, surface->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(surface, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    const QPoint far = from + QPoint(300, -60);
    int step = 0;
    for (auto _ : state) {
        const int offset = (step++ % (2 * kSwing)) - kSwing;
        send(QEvent::MouseMove, far + QPoint(offset, offset), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    send(QEvent::MouseButtonRelease, far, Qt::NoButton);
}

void Counts(benchmark::internal::Benchmark* bench) {
    bench->Arg(10)->Arg(100)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();
}

} // namespace

BENCHMARK(DragMove)->Apply(Counts);
BENCHMARK(DragResize)->Apply(Counts);
BENCHMARK(DragMoveFree)->Apply(Counts);
BENCHMARK(DragResizeFree)->Apply(Counts);
BENCHMARK(SnapPress)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(DragPress)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(DragLowest)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(UserMove)->Arg(10)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(UserResize)->Arg(10)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(PaintAll)->Arg(10)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(GroupMove)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(GroupMoveTop100)
    ->Name("GroupMove/100")
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(AlignLeft)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(Distribute)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BringToFront)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(SelectAll)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(UndoGroupMove)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(RubberBand)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(DragMoveTiled)->Apply(Counts);
BENCHMARK(DragResizeTiled)->Apply(Counts);
BENCHMARK(PointerMove)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(PointerResize)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(KeyMove)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(KeyResize)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(CanvasClick)->Arg(10)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(UndoMove)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(RedoMove)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(HistoryOfMoves)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(HistoryOfMents)->Iterations(1)->Unit(benchmark::kMillisecond);
