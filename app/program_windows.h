// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>

#include "app/about_box.h"
#include "app/form1.h"
#include "app/form3.h"
#include "app/sample_commands.h"

// The program's three windows: the main window, then the diagram window, hidden, created at
// start-up and kept to the end; the about box is created, hidden, when first needed, since
// building it costs start-up time and shows nothing.
class ProgramWindows {
public:
    // The main window's commands: RealSampleCommands, or a test's.
    explicit ProgramWindows(const SampleCommands& commands);

    // Centred on the screen, as at every start.
    void ShowMainWindow();
    TAboutBox& AboutBox();

    TForm1 Form1;
    TForm3 Form3;

private:
    // Destroyed before its parent, the main window.
    std::unique_ptr<TAboutBox> aboutBox_;
};
