// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "pair_table_errors.h"
#include "stats/pair_limits.h"
#include "stats/sample_table.h"

// A table of (x, y) pairs as a spreadsheet saves it or a student types it: one pair a line, the
// cells parted by a TAB, a semicolon or spaces, never a comma, which is the decimal mark of the
// users' locale. A file of point decimals whose every data line holds exactly one comma and no
// semicolon or TAB is a CSV and is parted at the comma instead. Lines before the first pair are
// headings and skipped; blank lines may end the file; any other line that is not a pair is an
// error. The text is UTF-8 (with or without a byte order mark) or Windows-1251, told apart as
// the answers file is; lines end with LF or CR LF, and a Ctrl-Z where a line would begin ends
// the text. A cell is read as a pasted block's cell is: digit groups joined, the point rule.

// A spreadsheet's saved table carries a title and a line of column names at most, a typed file
// a few lines of notes; more lines before any pair mean the file is no table of pairs, and the
// limit keeps reading such a file short.
inline constexpr std::size_t MaxHeadingLines = 10;
// Two cells at their limit and as much again for the blanks and separator around them.
inline constexpr std::size_t MaxPairLineBytes = 3 * MaxCellTextBytes;

// The pairs as the grid's cells would hold them (after the digit groups are joined and the
// point rule applied), in one buffer: 100 000 pairs of short numbers take a few megabytes.
class PairTable {
public:
    std::size_t Size() const { return pairs_.size(); }
    std::string_view X(std::size_t pair) const;
    std::string_view Y(std::size_t pair) const;
    // The file's line of the pair, from 1. The pairs stand on consecutive lines: any other line
    // between them is an error.
    std::uint64_t Line(std::size_t pair) const { return firstLine_ + pair; }

    void Add(std::uint64_t line, std::string_view x, std::string_view y);

private:
    struct Offsets {
        std::uint32_t x;
        std::uint32_t y;
    };
    static_assert(2 * MostPairs * MaxCellTextBytes < UINT32_MAX, "every offset fits");

    std::string texts_;
    std::vector<Offsets> pairs_;
    std::uint64_t firstLine_ = 0;
};

// Reads the regular file at `path`; a directory, pipe or device is refused before the first
// read. Throws FileIoError, ImportCancelled once `stop` is requested, PairTableInUtf16,
// PairLineError (a line named by its number), NoPairsInHeadings, TooManyPairs (as soon as the
// pair past MostPairs is read) or TooFewPairs.
PairTable ReadPairTable(const std::string& path, const std::stop_token& stop = {});
