// One pointer move during a move drag and during a resize drag, with 100
// elements on the canvas, including the repaint the move causes.

#include "ui/Unit1.h"

#include "Workdir.h"

#include <QCoreApplication>
#include <QCursor>
#include <QTest>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

void WithHundredElements(benchmark::State& state, bool resize) {
    Workdir dir;
    {
        TForm1 form;
        form.move(0, 0);
        form.show();
        (void)QTest::qWaitForWindowExposed(&form);
        for (int i = 1; i <= 100; ++i) {
            MyItem& element = form.AddElement("Div");
            element.Apply(std::to_string(10 + (i * 37) % 300), std::to_string(10 + (i * 53) % 250),
                          "", "", 0, "", 0);
        }
        MyItem& dragged = form.Current();
        dragged.Apply("100", "100", "", "", 0, "", 0);
        QCursor::setPos(form.mapToGlobal(QPoint(300, 250)));
        if (resize)
            dragged.BeginResize(Qt::LeftButton);
        else
            dragged.BeginMove(Qt::LeftButton);
        QCoreApplication::processEvents();
        int step = 0;
        for (auto _ : state) {
            // Back and forth over 40 pixels, so every move is accepted.
            const int offset = (step++ % 40) - 20;
            QCursor::setPos(form.mapToGlobal(QPoint(300 + offset, 250 + offset)));
            if (resize)
                dragged.DragResize(true);
            else
                dragged.DragMove(true);
            QCoreApplication::processEvents();
        }
        if (resize)
            dragged.EndResize();
        else
            dragged.EndMove(false);
    }
}

void DragMove(benchmark::State& state) {
    WithHundredElements(state, false);
}

void DragResize(benchmark::State& state) {
    WithHundredElements(state, true);
}

} // namespace

BENCHMARK(DragMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(DragResize)->Unit(benchmark::kMicrosecond);
