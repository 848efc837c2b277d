// SPDX-License-Identifier: GPL-3.0-or-later

// Saves the program's windows as PNG images for the README, on any Qt platform (make screenshot
// runs it offscreen): the main window with x = 1..50, y = 2x + 1 calculated, the about box, and
// the diagram of that sample.
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <cstdio>
#include <string>

#include "app/application.h"
#include "app/program_start.h"
#include "app/program_windows.h"
#include "app/sample_grid.h"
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
                           SaveDiagram(windows, folder);
        return saved ? 0 : 1;
    });
}
