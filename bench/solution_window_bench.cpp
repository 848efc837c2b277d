// SPDX-License-Identifier: GPL-3.0-or-later

// «Ход решения», offscreen: F3 to the window's first paint, the first time (the window is built)
// and again (it is only shown), judged against Qt's bare text view showing the same HTML, and
// beside opening the about box from its menu item to its first paint; and changing the digits
// from 4 to 15 up to the repainted text. A window has painted when its whole first paint pass is
// over, which the event loop's next turn marks.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/application.h"
#include "app/grid/sample_grid.h"
#include "app/program_start.h"
#include "app/program_windows.h"
#include "app/solution_view/solution_window.h"
#include "bench/run_times_reporter.h"
#include "solution/solution_document.h"
#include "stats/number_text.h"

namespace {

// Notes the time at which the first paint pass of a window is over, from a given start.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(std::function<void()> afterPaint = {})
        : afterPaint_(std::move(afterPaint)) {
        qApp->installEventFilter(this);
    }

    void Start(const QString& windowTitle) {
        windowTitle_ = windowTitle;
        seconds_.reset();
        painted_ = false;
        clock_.start();
    }
    // The next paint pass, timed from the same start.
    void NextPaint() {
        seconds_.reset();
        painted_ = false;
    }
    // Runs the events until the window has painted; its seconds since Start().
    double Wait() {
        while (!seconds_) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return *seconds_;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && !painted_ && widget &&
            widget->window()->windowTitle() == windowTitle_) {
            painted_ = true;
            QTimer::singleShot(0, this, [this] {
                seconds_ = clock_.nsecsElapsed() / 1e9;
                if (afterPaint_) afterPaint_();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> afterPaint_;
    QString windowTitle_;
    QElapsedTimer clock_;
    bool painted_ = false;
    std::optional<double> seconds_;
};

const QString SolutionTitle = "Ход решения";
const QString AboutTitle = "О программе";
const QString BareTitle = "QTextBrowser";

// The windows at start-up with a sample of 50 rows calculated, the main window shown.
std::unique_ptr<ProgramWindows> CalculatedWindows() {
    auto windows = std::make_unique<ProgramWindows>(RealSampleCommands);
    SampleGrid& grid = windows->Form1.Grid();
    for (int row = 1; row <= SampleSize; ++row) {
        grid.SetCell(SampleTable::ColumnX, row, std::to_string(row) + ",25");
        grid.SetCell(SampleTable::ColumnY, row, std::to_string(row * 37 % 101) + ",5");
    }
    windows->Form1.findChild<QPushButton*>("ElPopupButton1")->click();
    windows->ShowMainWindow();
    windows->Form1.activateWindow();
    QCoreApplication::processEvents();
    return windows;
}

// The window works its texts out away from the GUI thread and says «Считается…» meanwhile: it
// has shown the solution once the texts are there and painted.
double UntilSolutionPainted(SolutionWindow& window, FirstPaint& paint) {
    const auto* busy = window.findChild<QLabel*>("CalculatingLine");
    const auto* view = window.findChild<QTextBrowser*>("SolutionView");
    while (!busy->isHidden() || view->toPlainText() == "Считается…")
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    paint.NextPaint();
    window.update();
    return paint.Wait();
}

// F3 acts in the active window.
double OpenSolution(ProgramWindows& windows, FirstPaint& paint) {
    windows.Form1.activateWindow();
    QCoreApplication::processEvents();
    paint.Start(SolutionTitle);
    QTest::keyClick(windows.Form1.windowHandle(), Qt::Key_F3);
    return UntilSolutionPainted(*windows.Form1.Solution(), paint);
}

double OpenAboutBox(ProgramWindows& windows, FirstPaint& paint) {
    paint.Start(AboutTitle);
    windows.Form1.findChild<QAction*>("N3")->trigger();
    return paint.Wait();
}

void CloseAboutBox(ProgramWindows& windows) {
    windows.AboutBox().done(0);
}

enum class Opening { First, Again };

void BM_OpenSolutionWindow(benchmark::State& state, Opening opening) {
    FirstPaint paint;
    std::unique_ptr<ProgramWindows> windows = CalculatedWindows();
    for (auto _ : state) {
        if (opening == Opening::First) windows = CalculatedWindows();
        state.SetIterationTime(OpenSolution(*windows, paint));
        windows->Form1.Solution()->close();
        QCoreApplication::processEvents();
    }
}

void BM_OpenAboutBox(benchmark::State& state, Opening opening) {
    std::unique_ptr<ProgramWindows> windows = CalculatedWindows();
    // The box is modal: it is closed from its own loop once it has painted.
    FirstPaint paint([&windows] { CloseAboutBox(*windows); });
    for (auto _ : state) {
        if (opening == Opening::First) windows = CalculatedWindows();
        state.SetIterationTime(OpenAboutBox(*windows, paint));
        QCoreApplication::processEvents();
    }
}

// The fair baseline: Qt's own text view alone, the size of the solution window, given the same
// HTML; what showing this content costs in Qt at least.
void BM_BareTextBrowser(benchmark::State& state) {
    FirstPaint paint;
    std::unique_ptr<ProgramWindows> windows = CalculatedWindows();
    const QString html = QString::fromStdString(
        RenderHtml(BuildSolutionDocument(WorkedSolution::Solve(windows->Form1.Grid().Table()), 4)));
    OpenSolution(*windows, paint);
    const QSize size = windows->Form1.Solution()->size();
    for (auto _ : state) {
        QTextBrowser browser;
        browser.setWindowTitle(BareTitle);
        browser.resize(size);
        paint.Start(BareTitle);
        browser.setHtml(html);
        browser.show();
        state.SetIterationTime(paint.Wait());
    }
}

void BM_DigitsFrom4To15(benchmark::State& state) {
    FirstPaint paint;
    std::unique_ptr<ProgramWindows> windows = CalculatedWindows();
    OpenSolution(*windows, paint);
    auto& digits = *windows->Form1.Solution()->findChild<QSpinBox*>("Digits");
    for (auto _ : state) {
        paint.Start(SolutionTitle);
        digits.setValue(15);
        state.SetIterationTime(UntilSolutionPainted(*windows->Form1.Solution(), paint));
        digits.setValue(4);
        UntilSolutionPainted(*windows->Form1.Solution(), paint);
    }
}

BENCHMARK_CAPTURE(BM_OpenAboutBox, first, Opening::First)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK_CAPTURE(BM_OpenSolutionWindow, first, Opening::First)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK_CAPTURE(BM_OpenAboutBox, again, Opening::Again)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK_CAPTURE(BM_OpenSolutionWindow, again, Opening::Again)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_BareTextBrowser)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_DigitsFrom4To15)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();

class RatioReporter : public RunTimesReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* opening : {"first", "again"}) {
            const std::string suffix = std::string("/") + opening + "/repeats:5/manual_time_median";
            const double solution = Time("BM_OpenSolutionWindow" + suffix);
            const double about = Time("BM_OpenAboutBox" + suffix);
            if (solution > 0 && about > 0) {
                std::printf("solution window / about box, %s opening: %.2fx\n", opening,
                            solution / about);
            }
        }
        const double first = Time("BM_OpenSolutionWindow/first/repeats:5/manual_time_median");
        const double bare = Time("BM_BareTextBrowser/repeats:5/manual_time_median");
        if (first > 0 && bare > 0) {
            std::printf(
                "solution window, first opening / bare text view: %.2fx (target at most 2x)\n",
                first / bare);
        }
        const double digits = Time("BM_DigitsFrom4To15/repeats:5/manual_time_median");
        if (digits > 0) std::printf("digits 4 to 15: %.1f ms (target under 50 ms)\n", digits);
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    return StartApplication(argc, argv, [&argc, argv](Application&) {
        SetDecimalMark(',');
        benchmark::Initialize(&argc, argv);
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        return 0;
    });
}
