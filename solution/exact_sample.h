// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "solution/exact_decimal.h"
#include "stats/errors.h"
#include "stats/pair_limits.h"
#include "stats/sample_table.h"

// A cell that is no number, with where it is, so that a view can point at it. Its message is
// the conversion error's own.
class CellConversionError : public EConvertError {
public:
    CellConversionError(const EConvertError& error, int column, int row)
        : EConvertError(error), column_(column), row_(row) {}

    int Column() const { return column_; }  // SampleTable::ColumnX or ColumnY
    int Row() const { return row_; }        // 1..50

private:
    int column_;
    int row_;
};

// A cell of a table of pairs that is no number, with the line of the file it stands on. Its
// message is the conversion error's own.
class LineConversionError : public EConvertError {
public:
    LineConversionError(const EConvertError& error, int column, std::uint64_t line)
        : EConvertError(error), column_(column), line_(line) {}

    int Column() const { return column_; }  // SampleTable::ColumnX or ColumnY
    std::uint64_t Line() const { return line_; }

private:
    int column_;
    std::uint64_t line_;
};

// A sample of fewer than FewestPairs or more than MostPairs pairs; the message is Russian.
class SampleSizeError : public Error {
public:
    explicit SampleSizeError(std::size_t pairs);
};

// The exact value m·10^(e−f) of a cell text that the main window's ParseNumber accepts with
// the process's DecimalMark(); throws EConvertError for every text that it rejects.
ExactDecimal ReadExactDecimal(std::string_view text);
// The same value as a canonical fraction.
mpq_class ReadExactNumber(std::string_view text);

struct ExactSample {
    std::vector<ExactDecimal> x;
    std::vector<ExactDecimal> y;

    std::size_t Size() const { return x.size(); }
};

// One pair of a table of pairs as its texts, and the line of the file it stands on.
struct CellTextPair {
    std::string x;
    std::string y;
    std::uint64_t line = 0;
};

// Row by row, x before y, as Calculate reads them; throws CellConversionError for the first
// cell that does not convert.
ExactSample ReadExactSample(const SampleTable& table);
// Rows 1..rows alike; throws SampleSizeError unless FewestPairs <= rows <= SampleSize.
ExactSample ReadExactSample(const SampleTable& table, int rows);
// Pair by pair, x before y; throws SampleSizeError for too few or too many pairs, and
// LineConversionError for the first cell that does not convert.
ExactSample ReadExactSample(const std::vector<CellTextPair>& pairs);

// n when the grid holds a sample of its first n rows alone, FewestPairs <= n < SampleSize: both
// cells of rows 1..n hold text and every cell below is empty, so that Calculate, which reads
// all 50 rows, fails only for the empty rows. nullopt for every other grid: a row with one
// empty cell, text below an empty row, too few rows, or all 50.
std::optional<int> LeadingRowsSample(const SampleTable& table);
