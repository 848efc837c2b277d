// SPDX-License-Identifier: GPL-3.0-or-later

// The Diagram command with one offscreen repaint of the window: the sample's own 4901 line
// points against the 100 001 at the line's bound, in one run, with their ratio at the end.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>

#include "app/chart_widget.h"
#include "app/form3.h"
#include "bench/run_times_reporter.h"
#include "stats/calculation.h"
#include "stats/float_env.h"
#include "stats/tests/silent_receiver.h"

namespace {

enum class Range { Sample, Bound };

// y = 2x + 1 over x = 1..50 (4901 line points), or over 0..1000.005, whose 100 000 steps of
// the extended 0.01 just stay below the end: 100 001 points, the bound of the fine line.
struct CalculatedSample {
    explicit CalculatedSample(Range range) {
        for (int row = 1; row <= SampleSize; ++row) {
            const int x = range == Range::Sample ? row : 20 * (row - 1);
            SetRow(row, std::to_string(x), std::to_string(2 * x + 1));
        }
        if (range == Range::Bound) SetRow(SampleSize, "1000005E-3", "200101E-2");
        SilentReceiver receiver;
        Calculate(table, state, receiver);
    }

    void SetRow(int row, std::string x, std::string y) {
        table.SetCell(SampleTable::ColumnX, row, std::move(x));
        table.SetCell(SampleTable::ColumnY, row, std::move(y));
    }

    SampleTable table;
    CalcState state;
};

long StatusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    }
    return -1;
}

// Resets the peak resident size, so that the next peak belongs to what runs after it.
void ResetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void DiagramAndRepaint(CalculatedSample& sample, TForm3& form) {
    Diagram(sample.table, sample.state, form);
    benchmark::DoNotOptimize(form.grab());
}

// Measured once, before any benchmark has grown the heap, on a window that has shown the
// sample's own diagram before, as the student's has.
double PeakGrowthAtBoundMegabytes() {
    CalculatedSample small(Range::Sample);
    CalculatedSample bound(Range::Bound);
    TForm3 form;
    DiagramAndRepaint(small, form);
    ResetPeakMemory();
    const long before = StatusKilobytes("VmRSS");
    DiagramAndRepaint(bound, form);
    return (StatusKilobytes("VmHWM") - before) / 1024.0;
}

void BM_DiagramAndRepaint(benchmark::State& state, Range range) {
    CalculatedSample sample(range);
    TForm3 form;
    DiagramAndRepaint(sample, form);
    ChartWidget& chart = *form.findChild<ChartWidget*>("Chart1");
    state.counters["line_points"] = static_cast<double>(chart.Series2().Points().size());
    for (auto _ : state) DiagramAndRepaint(sample, form);
}

BENCHMARK_CAPTURE(BM_DiagramAndRepaint, sample, Range::Sample)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DiagramAndRepaint, bound, Range::Bound)->Unit(benchmark::kMillisecond);

class RatioReporter : public RunTimesReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double sample = Time("BM_DiagramAndRepaint/sample");
        const double bound = Time("BM_DiagramAndRepaint/bound");
        if (sample > 0 && bound > 0) {
            std::printf("bound / sample: %.1fx (target at most 20x)\n", bound / sample);
        }
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    InitFloatEnvironment();
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("peak memory growth at the bound: %.1f MB (target at most 10 MB)\n",
                PeakGrowthAtBoundMegabytes());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
