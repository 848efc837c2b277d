// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal commands on the worst sample the import accepts against the same commands on a
// plain one, whole processes in the same run: every cell of the worst holds the 4096 characters
// a cell may have, a mantissa of some 4090 digits at 10^-4900, 1 or 10^4900, so that the exact
// sums and products run to tens of thousands of digits. The main window's 80-bit arithmetic
// overflows on it, and the report needs a sample that the window calculates: its worst sample
// has the same cells at 10^-2400, 1 and 10^2400.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/process_runs.h"
#include "bench/run_times_reporter.h"
#include "sample_file/sample_file.h"
#include "solution/worked_solution.h"
#include "stats/float_env.h"
#include "stats/number_text.h"

namespace {

// What the import takes in a cell at most.
constexpr std::size_t CellCharacters = 4096;
// Each worst sample must take no longer than this in every command.
constexpr double TargetMilliseconds = 1000;

enum class Kind { Plain, Worst, WorstCalculated };

std::string TemporaryPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("hostile_sample_bench_" + std::to_string(getpid()) + "_" + name))
        .string();
}

// d,ddd…dE±s filling the whole cell.
std::string LongCell(std::mt19937& random, const std::string& scale) {
    std::string cell = std::to_string(1 + random() % 9) + ",";
    const std::size_t digits = CellCharacters - cell.size() - scale.size();
    for (std::size_t i = 0; i < digits; ++i) cell += static_cast<char>('0' + random() % 10);
    return cell + scale;
}

void WriteSample(const std::string& path, Kind kind) {
    std::mt19937 random(24);
    const int scale = kind == Kind::Worst ? 4900 : 2400;
    const std::vector<std::string> scales = {"E-" + std::to_string(scale), "",
                                             "E" + std::to_string(scale)};
    std::ofstream file(path, std::ios::binary);
    file << "heading\r\n(note)\r\n \r\n";
    for (int row = 1; row <= 50; ++row) {
        if (kind == Kind::Plain) {
            file << row << "\t" << 2 * row + (row * 37) % 11 << "\r\n";
        } else {
            file << LongCell(random, scales[random() % 3]) << "\t"
                 << LongCell(random, scales[random() % 3]) << "\r\n";
        }
    }
}

// The exact values at six digits, as far as an answer may write them (exponents up to 999),
// so that every answer is judged right and the command succeeds.
void WriteAnswers(const std::string& path, const std::string& sampleFile) {
    const WorkedSolution solution = WorkedSolution::Solve(ReadSampleTable(sampleFile));
    std::ofstream file(path, std::ios::binary);
    for (const QuantityInfo& info : AllQuantities()) {
        const std::string text = solution.Text(info.id, 6);
        const std::size_t exponent = text.find('E');
        if (text.empty() ||
            (exponent != std::string::npos && std::abs(std::stoi(text.substr(exponent + 1))) > 999))
            continue;
        file << info.name << " = " << text << "\n";
    }
    if (!solution.Strength().empty()) file << "strength = " << solution.Strength() << "\n";
    if (const std::optional<bool> significant = solution.Significant(false))
        file << "conclusion = " << (*significant ? "значим" : "не значим") << "\n";
}

struct Files {
    std::string sample;
    std::string answers;
};

const Files& FilesOf(Kind kind) {
    static const std::vector<Files> files = [] {
        std::vector<Files> all;
        for (const char* name : {"plain", "worst", "worst_calculated"}) {
            all.push_back({TemporaryPath(std::string(name) + ".txt"),
                           TemporaryPath(std::string(name) + "_answers.txt")});
        }
        for (const Kind k : {Kind::Plain, Kind::Worst, Kind::WorstCalculated}) {
            const Files& f = all[static_cast<std::size_t>(k)];
            WriteSample(f.sample, k);
            WriteAnswers(f.answers, f.sample);
        }
        return all;
    }();
    return files[static_cast<std::size_t>(kind)];
}

void BM_Steps(benchmark::State& state, Kind kind) {
    RunRepeatedly(state, {SAMPLE2D_PROGRAM, "--steps", FilesOf(kind).sample});
}
void BM_StepsTsv(benchmark::State& state, Kind kind) {
    RunRepeatedly(state, {SAMPLE2D_PROGRAM, "--steps", "--tsv", FilesOf(kind).sample});
}
void BM_Check(benchmark::State& state, Kind kind) {
    RunRepeatedly(state,
                  {SAMPLE2D_PROGRAM, "--check", FilesOf(kind).sample, FilesOf(kind).answers});
}
void BM_Report(benchmark::State& state, Kind kind) {
    const std::string pdf = TemporaryPath("report.pdf");
    RunRepeatedly(state, {SAMPLE2D_PROGRAM, "--report", FilesOf(kind).sample, "-o", pdf},
                  ThrownAway::OutputAndErrors);
    std::filesystem::remove(pdf);
}

constexpr int Repetitions = 5;

#define SAMPLE2D_HOSTILE_BENCHMARK(function, name, kind) \
    BENCHMARK_CAPTURE(function, name, kind)              \
        ->Unit(benchmark::kMillisecond)                  \
        ->UseRealTime()                                  \
        ->Repetitions(Repetitions)

SAMPLE2D_HOSTILE_BENCHMARK(BM_Steps, plain, Kind::Plain);
SAMPLE2D_HOSTILE_BENCHMARK(BM_Steps, worst, Kind::Worst);
SAMPLE2D_HOSTILE_BENCHMARK(BM_StepsTsv, plain, Kind::Plain);
SAMPLE2D_HOSTILE_BENCHMARK(BM_StepsTsv, worst, Kind::Worst);
SAMPLE2D_HOSTILE_BENCHMARK(BM_Check, plain, Kind::Plain);
SAMPLE2D_HOSTILE_BENCHMARK(BM_Check, worst, Kind::Worst);
SAMPLE2D_HOSTILE_BENCHMARK(BM_Report, plain, Kind::Plain);
SAMPLE2D_HOSTILE_BENCHMARK(BM_Report, worst_calculated, Kind::WorstCalculated);

class RatioReporter : public RunTimesReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        Ratio("BM_Steps", "worst");
        Ratio("BM_StepsTsv", "worst");
        Ratio("BM_Check", "worst");
        Ratio("BM_Report", "worst_calculated");
    }

private:
    void Ratio(const std::string& command, const std::string& worstName) {
        const auto median = [&](const std::string& name) {
            return Time(command + "/" + name + "/repeats:" + std::to_string(Repetitions) +
                        "/real_time_median");
        };
        const double plain = median("plain");
        const double worst = median(worstName);
        if (plain <= 0 || worst <= 0) return;
        std::printf(
            "%s: the worst sample %.0f ms against the plain one %.0f ms: %.1fx (target: "
            "the worst within %.0f ms)\n",
            command.c_str(), worst, plain, worst / plain, TargetMilliseconds);
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    InitFloatEnvironment();
    // The answers are written with the decimal mark the processes read them with.
    SetDecimalMark(',');
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("QT_QPA_PLATFORM");
    setenv("LANG", "ru_RU.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_NUMERIC");
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const Kind kind : {Kind::Plain, Kind::Worst, Kind::WorstCalculated}) {
        std::filesystem::remove(FilesOf(kind).sample);
        std::filesystem::remove(FilesOf(kind).answers);
    }
    return 0;
}
