// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// What every terminal command shares: its exit status, how it writes a file's name, and how it
// answers a wrong command line.

inline constexpr int ExitAllCalculated = 0;
inline constexpr int ExitSomeFailed = 1;
inline constexpr int ExitBadUsage = 2;

// The name as given, but the output must stay UTF-8 and keep one line a file: a byte that
// begins no UTF-8 character (a name from an archive made on Windows) and a control character
// (a TAB or a line end would break the table) show as "?", as ls shows them on a terminal.
std::string TerminalFileName(std::string_view name);

// The problem and a pointer to --help on stderr; the status for bad usage.
int ReportBadUsage(const std::string& problem);
