// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <ostream>
#include <string>

// One setCell call of an import, as the tests record it.
struct Cell {
    int column;
    int row;
    std::string text;
    bool operator==(const Cell&) const = default;
};

// Fields may be megabytes long; the start is enough to tell them apart.
inline void PrintTo(const Cell& cell, std::ostream* out) {
    *out << "(" << cell.column << ", " << cell.row << ", \"" << cell.text.substr(0, 40) << "\"";
    if (cell.text.size() > 40) *out << "... " << cell.text.size() << " bytes";
    *out << ")";
}
