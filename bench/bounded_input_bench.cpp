// SPDX-License-Identifier: GPL-3.0-or-later

// The commands over a grid whose 100 cells all hold as many bytes as a cell may, each against
// the same command over cells of 10 characters, in one run, with their ratios at the end.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <string>

#include "app/application.h"
#include "app/grid/sample_grid.h"
#include "app/program_windows.h"
#include "bench/run_times_reporter.h"
#include "sample_file/sample_file.h"
#include "stats/calculation.h"
#include "stats/diagram_data.h"
#include "stats/float_env.h"
#include "stats/number_text.h"

namespace {

enum class Cells { Short, Limit };

constexpr size_t ShortLength = 10;

size_t LengthOf(Cells cells) {
    return cells == Cells::Short ? ShortLength : MaxCellTextBytes;
}

// A number text of the given length: the value, a comma and then digits that all count, so that
// no shortcut for trailing zeros makes the long texts cheap.
std::string NumberText(int value, size_t length) {
    std::string text = std::to_string(value) + ",";
    while (text.size() < length) text += static_cast<char>('1' + text.size() % 9);
    return text;
}

// x = 1..50 and y = 2x + 1, every text of the same length; or texts that are no numbers.
void FillGrid(SampleGrid& grid, Cells cells, bool numbers) {
    const size_t length = LengthOf(cells);
    for (int row = 1; row <= SampleSize; ++row) {
        grid.SetCell(1, row, numbers ? NumberText(row, length) : std::string(length, 'x'));
        grid.SetCell(2, row, numbers ? NumberText(2 * row + 1, length) : std::string(length, 'y'));
    }
}

// The program's windows as the user has them, the main window shown.
struct Program {
    explicit Program(Cells cells, bool numbers = true) {
        SetDecimalMark(',');
        windows.ShowMainWindow();
        FillGrid(windows.Form1.Grid(), cells, numbers);
        QCoreApplication::processEvents();
    }
    const SampleTable& Table() const { return windows.Form1.Grid().Table(); }

    ProgramWindows windows{RealSampleCommands};
    CalcState state;
};

void BM_Repaint(benchmark::State& state, Cells cells) {
    Program program(cells);
    for (auto _ : state) benchmark::DoNotOptimize(program.windows.Form1.grab());
}

void BM_Calculate(benchmark::State& state, Cells cells) {
    Program program(cells);
    for (auto _ : state) Calculate(program.Table(), program.state, program.windows.Form1);
}

void BM_Diagram(benchmark::State& state, Cells cells) {
    Program program(cells);
    Calculate(program.Table(), program.state, program.windows.Form1);
    for (auto _ : state) Diagram(program.Table(), program.state, program.windows.Form3);
}

void BM_Export(benchmark::State& state, Cells cells) {
    Program program(cells);
    const QTemporaryDir folder;
    const std::string path = folder.filePath("sample.txt").toStdString();
    for (auto _ : state) WriteSampleFile(path, program.Table());
}

// Diagram meets a cell that is no number: from the failure to the real box, shown and closed.
void BM_ConversionErrorBox(benchmark::State& state, Cells cells) {
    Program program(cells);
    Calculate(program.Table(), program.state, program.windows.Form1);
    FillGrid(program.windows.Form1.Grid(), cells, false);
    const auto diagram = Application::WithDefaultErrorBox(
        [&] { Diagram(program.Table(), program.state, program.windows.Form3); });
    for (auto _ : state) {
        QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
        diagram();
    }
}

#define SAMPLE2D_BOUNDED_BENCHMARK(function)                                         \
    BENCHMARK_CAPTURE(function, short, Cells::Short)->Unit(benchmark::kMillisecond); \
    BENCHMARK_CAPTURE(function, limit, Cells::Limit)->Unit(benchmark::kMillisecond)

SAMPLE2D_BOUNDED_BENCHMARK(BM_Repaint);
SAMPLE2D_BOUNDED_BENCHMARK(BM_Calculate);
SAMPLE2D_BOUNDED_BENCHMARK(BM_Diagram);
SAMPLE2D_BOUNDED_BENCHMARK(BM_Export);
SAMPLE2D_BOUNDED_BENCHMARK(BM_ConversionErrorBox);

class RatioReporter : public RunTimesReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("cells of %zu bytes against cells of %zu (target at most 10x and 100 ms):\n",
                    MaxCellTextBytes, ShortLength);
        for (const char* name :
             {"BM_Repaint", "BM_Calculate", "BM_Diagram", "BM_Export", "BM_ConversionErrorBox"}) {
            const double shortTime = Time(std::string(name) + "/short");
            const double limitTime = Time(std::string(name) + "/limit");
            if (shortTime > 0 && limitTime > 0) {
                std::printf("  %-22s %8.3f ms against %8.3f ms: %.1fx\n", name, limitTime,
                            shortTime, limitTime / shortTime);
            }
        }
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    InitFloatEnvironment();
    Application application(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
