// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <gmpxx.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "solution/shown_digits.h"
#include "solution/worked_solution.h"

// The texts of --forecast K and --xp VALUE as given, read once the command is known to take them.
struct ForecastTexts {
    std::optional<std::string> factor;
    std::optional<std::string> x;

    bool Given() const { return factor || x; }
};

// What the program is asked to do by its arguments (without the program's own name).
struct CommandLine {
    enum class Command { Window, Print, Steps, Check, Help, Version, BadUsage };

    Command command = Command::Window;
    // Window: the file to import, if any; Print and Steps: every file to print, at least one;
    // Check: the sample file and the answers file.
    std::vector<std::string> files;
    // BadUsage: what is wrong, in Russian.
    std::string problem;
    // Steps: the table of quantities instead of the worked solution, and the digits shown.
    bool tsv = false;
    int digits = DefaultShownDigits;
    // Check: --show, the exact values beside the student's.
    bool show = false;
    // Steps and Check: the point of the forecast, from --forecast K or --xp VALUE.
    ForecastPoint forecast = {};
};

// --help and --version win over everything else; after "--" every argument is a file name;
// --digits, --forecast and --xp are given at most once each, and never --forecast with --xp. An
// option the program does not know may be one of Qt's
// (-platform NAME, -style NAME, -reverse, ...): such an option is passed over, with its value,
// and left to the application object, so that the command line is understood before Qt needs
// a display.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The N of a --digits N, or nothing when it is not a whole number of shown digits.
std::optional<int> DigitsArgument(std::string_view text);

// The K of a --forecast K, read as a cell is read (see ForecastXArgument); nothing when it is no
// number or not above zero.
std::optional<mpq_class> ForecastFactorArgument(std::string_view text);

// The x_p of a --xp VALUE, read as a cell is read: the process's decimal mark, or the first point
// in its place; nothing when it is no number.
std::optional<mpq_class> ForecastXArgument(std::string_view text);

// Sets the forecast's point from the texts given, or gives what is wrong with them, in Russian:
// both given, a K that is no number above zero, an x_p that is no number.
std::optional<std::string> ReadForecast(const ForecastTexts& texts, ForecastPoint& forecast);
