// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <optional>
#include <string>

class Application;
class ProgramWindows;

// The start-up that the program, the screenshot tool and the window tests share, in its fixed
// order: the floating-point unit, the application object, the decimal mark and the program's
// icon. `run` then works with the application; what it returns is the exit status.
int StartApplication(int& argc, char* argv[], const std::function<int(Application&)>& run);

// Shows the main window, imports `fileName` once the event loop runs, and runs the loop until
// the main window closes.
int RunMainWindow(Application& application, ProgramWindows& windows,
                  const std::optional<std::string>& fileName);

// The program: the terminal commands (--print, --steps, --check, --report, --help, --version)
// answer without any window or display, and end with an exit status even when an exception
// reaches them; otherwise the three windows run, with the file named on the command line
// imported.
int RunProgram(int& argc, char* argv[]);
