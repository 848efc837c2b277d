#pragma once

#include "app/about_box.h"
#include "app/form1.h"
#include "app/form3.h"

// The program's three windows, created at start-up in this order and kept to the end: the
// main window, then the about box and the diagram window, both hidden.
class ProgramWindows {
public:
    ProgramWindows();

    // Centred on the screen, as at every start.
    void ShowMainWindow();

    TForm1 Form1;
    TAboutBox AboutBox;
    TForm3 Form3;
};
