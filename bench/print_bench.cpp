// SPDX-License-Identifier: GPL-3.0-or-later

// sample2d --print on one file, as a whole process, against a process linked to the same Qt
// libraries that only starts and exits (print_bench_baseline beside this file).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/process_runs.h"

namespace {

std::filesystem::path BesideThisBenchmark(const char* name) {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
}

// x = 1..50 and y = 2x + 1, as the export writes it.
std::string SampleFile() {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("print_bench_" + std::to_string(getpid()));
    std::ofstream file(path, std::ios::binary);
    file << "heading\r\n(note)\r\n \r\n";
    for (int row = 1; row <= 50; ++row) file << row << "\t" << 2 * row + 1 << "\r\n";
    return path.string();
}

void RunWithoutDisplay(benchmark::State& state, const std::vector<std::string>& command) {
    // Neither process may need a display.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("QT_QPA_PLATFORM");
    RunRepeatedly(state, command);
}

void BM_QtLinkedProcessStartsAndExits(benchmark::State& state) {
    RunWithoutDisplay(state, {BesideThisBenchmark("print_bench_baseline").string()});
}

void BM_PrintOneFile(benchmark::State& state) {
    const std::string file = SampleFile();
    RunWithoutDisplay(state, {SAMPLE2D_PROGRAM, "--print", file});
    std::filesystem::remove(file);
}

}  // namespace

BENCHMARK(BM_QtLinkedProcessStartsAndExits)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PrintOneFile)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
