// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>

#include "calc_state.h"
#include "result_table.h"
#include "sample_table.h"

// A cell of the sample by grid column (SampleTable::ColumnX or ColumnY) and row (1..50).
struct SampleCell {
    int column;
    int row;
};

// What the main window offers the calculation; a test records the calls in order.
class CalcReceiver {
public:
    virtual ~CalcReceiver() = default;
    virtual void ShowResult(ResultLabel label, const std::string& text) = 0;
    // The sample could not be calculated; the receiver words the message for its user. The cell
    // is the one whose text did not convert; an arithmetic failure has none.
    virtual void ShowInputError(std::optional<SampleCell> cell) = 0;
    virtual void SetDiagramEnabled(bool enabled) = 0;
};

// The Calculate command: never lets a failure escape.
void Calculate(const SampleTable& table, CalcState& state, CalcReceiver& receiver);
