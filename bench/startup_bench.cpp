// Time from process start to the main window's first paint, offscreen, against a minimal Qt
// Widgets program with one empty window of the same size (both probes sit beside this file).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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

void BM_Sample2dMainWindow(benchmark::State& state) {
    RunToFirstPaint(state, "startup_bench_program");
}

}  // namespace

BENCHMARK(BM_MinimalWidgetsWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sample2dMainWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
