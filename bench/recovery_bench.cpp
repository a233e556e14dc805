// Recovery copies at 2,000 elements, in the shown main window with a user's
// layout:
// - RecoveryCopy: what a copy costs the UI thread, the layout taken from the
//   window and turned into the copy's bytes; the file is written on a thread
//   of its own. It should stay under 5 ms.
// - DragStep and DragStepCopyDue: one pointer step of a move drag of the
//   last element, repaint included, without recovery copies, and with a copy
//   that fell due during the drag and waits for its release. The second
//   should cost no more than the first.
// Compare the rows in one run, interleaved, by their medians:
//   --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true

#include "ui/LayoutFiles.h"
#include "ui/Recovery.h"
#include "ui/Unit1.h"

#include "ShownWindow.h"
#include "support/Workdir.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kElements = 2000;

void RecoveryCopy(benchmark::State& state) {
    Workdir dir;
    TForm1 form;
    ShowWindow(form);
    AddUserLayout(form, static_cast<int>(state.range(0)));
    const layoutfile::RecoveryNote note{
        dir.Path("terv.tarvelin"),
        QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString()};
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string copy = layoutfile::WriteCopy(form.KeptLayout(), note);
        bytes = copy.size();
        benchmark::DoNotOptimize(copy.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void Drag(benchmark::State& state, bool copyDue) {
    Workdir dir;
    TForm1 form;
    ShowWindow(form);
    AddUserLayout(form, static_cast<int>(state.range(0)));
    std::unique_ptr<RecoveryCopies> copies;
    if (copyDue)
        copies = std::make_unique<RecoveryCopies>(form, dir.FilePath("recovery"), 0);
    LayoutDocument& document = form.Document();
    const MyItem& dragged = document.Current();
    QCoreApplication::processEvents();

    const QPoint start = dragged.Box()->geometry().center();
    QCursor::setPos(form.Panel1->mapToGlobal(start));
    document.BeginMove(dragged.Index(), Qt::LeftButton);
    // An edit's copy falls due: the page's title changed meanwhile.
    if (copyDue)
        form.Files().PageChanged();
    QCoreApplication::processEvents();
    if (copyDue && !copies->Due()) {
        state.SkipWithError("no copy is due");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        const int offset = (step++ % 40) - 20;
        QCursor::setPos(form.Panel1->mapToGlobal(start + QPoint(offset, offset)));
        document.DragMove(Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    document.EndMove();
}

void DragStep(benchmark::State& state) {
    Drag(state, false);
}

void DragStepCopyDue(benchmark::State& state) {
    Drag(state, true);
}

} // namespace

BENCHMARK(RecoveryCopy)->Arg(kElements)->Unit(benchmark::kMillisecond);
BENCHMARK(DragStep)->Arg(kElements)->Unit(benchmark::kMicrosecond);
BENCHMARK(DragStepCopyDue)->Arg(kElements)->Unit(benchmark::kMicrosecond);
