// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A block of text as spreadsheets and text editors put it on the clipboard, read with the
// import's line rules: a line ends at LF or CR LF, a lone CR is left out, the last line needs no
// line end, and a Ctrl-Z where a line would begin ends the block.
//
// A block that holds a TAB is a table, read as the import reads a file: a line without a TAB
// (a heading, an empty line) is no data line; a data line's cells are split at every TAB, so
// that its third and later cells are columns of their own and never land inside the y cell.
// A block without any TAB is a single column: every line is one cell, so that a column copied
// from a spreadsheet pastes down, and a single line is a single value.
struct PastedBlock {
    // The first data lines up to the limit asked for, each with its first cells up to the
    // limit, after the point rule.
    std::vector<std::vector<std::string>> lines;
    // Every data line of the block, also those past the limit.
    size_t dataLineCount = 0;
};

PastedBlock ReadPastedBlock(std::string_view text, size_t maxLines, size_t maxCells);
