// Start-up of the editor to its main window shown, as a whole process on the
// offscreen platform, against the bare Qt program, and against that program
// with one line of text, which adds loading the system's fonts. Reports wall
// time per start and the peak resident memory of the child; the editor also
// reports its peak with 2,000 elements added, and the memory each one costs,
// and its peak with a file of a user's 2,000 elements opened from the
// command line (peak_rss_user_2000_kB), against the empty editor's
// (user_2000_memory_ratio).
//
// Timings of separate benchmarks drift apart on a busy machine, so
// EditorAgainstText alternates the editor and the program with text and
// reports the ratio of their medians from the same stretch of time.
// OpenedOnXServer alternates, on an X server of its own, the empty editor
// and the editor with the user's 2,000 elements opened, each to its window
// painted: what a desktop's user waits for.

#include <benchmark/benchmark.h>

#include "Brief.h"
#include "support/Workdir.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kFullDocument = 2000;

struct Run {
    double milliseconds;
    double cpuMilliseconds; // user and system time of the child
    long peakKilobytes;
    bool ended; // with exit code 0: a probe that fails measures nothing
};

std::string ProgramPath(const char* program) {
    return std::string(TARVELIN_BENCH_DIR) + "/" + program;
}

// Runs the program to its end on the offscreen platform, or on the X
// server at display when one is given.
Run RunOnce(const std::string& program, const std::vector<std::string>& arguments = {},
            const std::string& display = {}) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (display.empty()) {
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        } else {
            setenv("QT_QPA_PLATFORM", "xcb", 1);
            setenv("DISPLAY", display.c_str(), 1);
            // No session bus and no accessibility bridge to start or wait
            // for: the time is the editor's and the X server's.
            setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
            setenv("NO_AT_BRIDGE", "1", 1);
        }
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    const bool waited = child > 0 && wait4(child, &status, 0, &usage) == child;
    const std::chrono::duration<double, std::milli> elapsed =
        std::chrono::steady_clock::now() - start;
    const auto cpu = [](const timeval& time) { return time.tv_sec * 1e3 + time.tv_usec / 1e3; };
    return {elapsed.count(), cpu(usage.ru_utime) + cpu(usage.ru_stime), usage.ru_maxrss,
            waited && WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

// Marks the row as failed when a run did not end well; true if it did.
bool Ended(benchmark::State& state, const Run& run, const std::string& program) {
    if (run.ended)
        return true;
    state.SkipWithError((program + " did not end with exit code 0").c_str());
    return false;
}

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// An X server of the benchmark's own, Xvfb on a display number it picks
// itself, ended with the object.
class XServer {
public:
    XServer() {
        int ready[2];
        if (pipe(ready) != 0)
            return;
        server = fork();
        if (server == 0) {
            close(ready[0]);
            const int quiet = open("/dev/null", O_WRONLY);
            if (quiet >= 0)
                dup2(quiet, STDERR_FILENO);
            const std::string fd = std::to_string(ready[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                   "1280x1024x24", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        // Xvfb writes the number once it takes clients; an Xvfb that
        // could not start closes the pipe having written nothing.
        char c = 0;
        std::string number;
        while (server > 0 && read(ready[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(ready[0]);
        if (!number.empty())
            display = ":" + number;
    }
    ~XServer() {
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Empty when no server could be started.
    const std::string& Display() const { return display; }

private:
    pid_t server = -1;
    std::string display;
};

long StartUp(benchmark::State& state, const char* program) {
    const std::string path = ProgramPath(program);
    long peak = 0;
    for (auto _ : state) {
        const Run run = RunOnce(path);
        if (!Ended(state, run, program))
            break;
        peak = std::max(peak, run.peakKilobytes);
    }
    state.counters["peak_rss_kB"] = static_cast<double>(peak);
    return peak;
}

void Editor(benchmark::State& state) {
    Workdir dir;
    const long empty = StartUp(state, "startup_probe");
    if (state.error_occurred())
        return;
    long full = 0;
    for (int i = 0; i < (BriefRun() ? 1 : 3); ++i) {
        const Run run = RunOnce(ProgramPath("startup_probe"), {std::to_string(kFullDocument)});
        if (!Ended(state, run, "startup_probe " + std::to_string(kFullDocument)))
            return;
        full = std::max(full, run.peakKilobytes);
    }
    state.counters["peak_rss_2000_kB"] = static_cast<double>(full);
    state.counters["per_element_kB"] = static_cast<double>(full - empty) / kFullDocument;

    const std::string file = dir.FilePath("terv.tarvelin").toStdString();
    const Run written = RunOnce(ProgramPath("startup_probe"),
                                {"--write-user", std::to_string(kFullDocument), file});
    if (!Ended(state, written, "startup_probe --write-user"))
        return;
    long opened = 0;
    for (int i = 0; i < (BriefRun() ? 1 : 3); ++i) {
        const Run run = RunOnce(ProgramPath("startup_probe"), {"--open", file});
        if (!Ended(state, run, "startup_probe --open"))
            return;
        opened = std::max(opened, run.peakKilobytes);
    }
    state.counters["peak_rss_user_2000_kB"] = static_cast<double>(opened);
    state.counters["user_2000_memory_ratio"] =
        empty > 0 ? static_cast<double>(opened) / static_cast<double>(empty) : 0;
}

void BareQt(benchmark::State& state) {
    StartUp(state, "bare_probe");
}

void BareQtWithText(benchmark::State& state) {
    StartUp(state, "text_probe");
}

void EditorAgainstText(benchmark::State& state) {
    Workdir dir;
    const std::string editor = ProgramPath("startup_probe");
    const std::string text = ProgramPath("text_probe");
    std::vector<double> editorTimes, textTimes, editorCpu, textCpu;
    long editorPeak = 0, textPeak = 0;
    for (auto _ : state) {
        const Run withText = RunOnce(text);
        const Run ofEditor = RunOnce(editor);
        if (!Ended(state, withText, "text_probe") || !Ended(state, ofEditor, "startup_probe"))
            break;
        textTimes.push_back(withText.milliseconds);
        editorTimes.push_back(ofEditor.milliseconds);
        textCpu.push_back(withText.cpuMilliseconds);
        editorCpu.push_back(ofEditor.cpuMilliseconds);
        textPeak = std::max(textPeak, withText.peakKilobytes);
        editorPeak = std::max(editorPeak, ofEditor.peakKilobytes);
    }
    const double editorMedian = Median(editorTimes);
    const double textMedian = Median(textTimes);
    state.counters["editor_ms"] = editorMedian;
    state.counters["text_ms"] = textMedian;
    state.counters["time_ratio"] = textMedian > 0 ? editorMedian / textMedian : 0;
    // Processor time is steadier than wall time when other work shares the
    // machine.
    const double editorCpuMedian = Median(editorCpu);
    const double textCpuMedian = Median(textCpu);
    state.counters["editor_cpu_ms"] = editorCpuMedian;
    state.counters["text_cpu_ms"] = textCpuMedian;
    state.counters["cpu_ratio"] = textCpuMedian > 0 ? editorCpuMedian / textCpuMedian : 0;
    state.counters["memory_ratio"] =
        textPeak > 0 ? static_cast<double>(editorPeak) / static_cast<double>(textPeak) : 0;
}

void OpenedOnXServer(benchmark::State& state) {
    Workdir dir;
    const std::string file = dir.FilePath("terv.tarvelin").toStdString();
    const Run written = RunOnce(ProgramPath("startup_probe"),
                                {"--write-user", std::to_string(kFullDocument), file});
    if (!Ended(state, written, "startup_probe --write-user"))
        return;
    const XServer x;
    if (x.Display().empty()) {
        state.SkipWithError("Xvfb could not be started");
        return;
    }
    const std::string probe = ProgramPath("startup_probe");
    std::vector<double> emptyTimes, openedTimes;
    for (auto _ : state) {
        const Run empty = RunOnce(probe, {}, x.Display());
        const Run opened = RunOnce(probe, {"--open", file}, x.Display());
        if (!Ended(state, empty, "startup_probe on the X server") ||
            !Ended(state, opened, "startup_probe --open on the X server"))
            break;
        emptyTimes.push_back(empty.milliseconds);
        openedTimes.push_back(opened.milliseconds);
    }
    const double emptyMedian = Median(emptyTimes);
    const double openedMedian = Median(openedTimes);
    state.counters["empty_ms"] = emptyMedian;
    state.counters["user_2000_ms"] = openedMedian;
    state.counters["time_ratio"] = emptyMedian > 0 ? openedMedian / emptyMedian : 0;
}

// The first show in a run of a window opened from "Súgó": the About box, or
// the help window with the manual's first page, each in a fresh editor.
void FirstShow(benchmark::State& state, const char* window) {
    Workdir dir;
    const std::string out = dir.FilePath("first-show.txt").toStdString();
    for (auto _ : state) {
        const Run run = RunOnce(ProgramPath("startup_probe"), {"--first-show", window, out});
        if (!Ended(state, run, std::string("startup_probe --first-show ") + window))
            break;
        std::FILE* file = std::fopen(out.c_str(), "r");
        long long microseconds = 0;
        if (!file || std::fscanf(file, "%lld", &microseconds) != 1) {
            if (file)
                std::fclose(file);
            state.SkipWithError("the probe wrote no time");
            break;
        }
        std::fclose(file);
        state.SetIterationTime(static_cast<double>(microseconds) / 1e6);
    }
}

void FirstShowAbout(benchmark::State& state) {
    FirstShow(state, "about");
}

void FirstShowHelp(benchmark::State& state) {
    FirstShow(state, "help");
}

} // namespace

// A start takes a tenth of a second or more: each row takes its own time,
// whatever --benchmark_min_time says, unless the run is brief.
const double kStartUpSeconds = BriefRun() ? 0.01 : 2.0;
const int kAlternations = BriefRun() ? 1 : 100;
BENCHMARK(Editor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(kStartUpSeconds);
BENCHMARK(BareQt)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(kStartUpSeconds);
BENCHMARK(BareQtWithText)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(kStartUpSeconds);
BENCHMARK(FirstShowAbout)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(kStartUpSeconds);
BENCHMARK(FirstShowHelp)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(kStartUpSeconds);
BENCHMARK(EditorAgainstText)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(kAlternations);
BENCHMARK(OpenedOnXServer)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(BriefRun() ? 1 : 15);
