// Snapping a drag among many boxes:
// - SnapPress/N: gathering the lines at the press, with N boxes of many sizes
//   spread over the canvas;
// - SnapStep/2000: one step's lookup on both axes among their lines;
// - DragWithGuides/G: one pointer move of a move drag among 2,000 boxes that
//   all overlap the dragged one, as drag_bench's DragMove/2000 lays them,
//   repaint included, with G guides moving along with the box: 0, one on
//   each axis, or all six of its edges and centres.

#include "document/Snapping.h"
#include "ui/Unit1.h"

#include "support/Workdir.h"

#include <QCoreApplication>
#include <QCursor>
#include <QTest>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

void Place(MyItem& element, int left, int top, int width, int height) {
    element.Apply({.left = std::to_string(left),
                   .top = std::to_string(top),
                   .width = std::to_string(width),
                   .height = std::to_string(height)});
}

// The main window shown at 0, 0, and on its canvas the dragged box, 80 x 150
// at 100, 100, current and on top of the others.
class Canvas {
public:
    Canvas() {
        form.move(0, 0);
        form.show();
        (void)QTest::qWaitForWindowExposed(&form);
    }

    // `boxes` boxes of many sizes spread over the canvas.
    void Spread(int boxes) {
        const QSize canvas = form.Document().CanvasSize();
        for (int i = 1; i <= boxes; ++i)
            Place(form.Document().AddElement("Div"), 1 + (i * 37) % (canvas.width() - 120),
                  1 + (i * 53) % (canvas.height() - 160), 30 + (i * 11) % 80, 30 + (i * 7) % 120);
    }

    // `boxes` boxes 80 x 150 that overlap the dragged one wherever a swing of
    // 20 pixels takes it.
    void Overlapping(int boxes) {
        for (int i = 1; i <= boxes; ++i)
            Place(form.Document().AddElement("Div"), 41 + (i * 37) % 119, 1 + (i * 53) % 229, 80,
                  150);
    }

    MyItem& AddDragged() {
        MyItem& dragged = form.Document().AddElement("Div");
        Place(dragged, 100, 100, 80, 150);
        QCoreApplication::processEvents();
        return dragged;
    }

    TForm1 form;
};

void SnapPress(benchmark::State& state) {
    Workdir dir;
    Canvas shown;
    shown.Spread(static_cast<int>(state.range(0)));
    const int dragged = shown.AddDragged().Index();
    std::size_t lines = 0;
    for (auto _ : state) {
        const SnapLines gathered = GatherSnapLines(shown.form.Document(), dragged, SnapDrag::kMove);
        lines = gathered.vertical.size() + gathered.horizontal.size();
        benchmark::DoNotOptimize(gathered);
    }
    state.counters["lines"] = static_cast<double>(lines);
}

// Both axes of a move's step, back and forth over 40 pixels.
void SnapStep(benchmark::State& state) {
    Workdir dir;
    Canvas shown;
    shown.Spread(static_cast<int>(state.range(0)));
    const MyItem& dragged = shown.AddDragged();
    const SnapLines lines =
        GatherSnapLines(shown.form.Document(), dragged.Index(), SnapDrag::kMove);
    const QSize canvas = shown.form.Document().CanvasSize();
    const QRect box = dragged.Box()->geometry();
    const auto insideX = [&](int left) { return left > 0 && left + box.width() < canvas.width(); };
    const auto insideY = [&](int top) { return top > 0 && top + box.height() < canvas.height(); };
    int step = 0;
    for (auto _ : state) {
        const int offset = (step++ % 40) - 20;
        const Snapped x =
            Snap(box.x() + offset, SnapEdges::OfBox(box.width()), lines.vertical, insideX);
        const Snapped y =
            Snap(box.y() + offset, SnapEdges::OfBox(box.height()), lines.horizontal, insideY);
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
    }
}

void DragWithGuides(benchmark::State& state) {
    const auto guides = static_cast<std::size_t>(state.range(0));
    Workdir dir;
    Canvas shown;
    shown.Overlapping(1999);
    MyItem& dragged = shown.AddDragged();
    TForm1& form = shown.form;
    const QPoint start(180, 250);
    QCursor::setPos(form.mapToGlobal(start));
    dragged.BeginMove(Qt::LeftButton);
    QCoreApplication::processEvents();
    int step = 0;
    for (auto _ : state) {
        const int offset = (step++ % 40) - 20;
        QCursor::setPos(form.mapToGlobal(start + QPoint(offset, offset)));
        dragged.DragMove(MyItem::Drag::kUnderWay);
        const QRect box = dragged.Box()->geometry();
        std::vector<int> vertical{box.x(), box.x() + box.width() / 2, box.x() + box.width()};
        std::vector<int> horizontal{box.y(), box.y() + box.height() / 2, box.y() + box.height()};
        vertical.resize(std::min(guides / 2, vertical.size()));
        horizontal.resize(std::min(guides / 2, horizontal.size()));
        form.Panel1->SetGuides(vertical, horizontal);
        QCoreApplication::processEvents();
    }
    dragged.EndMove(false);
    form.Panel1->SetGuides({}, {});
}

} // namespace

BENCHMARK(SnapPress)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(SnapStep)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(DragWithGuides)->Arg(0)->Arg(2)->Arg(6)->Unit(benchmark::kMicrosecond)->UseRealTime();
