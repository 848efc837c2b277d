// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/report/report_content.h"
#include "app/solution_view/latest_job.h"
#include "app/solution_view/solution_file_types.h"
#include "solution/worked_solution.h"

class QAction;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTextBrowser;
class QTextDocument;
struct LastCalculation;

// «Ход решения»: the worked solution of the last Calculate, every value to the chosen number of
// significant digits. Ctrl+C copies the whole solution as HTML and plain text (a selection in
// the text alone, where there is one), Ctrl+S saves it in one of SolutionFileTypes(), the
// report PDF among them; Ctrl+P and «Печать отчёта…» in the text's context menu open the
// report's print preview at the chosen digits. Ctrl+O «Открыть выборку…» asks for a sample
// file, which its owner then works out for this window alone; the title names the file shown.
// The bar's «Прогноз» chooses the forecast's point, xₚ = k·x̄ or xₚ itself, for its owner to work
// the solution out at; a text that is no such point is marked, and the point stays. Closing the
// window only hides it.
class SolutionWindow : public QWidget {
    Q_OBJECT

public:
    explicit SolutionWindow(QWidget* parent = nullptr);
    ~SolutionWindow() override;

    // What the window shows from now on; null before the first Calculate.
    void ShowCalculation(std::shared_ptr<const LastCalculation> calculation);
    // «Считается…» while Calculate's sample is worked out, until the next ShowCalculation.
    void ShowCalculating();
    // Whether the grid no longer holds the calculated sample.
    void ShowSampleChanged(bool changed);
    // The busy line while a chosen file is read and worked out; the view keeps what it shows.
    void ShowOpening();
    // The file's reading failed: the view still shows what it did.
    void ShowOpeningFailed();
    // The busy line while the solution shown is worked out anew; the view keeps what it shows.
    void ShowSolving();
    // Visible if hidden, then to the front and active; placed by its owner before it is first
    // shown.
    void Show();
    // Saving refuses to overwrite any of `files()`: the sample's own files.
    void KeepFilesIntact(std::function<std::vector<std::string>()> files) {
        keptFiles_ = std::move(files);
    }
    // The size it was designed for.
    QSize sizeHint() const override;
    // A button below the solution for a command of another window, with the command's text.
    void AddCommandButton(QAction& command);

signals:
    // The user chose a sample file to be shown here, by its name as the system takes it.
    void sampleFileChosen(const std::string& fileName);
    // The user applied a point of the forecast (Enter, or leaving the field).
    void forecastChosen(const ForecastPoint& forecast);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void Render();
    void CopySolution();
    void SaveSolution();
    void PrintReport();
    void OpenSampleFile();
    void ShowTextMenu(const QPoint& position);

private:
    // The solution's texts at some digits, worked out away from the GUI thread.
    struct Rendered {
        // Held, so that a newer calculation cannot take its place in memory.
        std::shared_ptr<const LastCalculation> calculation;
        int digits;
        QString html;
        QString plainText;
        // What the view shows: its HTML, with the table in pieces, and once shown its document.
        QString viewHtml;
        std::shared_ptr<QTextDocument> shown;
        // None when the main window's Calculate failed.
        std::optional<ReportContent> report;
    };

    // What the forecast's field holds: k of xₚ = k·x̄, or xₚ itself.
    enum ForecastKind { ForecastFactor, ForecastValue, ForecastKinds };

    QHBoxLayout* CreateForecastField();
    void ConnectHandlers();
    // The field's text as a point of its kind, or why it is none.
    void ApplyForecast();
    void ChooseForecastKind(int kind);
    // Empty: the field holds the point in effect.
    void MarkForecastProblem(const QString& problem);
    // Works out the texts of the calculation at the chosen digits, unless a job does already.
    void StartRendering();
    void ShowRendered(Rendered rendered);
    void ShowHtml(const QString& html);
    void ShowDocument(std::shared_ptr<QTextDocument> document);
    // Whether the texts worked out last are the ones chosen now.
    bool RenderedIsCurrent() const;
    // A command that needs the texts while they are worked out runs once they are there.
    bool DeferredUntilRendered(void (SolutionWindow::*command)());
    // The solution at the chosen digits; none before a Calculate or after a failed one, or
    // while it is worked out.
    std::optional<SolutionTexts> Texts() const;

    QLabel* changedLine_;
    // «Считается…» while the texts are worked out.
    QLabel* busyLine_;
    // Empty, taking no room, until a command button comes.
    QHBoxLayout* commands_;
    QSpinBox* digits_;
    QComboBox* forecastKind_;
    QLineEdit* forecastText_;
    // Each kind's text that was last applied, which choosing the kind brings back.
    std::array<QString, ForecastKinds> appliedForecastTexts_;
    QTextBrowser* view_;
    QAction* printReport_;
    QAction* openSample_;
    std::shared_ptr<const LastCalculation> calculation_;
    bool calculating_ = false;
    std::optional<Rendered> rendered_;
    // What the view shows, and what a hidden view is to show once the window is shown.
    std::shared_ptr<QTextDocument> shown_;
    std::shared_ptr<QTextDocument> waiting_;
    LatestJob<Rendered> rendering_;
    // What the running job works out; its calculation lives while the job holds it.
    std::pair<const LastCalculation*, int> renderingFor_;
    void (SolutionWindow::*afterRendering_)() = nullptr;
    // The view shows an older calculation or other digits than chosen; a hidden window
    // renders when it is shown again.
    bool stale_ = true;
    // The save dialog's proposal: the last confirmed name.
    QString fileName_;
    // The open dialog's proposal: the file chosen last, as the system names it.
    std::string openedFileName_;
    std::function<std::vector<std::string>()> keptFiles_ = [] {
        return std::vector<std::string>();
    };
};
