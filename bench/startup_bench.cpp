// Start-up of the editor to its main window shown, as a whole process on the
// offscreen platform, against the bare Qt program, and against that program
// with one line of text, which adds loading the system's fonts. Reports wall
// time per start and the peak resident memory of the child.

#include <benchmark/benchmark.h>

#include "Workdir.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>

namespace {

long RunOnce(const std::string& program) {
    const pid_t child = fork();
    if (child == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    return usage.ru_maxrss; // kilobytes
}

void StartUp(benchmark::State& state, const char* program) {
    Workdir dir;
    const std::string path = std::string(TARVELIN_BENCH_DIR) + "/" + program;
    long peak = 0;
    for (auto _ : state)
        peak = std::max(peak, RunOnce(path));
    state.counters["peak_rss_kB"] = static_cast<double>(peak);
}

void Editor(benchmark::State& state) {
    StartUp(state, "startup_probe");
}

void BareQt(benchmark::State& state) {
    StartUp(state, "bare_probe");
}

void BareQtWithText(benchmark::State& state) {
    StartUp(state, "text_probe");
}

} // namespace

BENCHMARK(Editor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BareQt)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BareQtWithText)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
