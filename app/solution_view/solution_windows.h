// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/report/report_content.h"
#include "app/solution_view/latest_job.h"
#include "stats/result_table.h"
#include "stats/sample_table.h"

class CheckWindow;
class QAction;
class QMenu;
class QWidget;
class SolutionWindow;
class WorkedSolution;
struct LastCalculation;

// What the main window shows beyond its six results: the last Calculate's worked solution, the
// three commands on it (F3 «Ход решения», F4 «Проверить решение», Ctrl+P the report) and the
// two windows, each created when first asked for, since building it costs start-up time.
//
// The exact arithmetic of a sample may take long, so the solution is worked out away from the
// GUI thread after each Calculate: until it is there the windows say «Считается…», a report
// asked for opens once it is, and a newer Calculate supersedes it.
class SolutionWindows : public QObject {
    Q_OBJECT

public:
    // The commands act in `mainWindow`, whose grid holds `gridSample()`; the report's preview
    // opens over the window it was asked from.
    // `sampleFiles()` are the files of the grid's sample, which the windows' saving refuses to
    // overwrite.
    SolutionWindows(QWidget& mainWindow, std::function<SampleTable()> gridSample,
                    std::function<std::vector<std::string>()> sampleFiles);
    ~SolutionWindows() override;

    // The commands' keys act in `window` too.
    void AddCommandKeys(QWidget& window) const;
    // The result block's context menu: the one place that lists its commands.
    void FillMenu(QMenu& menu) const;

    // Calculate has worked on `table`: succeeded tells whether it showed every result.
    void Calculated(const SampleTable& table, bool succeeded);
    // The grid has changed; the solution window says whether it holds the calculated sample.
    void SampleEdited() const;
    // The step of the last Calculate that gives `label`'s value; empty before one, while it is
    // worked out, or when the sample has no worked solution.
    QString Tooltip(ResultLabel label) const;

    // The windows once first shown, else null.
    SolutionWindow* Solution() const { return solutionWindow_.get(); }
    CheckWindow* Check() const { return checkWindow_.get(); }

signals:
    // The last Calculate's worked solution is there, and with it the tooltips.
    void solved();

private slots:
    void ShowSolution();
    void ShowCheck();
    void PrintReport();

private:
    QAction* AddCommand(QWidget& mainWindow, const char* text, const QKeySequence& key);
    void Solved(std::shared_ptr<const LastCalculation> calculation);
    // Works out the report of the last Calculate, whose solution is there.
    void StartReport();
    // The solution of the last Calculate when it succeeded, else null.
    std::shared_ptr<const WorkedSolution> CalculatedSolution() const;

    std::function<SampleTable()> gridSample_;
    std::function<std::vector<std::string>()> sampleFiles_;
    QAction* showSolution_;
    QAction* checkSolution_;
    QAction* printReport_;
    // The sample of the last Calculate, and whether it showed every result.
    std::optional<SampleTable> calculated_;
    bool succeeded_ = false;
    // Null until the last Calculate's solution is there; shared with the windows.
    std::shared_ptr<const LastCalculation> lastCalculation_;
    LatestJob<std::shared_ptr<const LastCalculation>> solving_;
    // A report asked for opens over this window once its content is worked out.
    QPointer<QWidget> reportParent_;
    bool reportWaitsForSolution_ = false;
    LatestJob<ReportContent> reporting_;
    std::unique_ptr<SolutionWindow> solutionWindow_;
    std::unique_ptr<CheckWindow> checkWindow_;
};
