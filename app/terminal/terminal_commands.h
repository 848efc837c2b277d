// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

#include "app/terminal/command_line.h"

class TerminalOutput;

// --print: for each file, the sample read as the import reads it and calculated as Calculate
// does, one line in UTF-8: the file name, then the six value labels' texts in the window's
// order (x̄, ȳ, R, r, a1, a0) as a window opened on that file alone would show them, TAB-
// separated; a failure adds its message as the last field. True when every file calculated.
bool PrintResults(const std::vector<std::string>& files, TerminalOutput& out);

// Answers a command that needs no window (Print, Steps, Check, Help, Version, BadUsage) and gives
// the exit status: output that did not arrive, or an exception that reached this far, is a
// failure told on stderr (TerminalOutput, RunCatchingEveryException). The floating-point
// environment and the decimal mark must be set.
int RunTerminalCommand(const CommandLine& commandLine);
