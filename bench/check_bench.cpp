// SPDX-License-Identifier: GPL-3.0-or-later

// The check of a student's solution: judging a whole form, as after each keystroke in the
// window, in the core and through the window; and sample2d --check on one file as a whole
// process against sample2d --print on it, and against --steps --tsv, which works out the same
// exact solution and so is the fairer baseline.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/solution_view/check_window.h"
#include "check/tests/samples.h"
#include "process_runs.h"
#include "run_times_reporter.h"
#include "sample_file/sample_file.h"
#include "stats/float_env.h"
#include "stats/number_text.h"

namespace {

const SampleTable& Sample() {
    static const SampleTable table = Samples().front().table;
    return table;
}

const WorkedSolution& Solution() {
    static const WorkedSolution solution = WorkedSolution::Solve(Sample());
    return solution;
}

// Every field filled: the exact values at six digits, or values that match nothing, so that
// every formula and every mistake is tried.
AnswerSheet FullSheet(bool right) {
    std::mt19937 random(17);
    std::uniform_int_distribution<int> digits(1000, 9999);
    AnswerSheet sheet;
    for (const CheckItem& item : CheckItems()) {
        if (item.words) {
            sheet.push_back(
                right ? (item.words == WordAnswer::Strength ? Solution().Strength() : "значим")
                      : "не значим");
        } else if (right) {
            sheet.push_back(Solution().Text(*item.quantity, 6));
        } else {
            sheet.push_back("0," + std::to_string(digits(random)) + "E2");
        }
    }
    return sheet;
}

void BM_JudgeFullForm(benchmark::State& state) {
    const SolutionCheck check(Solution());
    const AnswerSheet sheet = FullSheet(state.range(0) == 1);
    for (auto _ : state) benchmark::DoNotOptimize(check.Judge(sheet));
}

// One more digit typed into a field of a full form: the judgement and every mark and verdict
// shown again.
void BM_KeystrokeInFullForm(benchmark::State& state) {
    CheckWindow window;
    window.ShowSolution(std::shared_ptr<const WorkedSolution>(&Solution(), [](auto*) {}));
    const AnswerSheet sheet = FullSheet(state.range(0) == 1);
    const std::span<const CheckItem> items = CheckItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        window.findChild<QLineEdit*>("Field_" + QString::fromUtf8(items[i].name.data()))
            ->setText(QString::fromStdString(sheet[i]));
    }
    auto* field = window.findChild<QLineEdit*>("Field_r");
    for (auto _ : state) {
        field->insert("7");
        field->backspace();
    }
    state.SetItemsProcessed(2 * state.iterations());
}

std::string TemporaryPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("check_bench_" + std::to_string(getpid()) + "_" + name))
        .string();
}

std::string SampleFile() {
    static const std::string path = [] {
        const std::string file = TemporaryPath("sample.txt");
        WriteSampleFile(file, Sample());
        return file;
    }();
    return path;
}

std::string AnswersFile() {
    static const std::string path = [] {
        const std::string file = TemporaryPath("answers.txt");
        std::ofstream out(file, std::ios::binary);
        const AnswerSheet sheet = FullSheet(true);
        for (std::size_t i = 0; i < sheet.size(); ++i) {
            out << CheckItems()[i].name << " = " << sheet[i] << "\n";
        }
        return file;
    }();
    return path;
}

void BM_PrintOneFile(benchmark::State& state) {
    RunRepeatedly(state, {SAMPLE2D_PROGRAM, "--print", SampleFile()});
}

void BM_StepsTsvOneFile(benchmark::State& state) {
    RunRepeatedly(state, {SAMPLE2D_PROGRAM, "--steps", "--tsv", SampleFile()});
}

void BM_CheckOneFile(benchmark::State& state) {
    RunRepeatedly(state, {SAMPLE2D_PROGRAM, "--check", SampleFile(), AnswersFile()});
}

}  // namespace

// The machine may be shared: every figure is the median of five runs.
BENCHMARK(BM_JudgeFullForm)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_KeystrokeInFullForm)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_PrintOneFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_StepsTsvOneFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_CheckOneFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

namespace {

class RatioReporter : public RunTimesReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("a full form judged (target under 5 ms): right %.3f ms, wrong %.3f ms;\n",
                    Time("BM_JudgeFullForm/1/repeats:5_median"),
                    Time("BM_JudgeFullForm/0/repeats:5_median"));
        std::printf("  a keystroke in the window (two edits a run): right %.3f ms, wrong %.3f ms\n",
                    Time("BM_KeystrokeInFullForm/1/repeats:5_median") / 2,
                    Time("BM_KeystrokeInFullForm/0/repeats:5_median") / 2);
        const double check = Time("BM_CheckOneFile/repeats:5/real_time_median");
        const double print = Time("BM_PrintOneFile/repeats:5/real_time_median");
        const double steps = Time("BM_StepsTsvOneFile/repeats:5/real_time_median");
        if (check > 0 && print > 0 && steps > 0) {
            std::printf(
                "--check %.2f ms against --print %.2f ms: %.2fx (target at most 1.5x); "
                "against --steps --tsv %.2f ms: %.2fx\n",
                check, print, check / print, steps, check / steps);
        }
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    InitFloatEnvironment();
    SetDecimalMark(',');
    // Neither process may need a display; the window draws offscreen.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("LANG", "ru_RU.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_NUMERIC");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::filesystem::remove(SampleFile());
    std::filesystem::remove(AnswersFile());
    return 0;
}
