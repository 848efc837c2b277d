// SPDX-License-Identifier: GPL-3.0-or-later
// sample2d --steps --tsv on a table of 100 000 pairs, exact, against NumPy and SciPy working
// out the same line and r in double precision, whole processes in the same run; and by how much
// the sample2d run's peak memory rises above that of a run on three pairs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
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

constexpr int LargestPairs = 100000;
constexpr int FewestPairs = 3;
const char* const Python = "/usr/bin/python3";
const char* const MissingPythonText =
    "/usr/bin/python3 with NumPy and SciPy is missing: scripts/install-deps test "
    "(python3-numpy, python3-scipy)";

// Scattered points with one decimal, as a point-decimal export writes them.
std::string PairFile(int pairs) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("large_sample_bench_" + std::to_string(getpid()) + "_" + std::to_string(pairs));
    std::ofstream file(path, std::ios::binary);
    for (int x = 1; x <= pairs; ++x) {
        file << x << '\t' << 3 * x + (x * 37) % 11 << '.' << x % 10 << '\n';
    }
    return path.string();
}

const std::string& LargestFile() {
    static const std::string file = PairFile(LargestPairs);
    return file;
}

std::vector<std::string> Sample2dSteps(const std::string& file) {
    return {SAMPLE2D_PROGRAM, "--steps", "--tsv", file};
}

bool PythonHasScipy() {
    return RunToExit({Python, "-c", "import numpy, scipy.stats"}, ThrownAway::OutputAndErrors);
}

void BM_Sample2dStepsTsv(benchmark::State& state) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("QT_QPA_PLATFORM");
    RunRepeatedly(state, Sample2dSteps(LargestFile()));
}

void BM_PythonLinregress(benchmark::State& state) {
    if (!PythonHasScipy()) {
        state.SkipWithError(MissingPythonText);
        return;
    }
    RunRepeatedly(state, {Python, SAMPLE2D_LINREGRESS_SCRIPT, LargestFile()});
}

// The peak resident size of the whole process, in KiB; -1 when it failed.
long PeakKiB(std::vector<std::string> command) {
    std::vector<char*> argv;
    for (std::string& argument : command) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null < 0 || dup2(null, STDOUT_FILENO) < 0) _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return -1;
    }
    return usage.ru_maxrss;
}

void ReportPeakMemory() {
    const std::string fewest = PairFile(FewestPairs);
    const long start = PeakKiB(Sample2dSteps(fewest));
    const long largest = PeakKiB(Sample2dSteps(LargestFile()));
    std::filesystem::remove(fewest);
    if (start < 0 || largest < 0) {
        std::printf("peak memory: a sample2d run failed\n");
        return;
    }
    std::printf(
        "sample2d --steps --tsv peak memory: %d pairs %ld KiB, %d pairs %ld KiB, "
        "growth %ld KiB\n",
        LargestPairs, largest, FewestPairs, start, largest - start);
}

constexpr int Repetitions = 5;

BENCHMARK(BM_Sample2dStepsTsv)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(Repetitions);
BENCHMARK(BM_PythonLinregress)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(Repetitions);

class RatioReporter : public RunTimesReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        const std::string median = "/repeats:" + std::to_string(Repetitions) + "/real_time_median";
        const double sample2d = Time("BM_Sample2dStepsTsv" + median);
        const double python = Time("BM_PythonLinregress" + median);
        if (sample2d > 0 && python > 0) {
            std::printf("BM_Sample2dStepsTsv / BM_PythonLinregress (medians): %.2fx\n",
                        sample2d / python);
        }
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    benchmark::Initialize(&argc, argv);
    ReportPeakMemory();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::filesystem::remove(LargestFile());
    return 0;
}
