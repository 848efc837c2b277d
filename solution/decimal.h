// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gmpxx.h>
#include <mpfr.h>

#include <string>

// A value rounded to k significant digits: ±0.d1d2…dk × 10^exponent with d1 ≠ 0; zero is
// digits "0" with exponent 1 and no sign.
struct RoundedDecimal {
    bool negative = false;
    std::string digits;
    int exponent = 1;

    bool operator==(const RoundedDecimal&) const = default;
};

inline constexpr int MinRoundedDigits = 1;
inline constexpr int MaxRoundedDigits = 40;
// The most digits RoundRational gives: beyond the digits a student picks, the guard digits of a
// step's operands, where a correlation near ±1 cancels in 1 − r² (r = 1 − 10⁻⁴⁷ takes some 60).
inline constexpr int MostRoundingDigits = 100;

// Rounded to `digits` significant digits, halves away from zero, exactly;
// MinRoundedDigits <= digits <= MostRoundingDigits.
RoundedDecimal RoundRational(const mpq_class& value, int digits);

// The precision of a first enclosure of a value to be rounded to `digits`: the bits of the
// digits, and a margin that decides most values at once.
mpfr_prec_t FirstBitsForDigits(int digits);

// The main window's number style carried to the digits given: trailing zeros dropped, fixed
// notation for a rounded magnitude in [0.0001, 10000), otherwise "d,ddE-5".
std::string ShowNumber(const RoundedDecimal& value, char decimalMark);

// C-locale scientific notation with `digits` significant digits, trailing zeros kept:
// "2.55000000000000000000000000000e+01" for 25,5 rounded to 30 digits.
std::string ScientificText(const RoundedDecimal& value, int digits);
