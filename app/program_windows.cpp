// SPDX-License-Identifier: GPL-3.0-or-later

#include "program_windows.h"

#include "app/window_placement.h"

ProgramWindows::ProgramWindows(const SampleCommands& commands)
    : Form1([this]() -> TAboutBox& { return AboutBox(); }, Form3, commands) {
    // Closing the main window ends the program even while the diagram window is open.
    Form3.setAttribute(Qt::WA_QuitOnClose, false);
    Form1.AddResultCommandKeys(Form3);
}

void ProgramWindows::ShowMainWindow() {
    CentreOnScreen(Form1);
    Form1.show();
}

TAboutBox& ProgramWindows::AboutBox() {
    if (!aboutBox_) aboutBox_ = std::make_unique<TAboutBox>(&Form1);
    return *aboutBox_;
}
