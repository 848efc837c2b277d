// SPDX-License-Identifier: GPL-3.0-or-later
#include "solution_windows.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <utility>

#include "app/application.h"
#include "app/local_file_name.h"
#include "app/message_boxes.h"
#include "app/report/report_preview.h"
#include "app/solution_view/check_window.h"
#include "app/solution_view/last_calculation.h"
#include "app/solution_view/solution_window.h"
#include "app/terminal/sample_file_solution.h"
#include "app/window_placement.h"
#include "solution/exact_sample.h"
#include "solution/shown_digits.h"

namespace {

const char* const ShowSolutionText = "Ход решения…";
const char* const CheckSolutionText = "Проверить решение…";
const char* const PrintReportText = "Печать отчёта…";
const char* const CopyResultsText = "Копировать результаты";
const char* const CommandKeysText = "F3 — ход решения, F4 — проверить решение, Ctrl+P — отчёт";
const char* const FirstCalculateText = "Сначала нажмите Calculate";
const QString OpenFailedText = QStringLiteral("Не удалось открыть выборку «%1»: %2");
const char* const ResultsHtmlStart =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n<html><head><meta "
    "http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"><title>Результаты</title>"
    "</head><body>\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n";
const char* const ResultsHtmlEnd = "</table>\n</body></html>\n";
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
      // No menu of the windows has Ctrl+P or Ctrl+Shift+C.
      printReport_(AddCommand(mainWindow, PrintReportText, QKeySequence(Qt::CTRL | Qt::Key_P))),
      copyResults_(
          AddCommand(mainWindow, CopyResultsText, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C))),
      solving_(
          *this, [this](std::shared_ptr<const LastCalculation> done) { Solved(std::move(done)); },
          [this](const QString& failure) {
              Solved(std::make_shared<const LastCalculation>(*calculated_, failure));
          }),
      opening_(
          *this, [this](std::shared_ptr<const LastCalculation> done) { Opened(std::move(done)); },
          [this](const QString& failure) {
              if (solutionWindow_) solutionWindow_->ShowOpeningFailed();
              TheMessageBoxes().ShowErrorMessage(failure);
              // A report asked for while the file shown was read again is of the file as shown.
              if (reportWaitsForSolution_ && ShownIsWorkedOut()) StartReport();
          }),
      reporting_(
          *this,
          [this](ReportContent content) {
              if (reportParent_) {
                  OpenReportPreview(reportParent_, std::move(content));
              }
          },
          [](const QString& failure) { TheMessageBoxes().ShowErrorMessage(failure); }) {
    showSolution_->setObjectName("ShowSolution");
    checkSolution_->setObjectName("CheckSolution");
    copyResults_->setObjectName("CopyResults");
    // Nothing to copy before the first Calculate.
    copyResults_->setEnabled(false);
    // Any command may run out of memory.
    connect(showSolution_, &QAction::triggered, this,
            Application::WithDefaultErrorBox([this] { ShowSolution(); }));
    connect(checkSolution_, &QAction::triggered, this,
            Application::WithDefaultErrorBox([this] { ShowCheck(); }));
    connect(printReport_, &QAction::triggered, this,
            Application::WithDefaultErrorBox([this] { PrintReport(); }));
    connect(copyResults_, &QAction::triggered, this,
            Application::WithDefaultErrorBox([this] { CopyResults(); }));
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

QString SolutionWindows::CommandKeysLine() {
    return CommandKeysText;
}

void SolutionWindows::AddCommandKeys(QWidget& window) const {
    window.addAction(showSolution_);
    window.addAction(checkSolution_);
    window.addAction(printReport_);
    window.addAction(copyResults_);
}

void SolutionWindows::FillMenu(QMenu& menu) const {
    menu.addAction(showSolution_);
    menu.addAction(checkSolution_);
    menu.addAction(printReport_);
    // The windows' commands above, the results' below.
    menu.addSeparator();
    menu.addAction(copyResults_);
}

void SolutionWindows::Calculated(const SampleTable& table, bool succeeded) {
    calculated_ = table;
    succeeded_ = succeeded;
    copyResults_->setEnabled(true);
    lastCalculation_.reset();
    openedFile_.reset();
    opening_.Cancel();
    reportWaitsForSolution_ = false;
    reporting_.Cancel();
    if (solutionWindow_) {
        solutionWindow_->ShowCalculating();
        solutionWindow_->ShowSampleChanged(false);
    }
    if (checkWindow_) checkWindow_->ShowCalculating();
    Solve();
    // Built while the user reads the results, not when F3 or F4 is pressed: the check's form of
    // every quantity takes a few tens of milliseconds.
    QTimer::singleShot(0, this, &SolutionWindows::CreateWindows);
}

void SolutionWindows::Solve() {
    solving_.Start([table = *calculated_, forecast = forecast_] {
        return std::make_shared<const LastCalculation>(table, forecast);
    });
}

void SolutionWindows::Solved(std::shared_ptr<const LastCalculation> calculation) {
    lastCalculation_ = std::move(calculation);
    // A file opened meanwhile stays in the windows until the next Calculate.
    if (!openedFile_) {
        if (solutionWindow_) solutionWindow_->ShowCalculation(lastCalculation_);
        if (checkWindow_) checkWindow_->ShowSolution(CalculatedSolution());
        if (reportWaitsForSolution_) StartReport();
    }
    emit solved();
}

const std::shared_ptr<const LastCalculation>& SolutionWindows::Shown() const {
    return openedFile_ ? openedFile_ : lastCalculation_;
}

// The name shown is the file's own, without its folder, as a title has room for.
void SolutionWindows::OpenSampleFile(const std::string& fileName) {
    openedFileName_ = fileName;
    const QString shownName = ShownFileName(fileName);
    solutionWindow_->ShowOpening();
    opening_.Start([fileName, shownName, forecast = forecast_] {
        try {
            return std::make_shared<const LastCalculation>(SolveSampleFile(fileName, forecast),
                                                           QFileInfo(shownName).fileName());
        } catch (const SampleFileFailure& failure) {
            throw SampleFileFailure(
                OpenFailedText.arg(shownName, QString::fromStdString(failure.Message()))
                    .toStdString());
        }
    });
}

void SolutionWindows::Opened(std::shared_ptr<const LastCalculation> calculation) {
    openedFile_ = std::move(calculation);
    const bool reportAskedFor = std::exchange(reportWaitsForSolution_, false);
    reporting_.Cancel();
    solutionWindow_->ShowSampleChanged(false);
    solutionWindow_->ShowCalculation(openedFile_);
    checkWindow_->ShowSolution(CalculatedSolution());
    if (reportAskedFor) StartReport();
}

// The file is read again, as the grid's sample is worked out again, rather than kept as pairs:
// either way the job is the one that showed it.
void SolutionWindows::ChangeForecast(const ForecastPoint& forecast) {
    if (forecast.factor == forecast_.factor && forecast.x == forecast_.x) return;
    forecast_ = forecast;
    const bool fileComing = openedFile_ || opening_.Running();
    if (fileComing) OpenSampleFile(openedFileName_);
    // The grid's solution is shown again only after the next Calculate, once a file is shown.
    if (openedFile_ || !calculated_) return;
    // Until Calculate's own solution is there the windows say «Считается…» already.
    if (lastCalculation_ && !fileComing) solutionWindow_->ShowSolving();
    Solve();
}

void SolutionWindows::SampleEdited() const {
    if (!solutionWindow_ || !calculated_ || openedFile_) return;
    solutionWindow_->ShowSampleChanged(!SameSample(*calculated_, parts_.gridSample()));
}

// The keys of the windows that show more come after the step.
QString SolutionWindows::Tooltip(ResultLabel label) const {
    if (!lastCalculation_ || !lastCalculation_->solution) return {};
    const QString lines = lastCalculation_->steps[ResultIndex(label)] + '\n' + CommandKeysLine();
    return "<p style='white-space:pre'>" + lines.toHtmlEscaped().replace('\n', "<br>") + "</p>";
}

std::shared_ptr<const WorkedSolution> SolutionWindows::CalculatedSolution() const {
    const std::shared_ptr<const LastCalculation>& shown = Shown();
    if (!shown || !shown->solution || !shown->solution->WindowFailure().empty()) {
        return nullptr;
    }
    return {shown, &*shown->solution};
}

// Both at once: where one opens first depends on the room the other needs.
void SolutionWindows::CreateWindows() {
    if (solutionWindow_) return;
    const bool calculating = calculated_ && !lastCalculation_;
    solutionWindow_ = std::make_unique<SolutionWindow>();
    solutionWindow_->KeepFilesIntact(parts_.sampleFiles);
    solutionWindow_->AddCommandButton(*checkSolution_);
    // F4 checks what the window shows, a file opened in it too.
    solutionWindow_->addAction(checkSolution_);
    connect(solutionWindow_.get(), &SolutionWindow::sampleFileChosen, this,
            &SolutionWindows::OpenSampleFile);
    connect(solutionWindow_.get(), &SolutionWindow::forecastChosen, this,
            &SolutionWindows::ChangeForecast);
    checkWindow_ = std::make_unique<CheckWindow>();
    checkWindow_->KeepFilesIntact(parts_.sampleFiles);
    if (calculating) {
        solutionWindow_->ShowCalculating();
        checkWindow_->ShowCalculating();
    } else {
        solutionWindow_->ShowCalculation(lastCalculation_);
        checkWindow_->ShowSolution(CalculatedSolution());
    }
    SampleEdited();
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

// Each name and value as the main window shows them: TAB-separated lines for a spreadsheet,
// ending with CR LF as the grid's copy does, and an HTML table for a document.
void SolutionWindows::CopyResults() const {
    QString text;
    QString html = ResultsHtmlStart;
    for (const ResultRow& result : ResultTable) {
        const QString name = QString::fromUtf8(result.quantity);
        const QString value = parts_.shownResult(result.label);
        text += name + '\t' + value + "\r\n";
        html += "<tr><td>" + name.toHtmlEscaped() + "</td><td>" + value.toHtmlEscaped() +
                "</td></tr>\n";
    }
    auto* data = new QMimeData;
    data->setText(text);
    data->setHtml(html + ResultsHtmlEnd);
    QApplication::clipboard()->setMimeData(data);
}

// The report shows the sample of a successful Calculate, as the result labels do, or the first
// rows alone of a grid whose other rows are empty, or the file opened, as «Ход решения» does.
void SolutionWindows::PrintReport() {
    if (!openedFile_ && !succeeded_ && !(calculated_ && LeadingRowsSample(*calculated_))) {
        TheMessageBoxes().ShowErrorMessage(FirstCalculateText);
        return;
    }
    reportParent_ = QApplication::activeWindow();
    if (ShownIsWorkedOut()) {
        StartReport();
    } else {
        reportWaitsForSolution_ = true;
    }
}

bool SolutionWindows::ShownIsWorkedOut() const {
    if (openedFile_) return !opening_.Running();
    return lastCalculation_ && !solving_.Running();
}

void SolutionWindows::StartReport() {
    reportWaitsForSolution_ = false;
    const std::shared_ptr<const LastCalculation> calculation = Shown();
    if (!calculation->solution) {
        TheMessageBoxes().ShowErrorMessage(calculation->failure);
        return;
    }
    reporting_.Start([calculation] {
        return BuildReportContent(*calculation->solution, SolvedPairs(*calculation),
                                  DefaultShownDigits, QString());
    });
}
