// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

#include "errors.h"
#include "extended.h"

// Cell text (Windows-1251 bytes) to an extended number; throws EConvertError, whose message
// repeats the whole text. Spaces may stand before and after the number, the decimal mark is
// DecimalMark() alone, an exponent takes "E" or "e". The value is the nearest extended number
// wherever the text has at most 19 significant digits and a power of ten within 1E±27.
// Examples, with DecimalMark() == ',':
//
//   ParseNumber("1,5E3")     → 1500
//   ParseNumber("  7  ")     → 7
//   ParseNumber("-0,5")      → -0.5
//   ParseNumber("+3")        → 3
//   ParseNumber(",5")        → 0.5
//   ParseNumber("5,")        → 5
//   ParseNumber(",")         → 0
//   ParseNumber("-,")        → -0        (which FormatResult shows as "0")
//   ParseNumber("1e")        → 1         (an exponent without digits is 0)
//   ParseNumber("5,E2")      → 500
//   ParseNumber("1e0500")    → 1E500     (leading zeros of the exponent cost nothing)
//   ParseNumber("1e-4999")   → 0         (below the subnormals: zero, no error)
//   ParseNumber("0,99995")   → 0.99994999999999999998  (the nearest extended number)
//
// and these throw EConvertError:
//
//   ParseNumber("")  ParseNumber(" ")  ParseNumber("-")      nothing to read
//   ParseNumber("1.5")                                        a point while the mark is ','
//   ParseNumber("1 000")  ParseNumber("1,000,5")              no thousands separators
//   ParseNumber("- 5")  ParseNumber("e5")  ParseNumber("INF")
//   ParseNumber("1E2,5")                                      the exponent is an integer
//   ParseNumber("1e5000")                                     an exponent digit past 500
//   ParseNumber("1e4999")  ParseNumber("1,2E4932")            beyond the extended range
long double ParseNumber(std::string_view text);

// Whether ParseNumber would accept the text if `mark` were the decimal mark: a message can then
// tell a comma written under a locale of the point from a text that is no number at all.
bool IsNumberWithMark(std::string_view text, char mark);

// A result as a label shows it: four significant digits, at most 12 characters. The value is
// first written with 18 significant digits, and the four are rounded from those, halves away
// from zero; fixed notation from 0,0001 up to below 1E4, scientific otherwise, trailing zeros
// dropped, never a "+". Examples, with DecimalMark() == ',':
//
//   FormatResult(0)                 → "0"      (also -0 and every subnormal number)
//   FormatResult(12.5)              → "12,5"
//   FormatResult(1234.5)            → "1235"
//   FormatResult(-1234.5)           → "-1235"
//   FormatResult(9999.4)            → "9999"
//   FormatResult(9999.5)            → "1E4"
//   FormatResult(12345)             → "1,235E4"
//   FormatResult(1.0L / 3)          → "0,3333"
//   FormatResult(0.0001)            → "0,0001"
//   FormatResult(0.00009999)        → "9,999E-5"
//   FormatResult(-2.5E-9)           → "-2,5E-9"
//   FormatResult(ParseNumber("0,99995")) → "1"  (halfway on its 18 digits 0,999950000000000000)
//   FormatResult(LDBL_MAX)          → "1,19E4932"
//   FormatResult(LDBL_MIN)          → "3,362E-4932"
std::string FormatResult(long double value);

// The one decimal separator of the process, used by both conversions at every call.
char DecimalMark();
void SetDecimalMark(char mark);
