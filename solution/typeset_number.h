// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gmpxx.h>

#include <optional>

#include "solution/decimal.h"
#include "solution/rich_text.h"

// A double holds 15 significant decimal digits: an exact value of at most as many is shown with
// all of them, so that a calculator or spreadsheet takes it in without loss.
inline constexpr int ExactlyShownDigits = 15;

// The number as a textbook prints it: a true minus «−», no grouping, the power of ten as
// «·10» and a superscript exponent, `decimalMark` between the integer and the fraction.
// A rounded value keeps its significant trailing zeros (11,00; 108,0) and is in fixed notation
// when 10⁻⁴ ≤ |v| and its integer digits fit in its digits (2,465·10⁴ for 24649,3 at 4 digits).
RichText TypesetRounded(const RoundedDecimal& value, char decimalMark);
// All digits of an exact value when it has at most ExactlyShownDigits: fixed notation
// (24649; 8767,4), the power-of-ten form below 10⁻⁴ and for more than ExactlyShownDigits
// integer digits; nullopt for any other value.
std::optional<RichText> TypesetExact(const mpq_class& value, char decimalMark);
// TypesetExact where it applies, otherwise TypesetRounded at `digits`.
RichText TypesetNumber(const mpq_class& value, int digits, char decimalMark);

// The exact decimal digits of a value with at most ExactlyShownDigits of them, as a rounding
// that loses nothing; nullopt for any other value.
std::optional<RoundedDecimal> ExactDigits(const mpq_class& value);
// The last shown digit's place of a number shown as `value`: 10^(exponent − digits).
mpq_class UnitOfLastDigit(const RoundedDecimal& value);
mpq_class RationalOf(const RoundedDecimal& value);
