// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstddef>
#include <string>

inline constexpr int SampleSize = 50;

// The most bytes a cell's text may hold, whether typed, pasted or imported: far more than any
// number a person types, and small enough that painting, converting or repeating 100 such
// texts stays quick and an import holds little. The fuzz build lowers it so that short inputs
// reach it.
inline constexpr std::size_t UsersMaxCellTextBytes = 4096;
#ifdef SAMPLE2D_FUZZ_MAX_CELL_TEXT_BYTES
inline constexpr std::size_t MaxCellTextBytes = SAMPLE2D_FUZZ_MAX_CELL_TEXT_BYTES;
#else
inline constexpr std::size_t MaxCellTextBytes = UsersMaxCellTextBytes;
#endif

// The sample as the grid holds it: rows 1..50, column 1 the x text, column 2 the y text,
// each exactly the Windows-1251 bytes of its cell.
class SampleTable {
public:
    static constexpr int ColumnX = 1;
    static constexpr int ColumnY = 2;

    const std::string& Cell(int column, int row) const { return cells_.at(row - 1).at(column - 1); }
    void SetCell(int column, int row, std::string text) {
        cells_.at(row - 1).at(column - 1) = std::move(text);
    }
    const std::string& X(int row) const { return Cell(ColumnX, row); }
    const std::string& Y(int row) const { return Cell(ColumnY, row); }

private:
    std::array<std::array<std::string, 2>, SampleSize> cells_;
};
