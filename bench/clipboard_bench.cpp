// The clipboard's commands at 2,000 elements, in the shown main window, each
// through its handler until the window has painted what it changed:
// - AddOne: one element added by "Hozzáadás";
// - Paste: the first "Beillesztés" of an element with every value set, a
//   picture included, copied from the layout;
// - Duplicate: one "Kettőzés" of that element.
// A paste and a duplicate should each cost at most 1.25 times an add. The
// element copied lies a step up and left of where "Hozzáadás" puts a new
// one, so that all three land on the same place, among the same boxes: a
// repaint there costs what the stack beneath it costs. Between iterations,
// untimed, the element added is taken back and, for Paste, the element
// copied again. Compare the rows in one run, interleaved, by their medians:
//   --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true

#include "ui/Unit1.h"

#include "ShownWindow.h"
#include "support/Workdir.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

constexpr int kElements = 2000;

// The window shown with the layout, its last element the one copied:
// current, at 40, 90, 80 x 150, with a picture, and on the clipboard.
struct Editor {
    Editor() {
        ShowWindow(form);
        AddUserLayout(form, kElements);
        form.Document().ApplyToCurrent({.left = "40", .top = "90", .width = "80", .height = "150"});
        QFile::copy(TARVELIN_ASSETS "/about.jpg", dir.FilePath("kep.jpg"));
        form.Document().SetCurrentPicture(dir.Path("kep.jpg"));
        form.Msols1->trigger();
        form.ComboBox1->setEditText("Div");
        QCoreApplication::processEvents();
    }

    // One command, timed until painted; then, untimed, taken back.
    void Time(benchmark::State& state, void (TForm1::*command)()) {
        const int before = form.Document().lastIndex();
        for (auto _ : state) {
            (form.*command)();
            QCoreApplication::processEvents();
            state.PauseTiming();
            if (form.Document().lastIndex() == before) {
                state.SkipWithError("the command added no element");
                break;
            }
            form.Document().Undo();
            form.Msols1->trigger();
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
    }

    Workdir dir;
    TForm1 form;
};

void AddOne(benchmark::State& state) {
    Editor editor;
    editor.Time(state, &TForm1::Button1Click);
}

void Paste(benchmark::State& state) {
    Editor editor;
    editor.Time(state, &TForm1::Beilleszts1Click);
}

void Duplicate(benchmark::State& state) {
    Editor editor;
    editor.Time(state, &TForm1::Kettzs1Click);
}

} // namespace

BENCHMARK(AddOne)->Arg(kElements)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(Paste)->Arg(kElements)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(Duplicate)->Arg(kElements)->Unit(benchmark::kMicrosecond)->UseRealTime();
