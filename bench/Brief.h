// BriefRun: whether the benchmarks run only to show that every row ends.
#pragma once

#include <cstdlib>
#include <string_view>

// bench/run_briefly.py sets TARVELIN_BENCH_BRIEF for the test command's run
// of every row. benchmark's --benchmark_min_time shortens the rows that leave
// their repetitions to it; a row that fixes its own asks BriefRun() for the
// fewest that still take every path. The figures of such a run mean nothing.
inline bool BriefRun() {
    const char* brief = std::getenv("TARVELIN_BENCH_BRIEF");
    return brief != nullptr && std::string_view(brief) != "" && std::string_view(brief) != "0";
}
