// One export, both files written and safely replaced, for a document of a
// given number of elements. Reported per element as well, to show the cost is
// linear in the count.

#include "export/Export.h"
#include "ui/Unit1.h"

#include "support/Workdir.h"

#include <benchmark/benchmark.h>

namespace {

void Export(benchmark::State& state) {
    Workdir dir;
    {
        TForm1 form;
        const int elements = static_cast<int>(state.range(0));
        for (int i = 1; i <= elements; ++i) {
            MyItem& element = form.Document().AddElement(i % 2 ? "Div" : "Logo");
            element.Apply({.left = std::to_string(i % 400),
                           .top = std::to_string(i % 300),
                           .width = "120",
                           .height = "80",
                           .color = 0x00336699});
            element.SetContent("Doboz tartalma " + std::to_string(i));
            element.SetExtraCode("border: 1px solid black;");
        }
        const std::string css = dir.FilePath("stil.css").toStdString();
        const std::string html = dir.FilePath("temp.html").toStdString();
        for (auto _ : state)
            exporter::ExportLayout(form.Document(), css, html);
        state.counters["per_element"] = benchmark::Counter(
            static_cast<double>(elements),
            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
}

} // namespace

BENCHMARK(Export)->Arg(101)->Arg(10000)->Unit(benchmark::kMicrosecond);
