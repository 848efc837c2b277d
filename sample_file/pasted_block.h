// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A block of text as spreadsheets and text editors put it on the clipboard, in the UTF-16 the
// clipboard holds. A line ends at LF, CR LF or a lone CR: a clipboard is no file, and programs
// that still end lines the classic Mac OS way put lone CRs there. The last line needs no line
// end, and a Ctrl-Z where a line would begin ends the block.
//
// A block that holds a TAB is a table, read as the import reads a file: a line without a TAB
// (a heading, an empty line) is no data line; a data line's cells are split at every TAB, so
// that its third and later cells are columns of their own and never land inside the y cell.
// A block without any TAB is a single column: every line is one cell, so that a column copied
// from a spreadsheet pastes down, and a single line is a single value.
//
// Spreadsheets copy "1 234,50" with a space, U+00A0 or U+202F between the digit groups; such a
// separator is taken out where it parts the digits of a grouped number: a first group of one to
// three digits, not after a decimal separator, then groups of exactly three.
//
// Only the cells that fit are converted; the rest of the block is scanned and counted, so that
// a paste takes no more memory for a clipboard of 100 MB than for one of 100 bytes.
struct PastedBlock {
    // The first data lines up to the limit asked for, each with its first cells up to the
    // limit, after the point rule; empty when a cell is past the limit.
    std::vector<std::vector<std::string>> lines;
    // Every data line of the block, also those past the limit.
    size_t dataLineCount = 0;
    // A cell that fits is longer than a cell may be; none of its cells is kept.
    bool cellPastTheLimit = false;
    // Digit groups were joined in a cell that fits.
    bool groupSeparatorsRemoved = false;
};

// A cell's text as the grid's Windows-1251 bytes.
using CellBytes = std::function<std::string(std::u16string_view)>;

// The cell with the separators taken out where they part a grouped number; `removed` is set
// when any was.
std::u16string WithoutGroupSeparators(std::u16string_view cell, bool& removed);

PastedBlock ReadPastedBlock(std::u16string_view text, size_t maxLines, size_t maxCells,
                            const CellBytes& toBytes);
