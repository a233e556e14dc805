// Layout files at 2,000 elements, in the shown main window:
// - OpenLayout: opening a saved layout, from the empty one, until the window
//   has painted it;
// - AddElements: the same elements added through the document and given the
//   same values, from the empty layout, until painted: the floor opening
//   cannot beat, since opening builds every element as an add does;
// - ParseLayout: reading and checking the same file without building
//   anything: the floor of OpenLayout, which does this and then builds;
// - SaveLayout: "Mentés" of the layout to its file.
// Compare them in one run, interleaved, by their medians:
//   --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true

#include "document/LayoutFile.h"
#include "ui/LayoutFiles.h"
#include "ui/Unit1.h"

#include "ShownWindow.h"
#include "support/Workdir.h"

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kElements = 2000;

void AddAll(TForm1& form) {
    AddUserLayout(form, kElements);
}

void Painted(TForm1& form) {
    form.repaint();
    QCoreApplication::processEvents();
}

// The window shown with an empty layout, and a file holding the layout
// the rows open.
struct Editor {
    Editor() {
        ShowWindow(form);
        AddAll(form);
        save = dir.FilePath("terv.tarvelin");
        layoutfile::WriteFile(form.KeptLayout(), QFile::encodeName(save).toStdString());
        Empty();
    }
    void Empty() {
        form.ShowLayout(nullptr);
        Painted(form);
    }

    Workdir dir;
    TForm1 form;
    QString save;
};

void OpenLayout(benchmark::State& state) {
    Editor editor;
    for (auto _ : state) {
        editor.form.Files().OpenFile(editor.save);
        Painted(editor.form);
        state.PauseTiming();
        editor.Empty();
        state.ResumeTiming();
    }
}

void ParseLayout(benchmark::State& state) {
    Editor editor;
    const std::string path = QFile::encodeName(editor.save).toStdString();
    for (auto _ : state) {
        const layoutfile::Layout layout = layoutfile::ReadFile(path);
        if (static_cast<int>(layout.elements.size()) != kElements)
            state.SkipWithError("the file did not hold the layout");
        benchmark::DoNotOptimize(layout);
    }
}

void AddElements(benchmark::State& state) {
    Editor editor;
    for (auto _ : state) {
        AddAll(editor.form);
        Painted(editor.form);
        state.PauseTiming();
        editor.Empty();
        state.ResumeTiming();
    }
}

void SaveLayout(benchmark::State& state) {
    Editor editor;
    editor.form.Files().OpenFile(editor.save);
    Painted(editor.form);
    for (auto _ : state)
        if (!editor.form.Files().Save())
            state.SkipWithError("the layout could not be saved");
}

} // namespace

BENCHMARK(OpenLayout)->Arg(kElements)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ParseLayout)->Arg(kElements)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(AddElements)->Arg(kElements)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SaveLayout)->Arg(kElements)->Unit(benchmark::kMillisecond)->UseRealTime();
