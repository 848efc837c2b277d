// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <string>

#include "stats/sample_table.h"

// A cell's text from its row number, 1 to SampleSize.
using CellText = std::function<std::string(int row)>;

inline SampleTable MakeTable(const CellText& x, const CellText& y) {
    SampleTable table;
    for (int row = 1; row <= SampleSize; ++row) {
        table.SetCell(SampleTable::ColumnX, row, x(row));
        table.SetCell(SampleTable::ColumnY, row, y(row));
    }
    return table;
}

inline std::string Integer(long long value) {
    return std::to_string(value);
}
