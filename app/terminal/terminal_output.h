// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// What every terminal command shares: its exit status, how it writes a file's name, how it
// answers a wrong command line, how its output is written, and that no exception leaves it.

inline constexpr int ExitAllCalculated = 0;
inline constexpr int ExitSomeFailed = 1;
inline constexpr int ExitBadUsage = 2;

// The name as given, but the output must stay UTF-8 and keep one line a file: a byte that
// begins no UTF-8 character (a name from an archive made on Windows) and a control character
// (a TAB or a line end would break the table, a NUL would cut the line) show as "?", as ls
// shows them on a terminal. Every text that comes from a file is shown by the same rule.
std::string TerminalFileName(std::string_view name);

// A command that ran out of memory; the main window's box keeps its English "Out of memory".
inline constexpr char TerminalOutOfMemoryText[] = "не хватило памяти";

// The problem and a pointer to --help on stderr; the status for bad usage.
int ReportBadUsage(const std::string& problem);

// The standard output of a command. A stream keeps only that a write failed, not why; the
// first failure's cause is kept here, so that the end can tell it.
class TerminalOutput {
public:
    explicit TerminalOutput(std::FILE* stream) : stream_(stream) {}

    void Write(std::string_view text);

    // Closes the stream and gives `status` when everything written has arrived. Otherwise the
    // output is incomplete: the cause goes to stderr, and the status is at least ExitSomeFailed.
    // A reader that has closed its end (`| head -1`) wanted no more: that ends without a word.
    int Finish(int status);

private:
    std::FILE* stream_;
    // The errno of the first failed write, 0 when it did not say why; none while all arrived.
    std::optional<int> firstFailure_;
};

// The command's exit status. An exception that the command itself did not answer (an
// std::bad_alloc, an std::invalid_argument from deep inside) is told on stderr and gives
// ExitBadUsage, rather than abort the program.
int RunCatchingEveryException(const std::function<int()>& command);
