// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

#include "errors.h"
#include "extended.h"

// Cell text (Windows-1251 bytes) to an extended number; throws EConvertError.
long double ParseNumber(std::string_view text);

// A result as a label shows it: four significant digits, at most 12 characters.
std::string FormatResult(long double value);

// The one decimal separator of the process, used by both conversions at every call.
char DecimalMark();
void SetDecimalMark(char mark);
