#include "program_windows.h"

#include "app/window_placement.h"

ProgramWindows::ProgramWindows() : Form1(AboutBox, Form3), AboutBox(&Form1) {
    // Closing the main window ends the program even while the diagram window is open.
    Form3.setAttribute(Qt::WA_QuitOnClose, false);
}

void ProgramWindows::ShowMainWindow() {
    CentreOnScreen(Form1);
    Form1.show();
}
