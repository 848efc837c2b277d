// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gmpxx.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// Recomputes a step line of the worked solution from the numbers it shows, with its own reading
// of them: a check of the document that shares no parsing or arithmetic with the code that
// wrote it.

// A text that is not a number or a substitution of the worked solution's plain form.
class StepSyntaxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a step line claims: evaluating `substitution` gives `value`.
struct ClaimedStep {
    std::string substitution;
    std::string value;
};

// «HEAD = FORMULA = SUBSTITUTION = VALUE …»: the last two parts, the value without its « < …»,
// window note and label; nullopt for a line with no part made only of numbers and signs.
std::optional<ClaimedStep> SplitStep(std::string_view line);

// A shown number and one unit of its last shown digit: «1,009·10⁶» is 1009000 and 1000.
struct ShownNumber {
    mpq_class value;
    mpq_class unit;
};

// Reads a signed number in either notation: «-1,576», «1,041E4», «2E-5», «−1,576»,
// «1,009·10⁶», «1,490·10⁻¹²». Throws StepSyntaxError.
ShownNumber ReadShownNumber(std::string_view text, char decimalMark);

// Empty when the substitution gives the value within one unit of its last shown digit; else
// what it gives. The substitution is evaluated in exact rationals while it stays rational (+ − ·
// / ², and roots of squares), in 256-bit MPFI intervals once a root, logarithm or tanh makes it
// irrational. Throws StepSyntaxError, also for a division by zero or a root or logarithm out of
// its domain.
std::string RecomputeMismatch(const ClaimedStep& step, char decimalMark);
