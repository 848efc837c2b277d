#pragma once

#include <functional>

#include "app/program_windows.h"

// The program's start-up in its fixed order: the floating-point unit, the application object,
// the decimal mark, the three windows, then the event loop until the main window closes.
// `windowsCreated` sees the windows just before the main window is shown.
int RunProgram(int& argc, char* argv[], const std::function<void(ProgramWindows&)>& windowsCreated);
