// SPDX-License-Identifier: GPL-3.0-or-later

#include "command_line.h"

#include <algorithm>
#include <string_view>

namespace {

// Turns the program's arguments into one command with its files or a problem text, and tells
// beforehand whether the terminal alone can answer. AnswersInTerminal scans the raw list, where
// Qt's options may still stand, and consults ParseCommandLine only when no option precedes "--".
// ParseCommandLine gathers everything in one pass and checks it afterwards.
constexpr std::string_view EndOfOptions = "--";

// A lone "-" counts as a file name.
bool IsOption(std::string_view argument) {
    return argument.size() > 1 && argument.front() == '-';
}

CommandLine BadUsage(std::string problem) {
    return {CommandLine::Command::BadUsage, {}, std::move(problem)};
}

}  // namespace

bool AnswersInTerminal(const std::vector<std::string>& arguments) {
    const auto end = std::find(arguments.begin(), arguments.end(), EndOfOptions);
    const bool namesTerminalCommand = std::any_of(arguments.begin(), end, [](const auto& argument) {
        return argument == "--print" || argument == "--help" || argument == "--version";
    });
    // Every option of Qt's begins with "-"; the application object takes them out later.
    const bool mayHoldQtOptions = std::any_of(
        arguments.begin(), end, [](const auto& argument) { return IsOption(argument); });
    // Without options, the bad usage left is more than one file: "a.txt -- -b.txt" holds two names
    // and gives true. In "-style x a.txt" the "x" may belong to Qt, so the parse is not consulted.
    return namesTerminalCommand || (!mayHoldQtOptions && ParseCommandLine(arguments).command ==
                                                             CommandLine::Command::BadUsage);
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    bool print = false;
    std::vector<std::string> files;
    std::string unknownOption;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        if (optionsEnded || !IsOption(argument)) {
            files.push_back(argument);
        } else if (argument == EndOfOptions) {
            optionsEnded = true;
        } else if (argument == "--help") {
            return {CommandLine::Command::Help, {}, {}};
        } else if (argument == "--version") {
            return {CommandLine::Command::Version, {}, {}};
        } else if (argument == "--print") {
            print = true;
        } else if (unknownOption.empty()) {
            // The first unknown option is the one reported; the scan goes on because a later
            // --help or --version still wins.
            unknownOption = argument;
        }
    }
    if (!unknownOption.empty()) return BadUsage("неизвестный параметр «" + unknownOption + "»");
    if (print) {
        if (files.empty()) return BadUsage("после --print нужен хотя бы один файл");
        return {CommandLine::Command::Print, std::move(files), {}};
    }
    if (files.size() > 1)
        return BadUsage("окно открывает только один файл; для многих есть --print");
    return {CommandLine::Command::Window, std::move(files), {}};
}
