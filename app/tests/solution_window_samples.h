// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The samples the tests of «Ход решения» enter, and the text its view shows of a solution.
#include <QString>
#include <QTextDocument>
#include <string>

#include "sample_file/sample_file.h"
#include "solution/shown_digits.h"
#include "solution/solution_document.h"
#include "solution/worked_solution.h"

// A sample with a spread and no exact line: x = 1..50, y = x + (7x mod 13); x̄ = 25,5.
inline SampleTable NoisySample() {
    SampleTable table;
    for (int row = 1; row <= SampleSize; ++row) {
        table.SetCell(SampleTable::ColumnX, row, std::to_string(row));
        table.SetCell(SampleTable::ColumnY, row, std::to_string(row + 7 * row % 13));
    }
    return table;
}

// y falls with x: r, a1 and b1 are negative, p is below 10⁻¹².
inline SampleTable FallingSample() {
    SampleTable table;
    for (int row = 1; row <= SampleSize; ++row) {
        table.SetCell(SampleTable::ColumnX, row, std::to_string(row));
        table.SetCell(SampleTable::ColumnY, row, std::to_string(100 - row - 7 * row % 13));
    }
    return table;
}

// The text a view shows of the solution at these digits, with the forecast at `forecast`.
inline QString AsShown(const SampleTable& table, int digits = DefaultShownDigits,
                       const ForecastPoint& forecast = {}) {
    QTextDocument document;
    document.setHtml(QString::fromStdString(
        RenderHtml(BuildSolutionDocument(WorkedSolution::Solve(table, forecast), digits),
                   HtmlTables::InPieces)));
    return document.toPlainText();
}
