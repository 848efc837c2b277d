// SPDX-License-Identifier: GPL-3.0-or-later

#include "command_line.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

namespace {

constexpr std::string_view EndOfOptions = "--";

bool IsOption(std::string_view argument) {
    return argument.size() > 1 && argument.front() == '-';
}

CommandLine BadUsage(std::string problem) {
    return {CommandLine::Command::BadUsage, {}, std::move(problem)};
}

// The N of --digits N, or nothing when it is not a whole number in the range.
std::optional<int> StepDigits(std::string_view text) {
    int digits = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), digits);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (digits < FewestStepDigits || digits > MostStepDigits) return std::nullopt;
    return digits;
}

CommandLine StepsCommand(std::vector<std::string> files, bool tsv,
                         const std::optional<std::string>& digitsText, bool print) {
    if (print) return BadUsage("--print и --steps не действуют вместе");
    if (files.empty()) return BadUsage("после --steps нужен хотя бы один файл");
    CommandLine commandLine{CommandLine::Command::Steps, std::move(files), {}};
    commandLine.tsv = tsv;
    if (digitsText) {
        const std::optional<int> digits = StepDigits(*digitsText);
        if (!digits) return BadUsage("после --digits нужно целое число от 2 до 15");
        commandLine.digits = *digits;
    }
    return commandLine;
}

}  // namespace

bool AnswersInTerminal(const std::vector<std::string>& arguments) {
    const auto end = std::find(arguments.begin(), arguments.end(), EndOfOptions);
    const bool namesTerminalCommand = std::any_of(arguments.begin(), end, [](const auto& argument) {
        return argument == "--print" || argument == "--steps" || argument == "--tsv" ||
               argument == "--digits" || argument == "--help" || argument == "--version";
    });
    // Every option of Qt's begins with "-"; the application object takes them out later.
    const bool mayHoldQtOptions = std::any_of(
        arguments.begin(), end, [](const auto& argument) { return IsOption(argument); });
    return namesTerminalCommand || (!mayHoldQtOptions && ParseCommandLine(arguments).command ==
                                                             CommandLine::Command::BadUsage);
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    bool print = false;
    bool steps = false;
    bool tsv = false;
    std::optional<std::string> digitsText;
    std::vector<std::string> files;
    std::string unknownOption;
    bool optionsEnded = false;
    for (auto argument = arguments.begin(); argument != arguments.end(); ++argument) {
        if (optionsEnded || !IsOption(*argument)) {
            files.push_back(*argument);
        } else if (*argument == EndOfOptions) {
            optionsEnded = true;
        } else if (*argument == "--help") {
            return {CommandLine::Command::Help, {}, {}};
        } else if (*argument == "--version") {
            return {CommandLine::Command::Version, {}, {}};
        } else if (*argument == "--print") {
            print = true;
        } else if (*argument == "--steps") {
            steps = true;
        } else if (*argument == "--tsv") {
            tsv = true;
        } else if (*argument == "--digits") {
            digitsText = std::next(argument) == arguments.end() ? "" : *++argument;
        } else if (unknownOption.empty()) {
            unknownOption = *argument;
        }
    }
    if (!unknownOption.empty()) return BadUsage("неизвестный параметр «" + unknownOption + "»");
    if (steps) return StepsCommand(std::move(files), tsv, digitsText, print);
    if (tsv || digitsText) return BadUsage("--tsv и --digits действуют только с --steps");
    if (print) {
        if (files.empty()) return BadUsage("после --print нужен хотя бы один файл");
        return {CommandLine::Command::Print, std::move(files), {}};
    }
    if (files.size() > 1)
        return BadUsage("окно открывает только один файл; для многих есть --print");
    return {CommandLine::Command::Window, std::move(files), {}};
}
