// SPDX-License-Identifier: GPL-3.0-or-later

// Saves the program's windows as PNG images for the README, on any Qt platform (make screenshot
// runs it offscreen): the main window with x = 1..50, y = 2x + 1 calculated and the keys of the
// windows on its results in the status bar, the about box, and the diagram of that sample, «Ход
// решения» of a sample with a spread, the check of a student's values for another one, and
// report.pdf, the report of a third, which make screenshot turns into a PNG.
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <cstdio>
#include <string>

#include "app/application.h"
#include "app/grid/sample_grid.h"
#include "app/program_start.h"
#include "app/program_windows.h"
#include "app/report/report_page.h"
#include "app/solution_view/check_window.h"
#include "app/solution_view/solution_window.h"
#include "check/tests/samples.h"
#include "solution/shown_digits.h"
#include "stats/number_text.h"

namespace {

bool SaveImage(QWidget& window, const QDir& folder, const QString& fileName) {
    QApplication::processEvents();
    return window.grab().save(folder.filePath(fileName));
}

// The solution is worked out away from the GUI thread; its picture waits for it, a while at most.
void WaitUntilWorkedOut(const SolutionWindow& window) {
    constexpr int LongestWaitMs = 10000;
    const QDeadlineTimer deadline(LongestWaitMs);
    const auto* busy = window.findChild<QLabel*>("CalculatingLine");
    const auto* view = window.findChild<QTextBrowser*>("SolutionView");
    while (!deadline.hasExpired() && (!busy->isHidden() || view->toPlainText() == "Считается…")) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

bool SaveMainWindow(ProgramWindows& windows, const QDir& folder) {
    SampleGrid& grid = windows.Form1.Grid();
    for (int row = 1; row <= SampleSize; ++row) {
        grid.SetCell(SampleTable::ColumnX, row, std::to_string(row));
        grid.SetCell(SampleTable::ColumnY, row, std::to_string(2 * row + 1));
    }
    // Shown first: the status bar covers its own text with the keys' line only in a window
    // that is visible.
    windows.Form1.show();
    windows.Form1.activateWindow();
    windows.Form1.findChild<QPushButton*>("ElPopupButton1")->click();
    return SaveImage(windows.Form1, folder, "main-window.png");
}

bool SaveAboutBox(ProgramWindows& windows, const QDir& folder) {
    TAboutBox& box = windows.AboutBox();
    box.show();
    box.activateWindow();
    const bool saved = SaveImage(box, folder, "about-box.png");
    box.hide();
    return saved;
}

bool SaveDiagram(ProgramWindows& windows, const QDir& folder) {
    windows.Form1.findChild<QPushButton*>("ElPopupButton2")->click();
    return SaveImage(windows.Form3, folder, "diagram.png");
}

// A sample with a spread, so that every step of the solution has a value.
bool SaveSolution(ProgramWindows& windows, const QDir& folder) {
    SampleGrid& grid = windows.Form1.Grid();
    for (int row = 1; row <= SampleSize; ++row) {
        grid.SetCell(SampleTable::ColumnY, row, std::to_string(row + 7 * row % 13));
    }
    windows.Form1.findChild<QPushButton*>("ElPopupButton1")->click();
    windows.Form1.findChild<QAction*>("ShowSolution")->trigger();
    SolutionWindow& window = *windows.Form1.Solution();
    window.resize(780, 620);
    WaitUntilWorkedOut(window);
    return SaveImage(window, folder, "solution-window.png");
}

// Some right, one rounded early, one with the other divisor and one that follows from it, a
// table value, a wrong strength, and a field still being typed.
bool SaveCheckWindow(ProgramWindows& windows, const QDir& folder) {
    const SampleTable table = Samples().front().table;
    SampleGrid& grid = windows.Form1.Grid();
    for (int row = 1; row <= SampleSize; ++row) {
        grid.SetCell(SampleTable::ColumnX, row, table.X(row));
        grid.SetCell(SampleTable::ColumnY, row, table.Y(row));
    }
    windows.Form1.findChild<QPushButton*>("ElPopupButton1")->click();
    windows.Form1.findChild<QAction*>("CheckSolution")->trigger();
    CheckWindow& window = *windows.Form1.Check();
    const std::pair<const char*, const char*> answers[] = {{"sum_x", "1075,5"},
                                                           {"sum_xy", "18 110,8"},
                                                           {"mean_x", "21,51"},
                                                           {"mean_y", "15,75"},
                                                           {"mean_x2", "507,8"},
                                                           {"var_x", "45,14"},
                                                           {"s2_x", "45,16"},
                                                           {"s_x", "6,72"},
                                                           {"R", "24,00"},
                                                           {"r", "0,946"},
                                                           {"strength", "прямая высокая"},
                                                           {"a1", "0,5208"},
                                                           {"t_crit_05", "2,02"},
                                                           {"conclusion", "значим"}};
    for (const auto& [name, value] : answers) {
        window.findChild<QLineEdit*>(QString("Field_") + name)->setText(value);
    }
    window.activateWindow();
    QApplication::processEvents();
    window.findChild<QLineEdit*>("Field_mean_x")->setFocus();
    QApplication::processEvents();
    window.findChild<QPushButton*>("Reveal")->click();
    // As designed, every name on one line; the screen of the offscreen platform is too small
    // to open it so beside the solution.
    window.resize(window.sizeHint().width(), 716);
    return SaveImage(window, folder, "check-window.png");
}

bool SaveReport(const QDir& folder) {
    SampleTable table;
    for (int row = 1; row <= SampleSize; ++row) {
        table.SetCell(SampleTable::ColumnX, row, std::to_string(row));
        table.SetCell(SampleTable::ColumnY, row,
                      std::to_string(2 * row + row * 37 % 23) + "," + std::to_string(row % 10));
    }
    const QByteArray pdf =
        ReportPage(table, DefaultShownDigits, "Иванов И. И., гр. 101").PdfBytes();
    QFile file(folder.filePath("report.pdf"));
    return file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size();
}

}  // namespace

int main(int argc, char* argv[]) {
    return StartApplication(argc, argv, [&argc, argv](Application&) {
        if (argc != 2) {
            std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
            return 2;
        }
        SetDecimalMark(',');
        const QDir folder(QString::fromLocal8Bit(argv[1]));
        ProgramWindows windows(RealSampleCommands);
        const bool saved = SaveMainWindow(windows, folder) && SaveAboutBox(windows, folder) &&
                           SaveDiagram(windows, folder) && SaveSolution(windows, folder) &&
                           SaveCheckWindow(windows, folder) && SaveReport(folder);
        return saved ? 0 : 1;
    });
}
