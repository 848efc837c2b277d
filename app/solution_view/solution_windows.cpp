// SPDX-License-Identifier: GPL-3.0-or-later
#include "solution_windows.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QScreen>
#include <QStringList>
#include <QWidget>
#include <utility>

#include "app/application.h"
#include "app/report/report_content.h"
#include "app/report/report_preview.h"
#include "app/solution_view/check_window.h"
#include "app/solution_view/last_calculation.h"
#include "app/solution_view/solution_window.h"
#include "app/window_placement.h"
#include "solution/shown_digits.h"
#include "solution/solution_document.h"

namespace {

const char* const ShowSolutionText = "Ход решения…";
const char* const CheckSolutionText = "Проверить решение…";
const char* const PrintReportText = "Печать отчёта…";
constexpr int TooltipDigits = 10;
// «Ход решения» shows its table of the 50 rows whole, at the default digits, from this width of
// its client area on; its steps wrap to any width.
constexpr int SolutionNeededWidth = 520;

}  // namespace

SolutionWindows::SolutionWindows(QWidget& mainWindow, MainWindowParts parts)
    : QObject(&mainWindow),
      mainWindow_(mainWindow),
      parts_(std::move(parts)),
      showSolution_(AddCommand(mainWindow, ShowSolutionText, Qt::Key_F3)),
      checkSolution_(AddCommand(mainWindow, CheckSolutionText, Qt::Key_F4)),
      // No menu of the windows has Ctrl+P.
      printReport_(AddCommand(mainWindow, PrintReportText, QKeySequence(Qt::CTRL | Qt::Key_P))) {
    showSolution_->setObjectName("ShowSolution");
    checkSolution_->setObjectName("CheckSolution");
    // Any command may run out of memory.
    connect(showSolution_, &QAction::triggered, this,
            Application::WithDefaultErrorBox([this] { ShowSolution(); }));
    connect(checkSolution_, &QAction::triggered, this,
            Application::WithDefaultErrorBox([this] { ShowCheck(); }));
    connect(printReport_, &QAction::triggered, this,
            Application::WithDefaultErrorBox([this] { PrintReport(); }));
}

SolutionWindows::~SolutionWindows() = default;

QAction* SolutionWindows::AddCommand(QWidget& mainWindow, const char* text,
                                     const QKeySequence& key) {
    auto* action = new QAction(text, &mainWindow);
    action->setShortcut(key);
    action->setShortcutVisibleInContextMenu(true);
    mainWindow.addAction(action);
    return action;
}

void SolutionWindows::AddCommandKeys(QWidget& window) const {
    window.addAction(showSolution_);
    window.addAction(checkSolution_);
    window.addAction(printReport_);
}

void SolutionWindows::FillMenu(QMenu& menu) const {
    menu.addAction(showSolution_);
    menu.addAction(checkSolution_);
    menu.addAction(printReport_);
}

void SolutionWindows::Calculated(const SampleTable& table, bool succeeded) {
    lastCalculation_ = std::make_shared<const LastCalculation>(table);
    succeeded_ = succeeded;
    if (solutionWindow_) {
        solutionWindow_->ShowCalculation(lastCalculation_);
        solutionWindow_->ShowSampleChanged(false);
    }
    if (checkWindow_) checkWindow_->ShowSolution(CalculatedSolution());
}

void SolutionWindows::SampleEdited() const {
    if (!solutionWindow_ || !lastCalculation_) return;
    solutionWindow_->ShowSampleChanged(!SameSample(lastCalculation_->table, parts_.gridSample()));
}

// The value's step at ten digits; r adds the test of its significance.
QString SolutionWindows::Tooltip(ResultLabel label) const {
    if (!lastCalculation_ || !lastCalculation_->solution) return {};
    const WorkedSolution& solution = *lastCalculation_->solution;
    QStringList lines{QString::fromStdString(StepLine(solution, QuantityOf(label), TooltipDigits))};
    if (label == ResultLabel::CorrXY) {
        lines << QString::fromStdString(StepLine(solution, Quantity::t, TooltipDigits))
              << QString::fromStdString(solution.Conclusion());
    }
    return "<p style='white-space:pre'>" + lines.join('\n').toHtmlEscaped().replace('\n', "<br>") +
           "</p>";
}

std::shared_ptr<const WorkedSolution> SolutionWindows::CalculatedSolution() const {
    if (!lastCalculation_ || !lastCalculation_->solution ||
        !lastCalculation_->solution->WindowFailure().empty()) {
        return nullptr;
    }
    return {lastCalculation_, &*lastCalculation_->solution};
}

// Both at once: where one opens first depends on the room the other needs.
void SolutionWindows::CreateWindows() {
    if (solutionWindow_) return;
    solutionWindow_ = std::make_unique<SolutionWindow>();
    solutionWindow_->AddCommandButton(*checkSolution_);
    solutionWindow_->ShowCalculation(lastCalculation_);
    SampleEdited();
    checkWindow_ = std::make_unique<CheckWindow>();
    checkWindow_->ShowSolution(CalculatedSolution());
}

void SolutionWindows::ShowCheck() {
    CreateWindows();
    if (!checkShownBefore_) PlaceFrame(*checkWindow_, FirstCheckFrame());
    checkShownBefore_ = true;
    checkWindow_->Show();
}

void SolutionWindows::ShowSolution() {
    CreateWindows();
    if (!solutionShownBefore_) PlaceFrame(*solutionWindow_, FirstSolutionFrame());
    solutionShownBefore_ = true;
    solutionWindow_->Show();
}

QRect SolutionWindows::ScreenArea() const {
    return mainWindow_.screen()->availableGeometry();
}

FrameSizes SolutionWindows::SolutionSizes() const {
    const QSize needed(SolutionNeededWidth, solutionWindow_->minimumSizeHint().height());
    return FrameSizesOf(*solutionWindow_, needed, solutionWindow_->sizeHint());
}

FrameSizes SolutionWindows::CheckSizes() const {
    return FrameSizesOf(*checkWindow_, checkWindow_->minimumSizeHint(), checkWindow_->sizeHint());
}

// The solution on the left, the check on the right, as a page is read.
QRect SolutionWindows::FirstSolutionFrame() const {
    const QRect area = ScreenArea();
    if (checkWindow_->isVisible()) {
        const QRect check = FrameOf(*checkWindow_);
        const QRect beside = FrameBeside(area, check, SolutionSizes());
        if (!beside.intersects(check)) return beside;
    } else if (const auto pair = SideBySide(area, SolutionSizes(), CheckSizes())) {
        return pair->first;
    }
    return CentredFrame(area, SolutionSizes());
}

// Where the check has no room beside the solution, it leaves the main window's results in
// sight, which is what the student checks against.
QRect SolutionWindows::FirstCheckFrame() const {
    const QRect area = ScreenArea();
    if (solutionWindow_->isVisible()) {
        const QRect solution = FrameOf(*solutionWindow_);
        const QRect beside = FrameBeside(area, solution, CheckSizes());
        if (!beside.intersects(solution)) return beside;
    } else if (const auto pair = SideBySide(area, SolutionSizes(), CheckSizes())) {
        return pair->second;
    }
    return FrameBeside(area, parts_.resultBlock(), CheckSizes());
}

// The report shows the sample of a successful Calculate, as the result labels do.
void SolutionWindows::PrintReport() {
    OpenReportPreview(QApplication::activeWindow(), succeeded_ ? &lastCalculation_->table : nullptr,
                      DefaultShownDigits);
}
