// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gmpxx.h>

#include <array>
#include <string_view>

#include "solution/exact_decimal.h"
#include "stats/errors.h"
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

// The exact value m·10^(e−f) of a cell text that the main window's ParseNumber accepts with
// the process's DecimalMark(); throws EConvertError for every text that it rejects.
ExactDecimal ReadExactDecimal(std::string_view text);
// The same value as a canonical fraction.
mpq_class ReadExactNumber(std::string_view text);

struct ExactSample {
    std::array<ExactDecimal, SampleSize> x;
    std::array<ExactDecimal, SampleSize> y;
};

// Row by row, x before y, as Calculate reads them; throws CellConversionError for the first
// cell that does not convert.
ExactSample ReadExactSample(const SampleTable& table);
