// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstring>
#include <string>

#include "stats/number_text.h"

// The rules by which the import reads a line of text; the paste into the grid shares the end mark
// and the point rule, so that a pasted block and an imported file read alike.

// A Ctrl-Z where a line would begin ends the text.
inline constexpr char CtrlZ = 26;

inline const char* FindByte(const char* from, const char* end, char byte) {
    return static_cast<const char*>(std::memchr(from, byte, static_cast<size_t>(end - from)));
}

// The grid's typing rule: only the first point becomes the decimal mark.
inline void ApplyPointRule(std::string& field) {
    const size_t point = field.find('.');
    if (point != std::string::npos) field[point] = DecimalMark();
}
