// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"

// The exit status of the terminal commands.
inline constexpr int ExitAllCalculated = 0;
inline constexpr int ExitSomeFailed = 1;
inline constexpr int ExitBadUsage = 2;

// --print: for each file, the sample read as the import reads it and calculated as Calculate
// does, one line in UTF-8: the file name, then the six value labels' texts in the window's
// order (x̄, ȳ, R, r, a1, a0) as a window opened on that file alone would show them, TAB-
// separated; a failure adds its message as the last field. True when every file calculated.
bool PrintResults(const std::vector<std::string>& files, std::FILE* out);

// The name as given, but the output must stay UTF-8 and keep one line a file: a byte that
// begins no UTF-8 character (a name from an archive made on Windows) and a control character
// (a TAB or a line end would break the table) show as "?", as ls shows them on a terminal.
std::string TerminalFileName(std::string_view name);

// Answers a command that needs no window (Print, Steps, Help, Version, BadUsage) and gives the exit
// status. The floating-point environment and the decimal mark must be set.
int RunTerminalCommand(const CommandLine& commandLine);

// The problem and a pointer to --help on stderr; the status for bad usage.
int ReportBadUsage(const std::string& problem);
