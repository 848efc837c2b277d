// SPDX-License-Identifier: GPL-3.0-or-later

// Time from process start to the main window's first paint, offscreen, against two minimal Qt
// Widgets programs with one window of the same size: an empty one, and one with a single label.
// The empty window never draws text, so it never starts fontconfig, which is most of what a
// window with text costs; the label's window is the fair baseline. The probes sit beside this
// file; the ratios follow the table. They are figures only: offscreen, no window system takes its
// part, so the start-up's target belongs on a real display.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/run_times_reporter.h"

extern char** environ;

namespace {

std::filesystem::path ProbePath(const char* name) {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
}

void RunToFirstPaint(benchmark::State& state, const char* probe) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string path = ProbePath(probe).string();
    char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
    for (auto _ : state) {
        pid_t child = 0;
        if (posix_spawn(&child, path.c_str(), nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start the probe");
            return;
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the probe did not reach its first paint");
            return;
        }
    }
}

void BM_MinimalWidgetsWindow(benchmark::State& state) {
    RunToFirstPaint(state, "startup_bench_baseline");
}

void BM_OneLabelWindow(benchmark::State& state) {
    RunToFirstPaint(state, "startup_bench_label");
}

void BM_Sample2dMainWindow(benchmark::State& state) {
    RunToFirstPaint(state, "startup_bench_program");
}

class RatioReporter : public RunTimesReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double program = Time("BM_Sample2dMainWindow/real_time");
        const double empty = Time("BM_MinimalWidgetsWindow/real_time");
        const double label = Time("BM_OneLabelWindow/real_time");
        if (program > 0 && empty > 0 && label > 0) {
            std::printf("main window / empty window: %.2fx\n", program / empty);
            std::printf("main window / one-label window: %.2fx\n", program / label);
        }
    }
};

}  // namespace

BENCHMARK(BM_MinimalWidgetsWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OneLabelWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sample2dMainWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char* argv[]) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
