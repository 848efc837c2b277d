// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

// What the program is asked to do by its arguments (without the program's own name).
struct CommandLine {
    enum class Command { Window, Print, Help, Version, BadUsage };

    Command command = Command::Window;
    // Window: the file to import, if any; Print: every file to print, at least one.
    std::vector<std::string> files;
    // BadUsage: what is wrong, in Russian.
    std::string problem;
};

// --print, --help or --version before any "--", or a bad usage that no option of Qt's can
// explain: the program answers in the terminal and starts no window, so it needs no display.
bool AnswersInTerminal(const std::vector<std::string>& arguments);

// --help and --version win over everything else; after "--" every argument is a file name.
// Qt's own options (-platform, -style, ...) must have been taken out already.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);
