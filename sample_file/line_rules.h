// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstring>
#include <string>

// The rules by which the import reads a line of text, shared by the file reader and the paste
// into the grid, so that a pasted block and an imported file read alike.

// A Ctrl-Z where a line would begin ends the text.
inline constexpr char CtrlZ = 26;

inline const char* FindByte(const char* from, const char* end, char byte) {
    return static_cast<const char*>(std::memchr(from, byte, static_cast<size_t>(end - from)));
}

// A CR that ends a line belongs to the line end, a lone CR is left out: no CR stays in a field.
inline void AppendWithoutCr(std::string& field, const char* from, const char* end) {
    for (const char* cr; (cr = FindByte(from, end, '\r')); from = cr + 1) field.append(from, cr);
    field.append(from, end);
}

// The grid's typing rule: only the first point becomes a comma.
inline void ApplyPointRule(std::string& field) {
    const size_t point = field.find('.');
    if (point != std::string::npos) field[point] = ',';
}
