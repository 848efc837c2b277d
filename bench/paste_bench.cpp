// SPDX-License-Identifier: GPL-3.0-or-later

// Ctrl+V of a clipboard of 100 MB in 17 million lines into the grid, against the paste as it
// was before it read the clipboard's text where it lies: time, and the growth of the peak
// resident size during the paste, measured in a child process each.
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <cstdio>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include "app/application.h"
#include "app/grid/sample_grid.h"
#include "app/program_windows.h"
#include "bench/paste_bench_baseline.h"
#include "bench/peak_growth.h"
#include "bench/run_times_reporter.h"
#include "stats/float_env.h"
#include "stats/number_text.h"

namespace {

constexpr qsizetype ClipboardCharacters = 100'000'000;

// Lines of two two-digit numbers, "12\t34\n": 6 characters each, as many as 100 MB hold.
QString ClipboardText() {
    QString text;
    text.reserve(ClipboardCharacters);
    for (int line = 0; text.size() + 6 <= ClipboardCharacters; ++line) {
        const int x = 10 + line % 90;
        const int y = 10 + (line * 7) % 90;
        text += QChar(u'0' + x / 10);
        text += QChar(u'0' + x % 10);
        text += u'\t';
        text += QChar(u'0' + y / 10);
        text += QChar(u'0' + y % 10);
        text += u'\n';
    }
    return text;
}

struct Program {
    Program() {
        SetDecimalMark(',');
        windows.ShowMainWindow();
        QCoreApplication::processEvents();
    }
    SampleGrid& Grid() { return windows.Form1.Grid(); }

    ProgramWindows windows{RealSampleCommands};
};

void PressCtrlV(SampleGrid& grid) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(&grid, &press);
}

// What the grid did with the block before: the same cells written, one undo step.
void BaselinePaste(SampleGrid& grid) {
    const BaselineBlock block = BaselinePastedBlock(QApplication::clipboard()->text(), 50, 2);
    const SampleHistory::Step step(grid.History());
    for (size_t line = 0; line < block.lines.size(); ++line) {
        for (size_t cell = 0; cell < block.lines[line].size(); ++cell) {
            grid.SetCell(1 + static_cast<int>(cell), 1 + static_cast<int>(line),
                         block.lines[line][cell]);
        }
    }
}

Program* program = nullptr;

void BM_Paste(benchmark::State& state) {
    for (auto _ : state) PressCtrlV(program->Grid());
    if (program->Grid().Cell(2, 50).empty()) state.SkipWithError("nothing pasted");
}

void BM_BaselinePaste(benchmark::State& state) {
    for (auto _ : state) BaselinePaste(program->Grid());
}

BENCHMARK(BM_Paste)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_BaselinePaste)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

class RatioReporter : public RunTimesReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double paste = Time("BM_Paste/repeats:5_median");
        const double baseline = Time("BM_BaselinePaste/iterations:1/repeats:5_median");
        if (paste > 0 && baseline > 0) {
            std::printf(
                "paste of 100 MB, median: %.0f ms (target at most 300 ms), baseline %.0f ms: "
                "%.3fx\n",
                paste, baseline, paste / baseline);
        }
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    InitFloatEnvironment();
    Application application(argc, argv);
    benchmark::Initialize(&argc, argv);
    Program windows;
    program = &windows;
    {
        const QString text = ClipboardText();
        QApplication::clipboard()->setText(text);
        std::printf("clipboard: %.1f MB of UTF-8, %lld lines\n", text.size() / 1e6,
                    static_cast<long long>(text.count(u'\n')));
    }
    // Measured before the timed runs, each in a child of its own.
    const double megabytes = ClipboardCharacters / 1e6;
    const long paste = PeakGrowthKiB([] { PressCtrlV(program->Grid()); });
    const long baseline = PeakGrowthKiB([] { BaselinePaste(program->Grid()); });
    std::printf(
        "peak memory growth during the paste: %.1f MB = %.3fx the clipboard (target at most "
        "1.2x); baseline %.1f MB = %.2fx\n",
        paste / 1024.0, paste / 1024.0 / megabytes, baseline / 1024.0,
        baseline / 1024.0 / megabytes);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
