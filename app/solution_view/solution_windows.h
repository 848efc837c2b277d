// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/report/report_content.h"
#include "app/solution_view/latest_job.h"
#include "solution/worked_solution.h"
#include "stats/result_table.h"
#include "stats/sample_table.h"

class CheckWindow;
class QAction;
class QMenu;
class QWidget;
class SolutionWindow;
class WorkedSolution;
struct FrameSizes;
struct LastCalculation;

// What the result block's commands read from the main window.
struct MainWindowParts {
    // The sample that the grid holds now.
    std::function<SampleTable()> gridSample;
    // The text that a result's value label shows.
    std::function<QString(ResultLabel)> shownResult;
    // The result block, its title included, on the screen.
    std::function<QRect()> resultBlock;
    // The files of the grid's sample, which the windows' saving refuses to overwrite.
    std::function<std::vector<std::string>()> sampleFiles;
};

// What the main window shows beyond its six results: the last Calculate's worked solution, the
// commands on it (F3 «Ход решения», F4 «Проверить решение», Ctrl+P the report) and on the
// results (Ctrl+Shift+C copies them), and the two windows, created when one of them is first
// asked for, since building them costs start-up time. They open side by side where the screen
// has the room, else the check beside the main window's result block.
//
// The exact arithmetic of a sample may take long, so the solution is worked out away from the
// GUI thread after each Calculate: until it is there the windows say «Считается…», a report
// asked for opens once it is, and a newer Calculate supersedes it.
//
// A sample file opened in «Ход решения» is read and worked out away from the GUI thread too,
// and then shown there, checked and reported on in place of the grid's sample, which the main
// window's results and tooltips keep; the next Calculate takes the windows back to the grid.
//
// The forecast's point chosen in «Ход решения» holds while the program runs: the solution shown
// is worked out anew at it, and so is every later Calculate's, whose main window's texts do not
// depend on it.
class SolutionWindows : public QObject {
    Q_OBJECT

public:
    // The commands act in `mainWindow`, whose parts they read; the report's preview opens over
    // the active window.
    SolutionWindows(QWidget& mainWindow, MainWindowParts parts);
    ~SolutionWindows() override;

    // The keys of the three commands on the solution, as a line for the status bar.
    static QString CommandKeysLine();

    // The commands' keys act in `window` too.
    void AddCommandKeys(QWidget& window) const;
    // The result block's context menu: the one place that lists its commands.
    void FillMenu(QMenu& menu) const;

    // Calculate has worked on `table`: succeeded tells whether it showed every result.
    void Calculated(const SampleTable& table, bool succeeded);
    // The grid has changed; the solution window says whether it holds the calculated sample.
    void SampleEdited() const;
    // The step of the last Calculate that gives `label`'s value, then CommandKeysLine(); empty
    // before a Calculate, while it is worked out, or when the sample has no worked solution.
    QString Tooltip(ResultLabel label) const;

    // The windows once one of them has been asked for, else null.
    SolutionWindow* Solution() const { return solutionWindow_.get(); }
    CheckWindow* Check() const { return checkWindow_.get(); }

signals:
    // The last Calculate's worked solution is there, and with it the tooltips.
    void solved();

private slots:
    void ShowSolution();
    void ShowCheck();
    void PrintReport();
    void CopyResults() const;

private:
    QAction* AddCommand(QWidget& mainWindow, const char* text, const QKeySequence& key);
    void Solved(std::shared_ptr<const LastCalculation> calculation);
    void OpenSampleFile(const std::string& fileName);
    void ChangeForecast(const ForecastPoint& forecast);
    // Works the grid's calculated sample out at the forecast's point.
    void Solve();
    void Opened(std::shared_ptr<const LastCalculation> calculation);
    // What the windows show: the opened file's solution, else the last Calculate's.
    const std::shared_ptr<const LastCalculation>& Shown() const;
    // Whether the solution shown is there and not being worked out anew, which a report waits
    // for.
    bool ShownIsWorkedOut() const;
    // Works out the report of the last Calculate, whose solution is there.
    void StartReport();
    // The solution shown when it is a whole sample's, else null.
    std::shared_ptr<const WorkedSolution> CalculatedSolution() const;
    void CreateWindows();
    // Where each window opens first: beside the other one when that is open, else where the
    // pair would stand.
    QRect FirstSolutionFrame() const;
    QRect FirstCheckFrame() const;
    QRect ScreenArea() const;
    FrameSizes SolutionSizes() const;
    FrameSizes CheckSizes() const;

    QWidget& mainWindow_;
    MainWindowParts parts_;
    QAction* showSolution_;
    QAction* checkSolution_;
    QAction* printReport_;
    QAction* copyResults_;
    // The sample of the last Calculate, and whether it showed every result.
    std::optional<SampleTable> calculated_;
    bool succeeded_ = false;
    // Null until the last Calculate's solution is there; shared with the windows.
    std::shared_ptr<const LastCalculation> lastCalculation_;
    LatestJob<std::shared_ptr<const LastCalculation>> solving_;
    // Null unless a file opened in «Ход решения» is shown since the last Calculate.
    std::shared_ptr<const LastCalculation> openedFile_;
    LatestJob<std::shared_ptr<const LastCalculation>> opening_;
    // The file shown or being opened in «Ход решения», as the system names it.
    std::string openedFileName_;
    ForecastPoint forecast_;
    // A report asked for opens over this window once its content is worked out.
    QPointer<QWidget> reportParent_;
    bool reportWaitsForSolution_ = false;
    LatestJob<ReportContent> reporting_;
    std::unique_ptr<SolutionWindow> solutionWindow_;
    std::unique_ptr<CheckWindow> checkWindow_;
    bool solutionShownBefore_ = false;
    bool checkShownBefore_ = false;
};
