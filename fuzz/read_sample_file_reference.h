// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "sample_file/tests/recorded_cell.h"

// What an import of a file gives: the cells in the order they are set, the file's line of each
// row, and the data line whose field is too long with its file line, 0 where there is none.
struct Import {
    std::vector<Cell> cells;
    std::vector<std::uint64_t> rowLines;
    int tooLongLine = 0;
    std::uint64_t tooLongFileLine = 0;
    bool operator==(const Import&) const = default;
};

// The reading rules applied to the whole file at once, the plainest way there is.
Import ReferenceImport(std::string_view file);
