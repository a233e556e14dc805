// The main() of every benchmark executable.

#include "toolkit/Application.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

// Runs the chosen benchmarks inside one application made first, on the offscreen platform unless
// the environment already names another, so windows need no display.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    toolkit::Application application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
