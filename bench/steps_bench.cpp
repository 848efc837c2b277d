// SPDX-License-Identifier: GPL-3.0-or-later
// sample2d --steps on one file against sample2d --print on the same file, whole processes in the
// same run; the medians of repeated runs give the ratios.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/process_runs.h"
#include "bench/run_times_reporter.h"

namespace {

// A scattered sample, so that every quantity of the solution is defined and irrational ones
// (the roots, the p-value, the interval for ρ) have to be rounded.
std::string SampleFile() {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("steps_bench_" + std::to_string(getpid()));
    std::ofstream file(path, std::ios::binary);
    file << "heading\r\n(note)\r\n \r\n";
    for (int row = 1; row <= 50; ++row) file << row << "\t" << 2 * row + (row * 37) % 11 << "\r\n";
    return path.string();
}

const std::string& File() {
    static const std::string file = SampleFile();
    return file;
}

void Run(benchmark::State& state, std::vector<std::string> arguments) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("QT_QPA_PLATFORM");
    arguments.insert(arguments.begin(), SAMPLE2D_PROGRAM);
    arguments.push_back(File());
    RunRepeatedly(state, arguments);
}

void BM_Print(benchmark::State& state) {
    Run(state, {"--print"});
}
void BM_Steps(benchmark::State& state) {
    Run(state, {"--steps"});
}
void BM_StepsTsv(benchmark::State& state) {
    Run(state, {"--steps", "--tsv"});
}
void BM_StepsFifteenDigits(benchmark::State& state) {
    Run(state, {"--steps", "--digits", "15"});
}

constexpr int Repetitions = 9;

BENCHMARK(BM_Print)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(Repetitions);
BENCHMARK(BM_Steps)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(Repetitions);
BENCHMARK(BM_StepsTsv)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(Repetitions);
BENCHMARK(BM_StepsFifteenDigits)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(Repetitions);

class RatioReporter : public RunTimesReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double print = Time("BM_Print/repeats:9/real_time_median");
        for (const char* steps : {"BM_Steps", "BM_StepsTsv", "BM_StepsFifteenDigits"}) {
            const double time = Time(std::string(steps) + "/repeats:9/real_time_median");
            if (print > 0 && time > 0) {
                std::printf("%s / BM_Print (medians): %.2fx (target at most 1.5x)\n", steps,
                            time / print);
            }
        }
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::filesystem::remove(File());
    return 0;
}
