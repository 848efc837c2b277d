// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "check/solution_check.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;

// «Проверить решение»: a field for each quantity of the worked solution, judged as it is typed
// against the last successful Calculate, with a mark and the verdict beside it and the summary
// on top. «Показать верное значение» shows the exact value of the current field alone. Ctrl+S
// saves the form with its verdicts as an answers file, Ctrl+O loads one. Closing only hides it.
class CheckWindow : public QWidget {
    Q_OBJECT

public:
    explicit CheckWindow(QWidget* parent = nullptr);
    ~CheckWindow() override;

    // The solution the fields are judged against from now on; null before a successful
    // Calculate.
    void ShowSolution(std::shared_ptr<const WorkedSolution> solution);
    // «Считается…» until the next ShowSolution.
    void ShowCalculating();
    // Saving refuses to overwrite any of `files()`: the sample's own files.
    void KeepFilesIntact(std::function<std::vector<std::string>()> files) {
        keptFiles_ = std::move(files);
    }
    // Visible if hidden, then to the front and active; placed by its owner before it is first
    // shown.
    void Show();
    // The size it was designed for; minimumSizeHint() is the least at which nothing is cut.
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        QLabel* title;
        QLineEdit* field;
        QLabel* mark;
        QLabel* verdict;
        bool revealed = false;
    };

    QWidget* CreateForm();
    QScrollArea* CreateFields();
    // Each handler shows a failure in the default error box, and the fields stay as they are.
    void ConnectHandlers();
    void JudgeAll();
    void RevealCurrent();
    void SaveAnswers();
    void OpenAnswers();
    AnswerSheet Sheet() const;
    void ShowVerdict(std::size_t item, const std::optional<Verdict>& verdict);
    void LoadFile(const QString& fileName);

    QStackedWidget* pages_;
    QLabel* notCalculated_;
    QLabel* summary_;
    QPushButton* reveal_;
    QPushButton* save_;
    QPushButton* open_;
    std::vector<Row> rows_;
    std::size_t currentRow_ = 0;
    std::shared_ptr<const WorkedSolution> solution_;
    std::unique_ptr<SolutionCheck> check_;
    SheetVerdict verdicts_;
    // The names of no quantity in the answers file loaded last, which the summary keeps naming:
    // the student sees what the check passed over.
    std::vector<std::string> skippedNames_;
    // The dialogs' proposal: the last confirmed name.
    QString fileName_;
    std::function<std::vector<std::string>()> keptFiles_ = [] {
        return std::vector<std::string>();
    };
};
