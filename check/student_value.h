// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gmpxx.h>

#include <optional>
#include <string>
#include <string_view>

// A number as a student writes it by hand: its exact decimal value and the digits they wrote.
struct StudentValue {
    mpq_class value;
    // The significant digits as written, from the first non-zero one on; empty for zero.
    std::string digits;
    // The place of the last written digit: that digit's unit is 10^lastDigitExponent.
    int lastDigitExponent = 0;
    // Trailing zeros of a number written without a decimal mark («43000»): they may be
    // significant or only fill the places, so each count of digits from without them to with
    // all of them is a reading of the number.
    int ambiguousZeros = 0;

    bool IsZero() const { return digits.empty(); }
    int MostDigits() const { return static_cast<int>(digits.size()); }
    int FewestDigits() const { return MostDigits() - ambiguousZeros; }
    // The unit of the last significant digit when `count` of the digits are significant.
    mpq_class Unit(int count) const;
};

// The marks that may part a number's fraction, as the grid takes them. Where the program's decimal
// mark is a comma, a point typed is the comma too; where it is a point, a comma is no separator
// of either kind: the grid refuses "1,5" and "1,234" alike.
enum class DecimalMarks { CommaOrPoint, PointOnly };
DecimalMarks DecimalMarksFor(char decimalMark);

// Reads a UTF-8 text: an optional sign (also «−»), digits with at most one decimal mark of
// `marks`, spaces, U+00A0 or U+202F between digit groups («65 025»), an optional exponent
// («4,3E4»); spaces around it are ignored. Nothing else is a number.
std::optional<StudentValue> ParseStudentValue(std::string_view text, DecimalMarks marks);

// An upper bound, «< 2.2e-16» or «<2,2E-16», as R prints a p too small to show: the number after
// «<», read as ParseStudentValue reads it.
std::optional<StudentValue> ParseStudentBound(std::string_view text, DecimalMarks marks);
