// SPDX-License-Identifier: GPL-3.0-or-later
#include "solution_windows.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>
#include <utility>

#include "app/application.h"
#include "app/message_boxes.h"
#include "app/report/report_preview.h"
#include "app/solution_view/check_window.h"
#include "app/solution_view/last_calculation.h"
#include "app/solution_view/solution_window.h"
#include "solution/shown_digits.h"

namespace {

const char* const ShowSolutionText = "Ход решения…";
const char* const CheckSolutionText = "Проверить решение…";
const char* const PrintReportText = "Печать отчёта…";
const char* const FirstCalculateText = "Сначала нажмите Calculate";

}  // namespace

SolutionWindows::SolutionWindows(QWidget& mainWindow, std::function<SampleTable()> gridSample,
                                 std::function<std::vector<std::string>()> sampleFiles)
    : QObject(&mainWindow),
      gridSample_(std::move(gridSample)),
      sampleFiles_(std::move(sampleFiles)),
      showSolution_(AddCommand(mainWindow, ShowSolutionText, Qt::Key_F3)),
      checkSolution_(AddCommand(mainWindow, CheckSolutionText, Qt::Key_F4)),
      // No menu of the windows has Ctrl+P.
      printReport_(AddCommand(mainWindow, PrintReportText, QKeySequence(Qt::CTRL | Qt::Key_P))),
      solving_(
          *this, [this](std::shared_ptr<const LastCalculation> done) { Solved(std::move(done)); },
          [this](const QString& failure) {
              Solved(std::make_shared<const LastCalculation>(*calculated_, failure));
          }),
      reporting_(
          *this,
          [this](ReportContent content) {
              if (reportParent_)
                  OpenReportPreview(reportParent_, std::move(content), lastCalculation_->table);
          },
          [](const QString& failure) { TheMessageBoxes().ShowErrorMessage(failure); }) {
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
    calculated_ = table;
    succeeded_ = succeeded;
    lastCalculation_.reset();
    reportWaitsForSolution_ = false;
    reporting_.Cancel();
    if (solutionWindow_) {
        solutionWindow_->ShowCalculating();
        solutionWindow_->ShowSampleChanged(false);
    }
    if (checkWindow_) checkWindow_->ShowCalculating();
    solving_.Start([table] { return std::make_shared<const LastCalculation>(table); });
}

void SolutionWindows::Solved(std::shared_ptr<const LastCalculation> calculation) {
    lastCalculation_ = std::move(calculation);
    if (solutionWindow_) solutionWindow_->ShowCalculation(lastCalculation_);
    if (checkWindow_) checkWindow_->ShowSolution(CalculatedSolution());
    if (reportWaitsForSolution_) StartReport();
    emit solved();
}

void SolutionWindows::SampleEdited() const {
    if (!solutionWindow_ || !calculated_) return;
    solutionWindow_->ShowSampleChanged(!SameSample(*calculated_, gridSample_()));
}

QString SolutionWindows::Tooltip(ResultLabel label) const {
    return lastCalculation_ ? lastCalculation_->tooltips[ResultIndex(label)] : QString();
}

std::shared_ptr<const WorkedSolution> SolutionWindows::CalculatedSolution() const {
    if (!lastCalculation_ || !lastCalculation_->solution ||
        !lastCalculation_->solution->WindowFailure().empty()) {
        return nullptr;
    }
    return {lastCalculation_, &*lastCalculation_->solution};
}

void SolutionWindows::ShowCheck() {
    if (!checkWindow_) {
        checkWindow_ = std::make_unique<CheckWindow>();
        checkWindow_->KeepFilesIntact(sampleFiles_);
        if (calculated_ && !lastCalculation_) {
            checkWindow_->ShowCalculating();
        } else {
            checkWindow_->ShowSolution(CalculatedSolution());
        }
    }
    checkWindow_->Show();
}

void SolutionWindows::ShowSolution() {
    if (!solutionWindow_) {
        solutionWindow_ = std::make_unique<SolutionWindow>();
        solutionWindow_->KeepFilesIntact(sampleFiles_);
        solutionWindow_->AddCommandButton(*checkSolution_);
        if (calculated_ && !lastCalculation_) {
            solutionWindow_->ShowCalculating();
        } else {
            solutionWindow_->ShowCalculation(lastCalculation_);
        }
        SampleEdited();
    }
    solutionWindow_->Show();
}

// The report shows the sample of a successful Calculate, as the result labels do.
void SolutionWindows::PrintReport() {
    if (!succeeded_) {
        TheMessageBoxes().ShowErrorMessage(FirstCalculateText);
        return;
    }
    reportParent_ = QApplication::activeWindow();
    if (lastCalculation_) {
        StartReport();
    } else {
        reportWaitsForSolution_ = true;
    }
}

void SolutionWindows::StartReport() {
    reportWaitsForSolution_ = false;
    const std::shared_ptr<const LastCalculation> calculation = lastCalculation_;
    if (!calculation->solution) {
        TheMessageBoxes().ShowErrorMessage(calculation->failure);
        return;
    }
    reporting_.Start([calculation] {
        return BuildReportContent(*calculation->solution, calculation->table, DefaultShownDigits,
                                  QString());
    });
}
