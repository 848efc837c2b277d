// SPDX-License-Identifier: GPL-3.0-or-later

#include "command_line.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <span>
#include <string_view>

#include "sample_file/line_rules.h"
#include "solution/exact_sample.h"
#include "stats/errors.h"
#include "stats/number_text.h"

namespace {

constexpr std::string_view EndOfOptions = "--";

// The options that QGuiApplication, QApplication and the xcb platform take out of the command
// line, with one dash or two; the first ones are followed by a value, as in "-style fusion"
// or "-style=fusion".
constexpr std::array<std::string_view, 16> QtOptionsWithValue = {"platform",
                                                                 "platformpluginpath",
                                                                 "platformtheme",
                                                                 "plugin",
                                                                 "qwindowgeometry",
                                                                 "geometry",
                                                                 "qwindowtitle",
                                                                 "title",
                                                                 "qwindowicon",
                                                                 "icon",
                                                                 "session",
                                                                 "style",
                                                                 "stylesheet",
                                                                 "display",
                                                                 "name",
                                                                 "visual"};
constexpr std::array<std::string_view, 7> QtOptionsAlone = {
    "reverse", "testability", "widgetcount", "sync", "nograb", "dograb", "qmljsdebugger"};

bool IsOption(std::string_view argument) {
    return argument.size() > 1 && argument.front() == '-';
}

// The option's name without its dashes and without any "=value".
std::string_view OptionName(std::string_view option) {
    option.remove_prefix(option.starts_with("--") ? 2 : 1);
    return option.substr(0, option.find('='));
}

bool Names(const auto& options, std::string_view name) {
    return std::find(options.begin(), options.end(), name) != options.end();
}

// How many arguments a Qt option at the front of `rest` takes, its value included; 0 when it is
// none of Qt's.
size_t QtOptionLength(std::span<const std::string> rest) {
    const std::string_view name = OptionName(rest.front());
    const bool valueInline = rest.front().find('=') != std::string::npos;
    if (Names(QtOptionsAlone, name)) return 1;
    if (!Names(QtOptionsWithValue, name)) return 0;
    return valueInline ? 1 : std::min<size_t>(2, rest.size());
}

CommandLine BadUsage(std::string problem) {
    return {CommandLine::Command::BadUsage, {}, std::move(problem)};
}

// One way to the point: a K beside the x_p itself would be passed over unseen.
constexpr std::string_view ForecastOptionsTogether = "--forecast и --xp не действуют вместе";

// A number as the student would type it here, with the process's own decimal mark.
std::string ExampleNumber(std::string_view integer, std::string_view fraction) {
    return std::string(integer) + DecimalMark() + std::string(fraction);
}

CommandLine StepsCommand(std::vector<std::string> files, bool tsv,
                         const std::optional<std::string>& digitsText,
                         const ForecastTexts& forecastTexts, bool print) {
    if (print) return BadUsage("--print и --steps не действуют вместе");
    if (files.empty()) return BadUsage("после --steps нужен хотя бы один файл");
    CommandLine commandLine{CommandLine::Command::Steps, std::move(files), {}};
    commandLine.tsv = tsv;
    if (auto problem = ReadForecast(forecastTexts, commandLine.forecast)) {
        return BadUsage(std::move(*problem));
    }
    if (digitsText) {
        const std::optional<int> digits = DigitsArgument(*digitsText);
        if (!digits) {
            return BadUsage("после --digits нужно целое число от " +
                            std::to_string(FewestShownDigits) + " до " +
                            std::to_string(MostShownDigits));
        }
        commandLine.digits = *digits;
    }
    return commandLine;
}

CommandLine CheckCommand(std::vector<std::string> files, bool show,
                         const ForecastTexts& forecastTexts, bool print) {
    if (print) return BadUsage("--print и --check не действуют вместе");
    if (files.size() != 2) return BadUsage("после --check нужны два файла: выборка и ответы");
    CommandLine commandLine{CommandLine::Command::Check, std::move(files), {}};
    commandLine.show = show;
    if (auto problem = ReadForecast(forecastTexts, commandLine.forecast)) {
        return BadUsage(std::move(*problem));
    }
    return commandLine;
}

// The value after an option at arguments[i], "" when there is none; `twice` remembers an option
// given before.
std::string TakeValue(const std::vector<std::string>& arguments, size_t& i,
                      const std::optional<std::string>& before, std::string_view option,
                      std::string& twice) {
    if (before && twice.empty()) twice = option;
    return i + 1 == arguments.size() ? "" : arguments[++i];
}

// As the grid reads a typed cell, so that the student writes the number as in the sample.
std::optional<mpq_class> CellNumber(std::string text) {
    ApplyPointRule(text);
    try {
        return ReadExactNumber(text);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<int> DigitsArgument(std::string_view text) {
    int digits = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), digits);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (digits < FewestShownDigits || digits > MostShownDigits) return std::nullopt;
    return digits;
}

std::optional<mpq_class> ForecastFactorArgument(std::string_view text) {
    std::optional<mpq_class> factor = CellNumber(std::string(text));
    if (factor && sgn(*factor) <= 0) return std::nullopt;
    return factor;
}

std::optional<mpq_class> ForecastXArgument(std::string_view text) {
    return CellNumber(std::string(text));
}

std::optional<std::string> ReadForecast(const ForecastTexts& texts, ForecastPoint& forecast) {
    if (texts.factor && texts.x) return std::string(ForecastOptionsTogether);
    if (texts.factor) {
        const std::optional<mpq_class> factor = ForecastFactorArgument(*texts.factor);
        if (!factor) {
            return "после --forecast нужно число больше нуля, например " + ExampleNumber("1", "07");
        }
        forecast.factor = *factor;
    }
    if (texts.x) {
        forecast.x = ForecastXArgument(*texts.x);
        if (!forecast.x) return "после --xp нужно число, например " + ExampleNumber("27", "5");
    }
    return std::nullopt;
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    bool print = false;
    bool steps = false;
    bool tsv = false;
    std::optional<std::string> digitsText;
    ForecastTexts forecastTexts;
    // The first option given twice.
    std::string twice;
    bool check = false;
    bool show = false;
    std::vector<std::string> files;
    std::string unknownOption;
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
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
        } else if (argument == "--steps") {
            steps = true;
        } else if (argument == "--tsv") {
            tsv = true;
        } else if (argument == "--digits") {
            digitsText = TakeValue(arguments, i, digitsText, argument, twice);
        } else if (argument == "--forecast") {
            forecastTexts.factor = TakeValue(arguments, i, forecastTexts.factor, argument, twice);
        } else if (argument == "--xp") {
            forecastTexts.x = TakeValue(arguments, i, forecastTexts.x, argument, twice);
        } else if (argument == "--check") {
            check = true;
        } else if (argument == "--show") {
            show = true;
        } else if (const size_t length = QtOptionLength(std::span(arguments).subspan(i))) {
            i += length - 1;
        } else if (unknownOption.empty()) {
            unknownOption = argument;
        }
    }
    if (!unknownOption.empty()) return BadUsage("неизвестный параметр «" + unknownOption + "»");
    // As --report refuses it: which of the two was meant is not for the program to guess.
    if (!twice.empty()) return BadUsage("параметр «" + twice + "» задан дважды");
    if (forecastTexts.factor && forecastTexts.x) {
        return BadUsage(std::string(ForecastOptionsTogether));
    }
    if (steps && check) return BadUsage("--steps и --check не действуют вместе");
    if (steps) return StepsCommand(std::move(files), tsv, digitsText, forecastTexts, print);
    if (check) return CheckCommand(std::move(files), show, forecastTexts, print);
    if (show) return BadUsage("--show действует только с --check");
    if (forecastTexts.Given()) {
        return BadUsage("--forecast и --xp действуют только с --steps, --check и --report");
    }
    if (tsv || digitsText) return BadUsage("--tsv и --digits действуют только с --steps");
    if (print) {
        if (files.empty()) return BadUsage("после --print нужен хотя бы один файл");
        return {CommandLine::Command::Print, std::move(files), {}};
    }
    if (files.size() > 1)
        return BadUsage("окно открывает только один файл; для многих есть --print");
    return {CommandLine::Command::Window, std::move(files), {}};
}
