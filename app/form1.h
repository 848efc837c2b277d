// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMainWindow>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/sample_commands.h"
#include "history/sample_history.h"
#include "stats/calc_state.h"
#include "stats/calculation.h"

namespace Ui {
class TForm1;
}

class QAction;
class QContextMenuEvent;
class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QMenu;
class CheckWindow;
class SampleGrid;
class SolutionWindow;
class SolutionWindows;
class TAboutBox;
class TForm3;

// The main window: the sample grid, the result block, Calculate and Diagram, the menu with
// import, export, close and about. Every command of the program is one of its handlers.
//
// Its fonts are Liberation Sans: it has Arial's metrics, stands closest to MS Sans Serif among
// the fonts a Linux desktop has, and holds every character of Windows-1251, so the window asks
// for no fallback fonts (NoFontMerging in form1.ui). Naming it directly, rather than through a
// substitute, keeps Qt from searching fallbacks too; those searches were most of start-up.
//
// The handlers and widgets keep the names the window was specified with; the key to them:
//
//   Handler               Command                                      Key
//   FormCreate            the grid's headings, once at creation        -
//   StringGrid1KeyPress   a typed key: '.' becomes the decimal mark    -
//   ElPopupButton1Click   "Calc&ulate" (ElPopupButton1)                Alt+U
//   ElPopupButton2Click   "Diagra&m" (ElPopupButton2)                  Alt+M
//   N5Click               Файл (N1) > Импорт выборки (N5)              Ctrl+I
//   Save1Click            Файл > Экспорт выборки (Save1)               Ctrl+E
//   N2Click               Файл > Закрыть (N2)                          Alt+F4
//   N3Click               Справка (About1) > О программе... (N3)       -
//
// Beyond those: F3 here and in the diagram window, and the result block's context menu, show
// «Ход решения», the worked solution of the last Calculate; each value label's tooltip gives
// its step of it. Ctrl+P there and «Печать отчёта…» in that menu open the report's print
// preview (PrintReport), Ctrl+Shift+C and «Копировать результаты» copy the six results. After a
// successful Calculate the status bar names those keys for a while.
//
// The value label of each result is in the results' table (stats/result_table.h).
class TForm1 : public QMainWindow, public CalcReceiver {
    Q_OBJECT

public:
    // The diagram window is created after this window, the about box when first asked for;
    // this window only keeps them. Calculate, Diagram and import run `commands`.
    TForm1(std::function<TAboutBox&()> aboutBox, TForm3& form3, const SampleCommands& commands);
    ~TForm1() override;

    SampleGrid& Grid() const;
    QLabel& ResultLabelOf(ResultLabel label) const;

    // Imports the file as the import command does once the open dialog has given its name;
    // throws FileIoError. The name, the system's bytes (local_file_name.h), becomes the open
    // dialog's proposal.
    void ImportFile(const std::string& fileName);
    // The same behind the events that wait already, with failures in the default error box:
    // for a file named on the command line or dropped on the window.
    void ImportFileLater(const std::string& fileName);

    void ShowResult(ResultLabel label, const std::string& text) override;
    void ShowInputError(std::optional<SampleCell> cell) override;
    void SetDiagramEnabled(bool enabled) override;

    // The keys of the result block's commands (F3, F4) act in `window` too, as in this one.
    void AddResultCommandKeys(QWidget& window) const;
    // The «Ход решения» window once F3 has first shown it, else null.
    SolutionWindow* Solution() const;
    // The «Проверить решение» window once F4 has first shown it, else null.
    CheckWindow* Check() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private slots:
    void StringGrid1KeyPress(char& key);
    void ShowPastedRows(int rows, qsizetype dataLines, bool groupsJoined);
    void ElPopupButton1Click();
    void ElPopupButton2Click();
    void N5Click();
    void Save1Click();
    void N2Click();
    void N3Click();
    void SampleEdited();
    void ShowTooltips();

private:
    void FormCreate();
    QRect ResultBlock() const;
    void ConnectHandlers();
    void SetUpStatusBar();
    void ShowCommandKeys();
    void FitResultLabels();
    void FindValueLabels();
    void NameResultLabels();

    std::unique_ptr<Ui::TForm1> ui;
    // Every change of the sample, for Ctrl+Z in the grid; made once the grid is there.
    std::unique_ptr<SampleHistory> history_;
    std::function<TAboutBox&()> aboutBox_;
    TForm3& form3_;
    const SampleCommands& commands_;
    std::array<QLabel*, ResultTable.size()> valueLabels_{};
    CalcState calcState_;
    // The labels that the running Calculate has written, which get the new tooltips.
    std::array<bool, ResultTable.size()> shownDuringCalculate_{};
    // Owned as this window's child.
    SolutionWindows* solutionWindows_ = nullptr;
    // The files that hold the grid's sample: the last imported and the last exported one, which
    // the other windows must not overwrite.
    std::vector<std::string> SampleFiles() const;

    // The names proposed by the save and open dialogs: the last confirmed ones.
    QString saveDialog1FileName_;
    std::string openDialog1FileName_;
    std::string exportedFileName_;
};
