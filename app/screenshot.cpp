// SPDX-License-Identifier: GPL-3.0-or-later

// Saves the program's windows as PNG images for the README, on any Qt platform (make screenshot
// runs it offscreen): the main window with x = 1..50, y = 2x + 1 calculated, the about box, and
// the diagram of that sample, «Ход решения» of a sample with a spread, and report.pdf, the
// report of another one, which make screenshot turns into a PNG.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <cstdio>
#include <string>

#include "app/application.h"
#include "app/program_start.h"
#include "app/program_windows.h"
#include "app/report_page.h"
#include "app/sample_grid.h"
#include "app/solution_window.h"
#include "stats/number_text.h"

namespace {

bool SaveImage(QWidget& window, const QDir& folder, const QString& fileName) {
    QApplication::processEvents();
    return window.grab().save(folder.filePath(fileName));
}

bool SaveMainWindow(ProgramWindows& windows, const QDir& folder) {
    SampleGrid& grid = windows.Form1.Grid();
    for (int row = 1; row <= SampleSize; ++row) {
        grid.SetCell(SampleTable::ColumnX, row, std::to_string(row));
        grid.SetCell(SampleTable::ColumnY, row, std::to_string(2 * row + 1));
    }
    windows.Form1.findChild<QPushButton*>("ElPopupButton1")->click();
    windows.Form1.show();
    windows.Form1.activateWindow();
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
    return SaveImage(window, folder, "solution-window.png");
}

bool SaveReport(const QDir& folder) {
    SampleTable table;
    for (int row = 1; row <= SampleSize; ++row) {
        table.SetCell(SampleTable::ColumnX, row, std::to_string(row));
        table.SetCell(SampleTable::ColumnY, row,
                      std::to_string(2 * row + row * 37 % 23) + "," + std::to_string(row % 10));
    }
    const QByteArray pdf =
        ReportPage(table, DefaultReportDigits, "Иванов И. И., гр. 101").PdfBytes();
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
        ProgramWindows windows;
        const bool saved = SaveMainWindow(windows, folder) && SaveAboutBox(windows, folder) &&
                           SaveDiagram(windows, folder) && SaveSolution(windows, folder) &&
                           SaveReport(folder);
        return saved ? 0 : 1;
    });
}
