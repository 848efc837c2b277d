// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>

// The six results of Calculate.
enum class ResultLabel { MeanX, MeanY, A1, A0, CovXY, CorrXY };

struct ResultRow {
    ResultLabel label;
    // The result's name in code and in tests.
    const char* name;
    // The quantity as the window's symbols read, in UTF-8; a screen reader announces it.
    const char* quantity;
    // The value label of the main window that shows it.
    const char* valueLabel;
};

// The one table of the results, in the order of the window's rows from top to bottom, which is
// also the order of the fields that --print writes.
inline constexpr std::array<ResultRow, 6> ResultTable = {{
    {ResultLabel::MeanX, "MeanX", "x̄", "Label5"},
    {ResultLabel::MeanY, "MeanY", "ȳ", "Label6"},
    {ResultLabel::CovXY, "CovXY", "R(x,y)", "Label13"},
    {ResultLabel::CorrXY, "CorrXY", "r(x,y)", "Label14"},
    {ResultLabel::A1, "A1", "a1", "Label1"},
    {ResultLabel::A0, "A0", "a0", "Label2"},
}};

// The result's place in ResultTable.
constexpr std::size_t ResultIndex(ResultLabel label) {
    for (std::size_t index = 0; index < ResultTable.size(); ++index) {
        if (ResultTable[index].label == label) return index;
    }
    throw std::logic_error("a result missing from the result table");
}

constexpr const ResultRow& ResultRowOf(ResultLabel label) {
    return ResultTable[ResultIndex(label)];
}
