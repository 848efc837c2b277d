// SPDX-License-Identifier: GPL-3.0-or-later
// sample2d --report on one file, as a whole process, against a process linked to the same Qt
// libraries that starts offscreen, writes an empty one-page PDF and exits (report_bench_baseline
// beside this file); and Ctrl+P to the print preview's first painted page against opening the
// about box to its first paint. The ratios follow the table.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/grid/sample_grid.h"
#include "app/program_windows.h"
#include "bench/process_runs.h"
#include "bench/run_times_reporter.h"
#include "stats/float_env.h"
#include "stats/number_text.h"

namespace {

std::filesystem::path BesideThisBenchmark(const char* name) {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
}

std::filesystem::path TemporaryPath(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("report_bench_" + std::to_string(getpid()) + "_" + name);
}

// x = 1..50 and y = 2x + 1 with a scatter, as the export writes it; whole numbers, which read
// with any decimal mark.
std::string SampleFile() {
    const std::filesystem::path path = TemporaryPath("sample.txt");
    std::ofstream file(path, std::ios::binary);
    file << "heading\r\n(note)\r\n \r\n";
    for (int row = 1; row <= 50; ++row) {
        file << row << "\t" << 2 * row + 1 + row * 37 % 11 << "\r\n";
    }
    return path.string();
}

void BM_QtLinkedProcessWritesAnEmptyPdf(benchmark::State& state) {
    const std::string pdf = TemporaryPath("empty.pdf").string();
    RunRepeatedly(state, {BesideThisBenchmark("report_bench_baseline").string(), pdf},
                  ThrownAway::OutputAndErrors);
    std::filesystem::remove(pdf);
}

void BM_ReportOneFile(benchmark::State& state) {
    const std::string file = SampleFile();
    const std::string pdf = TemporaryPath("report.pdf").string();
    RunRepeatedly(state, {SAMPLE2D_PROGRAM, "--report", file, "-o", pdf},
                  ThrownAway::OutputAndErrors);
    std::filesystem::remove(file);
    std::filesystem::remove(pdf);
}

// The windows with a calculated sample, made once for both window benchmarks.
ProgramWindows& Windows() {
    static ProgramWindows* windows = [] {
        auto* made = new ProgramWindows(RealSampleCommands);
        SampleGrid& grid = made->Form1.Grid();
        for (int row = 1; row <= SampleSize; ++row) {
            grid.SetCell(SampleTable::ColumnX, row, std::to_string(row));
            grid.SetCell(SampleTable::ColumnY, row, std::to_string(2 * row + 1));
        }
        made->Form1.findChild<QPushButton*>("ElPopupButton1")->click();
        made->ShowMainWindow();
        QApplication::processEvents();
        return made;
    }();
    return *windows;
}

// Notes the time of the first paint of a widget that `painted` picks, then closes its dialog.
class FirstPaint : public QObject {
public:
    FirstPaint(std::function<bool(QWidget&)> painted) : painted_(std::move(painted)) {
        qApp->installEventFilter(this);
        timer_.start();
    }
    ~FirstPaint() override { qApp->removeEventFilter(this); }
    double Seconds() const { return seconds_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::Paint || seconds_ >= 0 || !widget || !painted_(*widget))
            return false;
        seconds_ = timer_.nsecsElapsed() / 1e9;
        if (auto* dialog = qobject_cast<QDialog*>(widget->window()))
            QTimer::singleShot(0, dialog, &QDialog::reject);
        return false;
    }

private:
    std::function<bool(QWidget&)> painted_;
    QElapsedTimer timer_;
    double seconds_ = -1;
};

// Far more than a report takes to be worked out and painted.
constexpr qint64 PaintGiveUpMs = 10000;

void TimeToFirstPaint(benchmark::State& state, const std::function<void()>& open,
                      const std::function<bool(QWidget&)>& painted) {
    for (auto _ : state) {
        // The offscreen platform gives the main window no activation back after a dialog, and
        // its shortcuts act only while it is active.
        Windows().Form1.activateWindow();
        QApplication::processEvents();
        FirstPaint paint(painted);
        open();
        // The report opens once its content is worked out away from the GUI thread.
        QElapsedTimer waited;
        waited.start();
        while (paint.Seconds() < 0 && waited.elapsed() < PaintGiveUpMs)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        if (paint.Seconds() < 0) {
            state.SkipWithError("nothing was painted");
            return;
        }
        state.SetIterationTime(paint.Seconds());
        QApplication::processEvents();
    }
}

void BM_CtrlPToThePreviewsFirstPaint(benchmark::State& state) {
    TimeToFirstPaint(
        state,
        [] { QTest::keyClick(Windows().Form1.windowHandle(), Qt::Key_P, Qt::ControlModifier); },
        // The pages are painted on the viewport of the preview's scroll area.
        [](QWidget& widget) {
            auto* view = qobject_cast<QAbstractScrollArea*>(widget.parentWidget());
            return view && view->viewport() == &widget &&
                   qobject_cast<QPrintPreviewWidget*>(view->parentWidget());
        });
}

void BM_AboutBoxToItsFirstPaint(benchmark::State& state) {
    TimeToFirstPaint(
        state, [] { Windows().Form1.findChild<QAction*>("N3")->trigger(); },
        [](QWidget& widget) { return &widget == &Windows().AboutBox(); });
}

BENCHMARK(BM_QtLinkedProcessWritesAnEmptyPdf)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReportOneFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CtrlPToThePreviewsFirstPaint)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_AboutBoxToItsFirstPaint)->Unit(benchmark::kMillisecond)->UseManualTime();

class RatioReporter : public RunTimesReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        Ratio("--report / empty PDF", "BM_ReportOneFile/real_time",
              "BM_QtLinkedProcessWritesAnEmptyPdf/real_time", "target at most 3x");
        Ratio("preview / about box", "BM_CtrlPToThePreviewsFirstPaint/manual_time",
              "BM_AboutBoxToItsFirstPaint/manual_time", "reported");
    }

private:
    // The median where the runs were repeated.
    double Typical(const std::string& name) const {
        const double median = Time(name + "_median");
        return median > 0 ? median : Time(name);
    }
    void Ratio(const char* what, const char* measured, const char* baseline, const char* target) {
        if (Typical(measured) > 0 && Typical(baseline) > 0) {
            std::printf("%s: %.2fx (%s)\n", what, Typical(measured) / Typical(baseline), target);
        }
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    InitFloatEnvironment();
    QApplication application(argc, argv);
    SetDecimalMark(',');
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
