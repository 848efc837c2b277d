// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include "calc_state.h"
#include "result_table.h"
#include "sample_table.h"

// What the main window offers the calculation; a test records the calls in order.
class CalcReceiver {
public:
    virtual ~CalcReceiver() = default;
    virtual void ShowResult(ResultLabel label, const std::string& text) = 0;
    // The sample could not be calculated; the receiver words the message for its user.
    virtual void ShowInputError() = 0;
    virtual void SetDiagramEnabled(bool enabled) = 0;
};

// The Calculate command: never lets a failure escape.
void Calculate(const SampleTable& table, CalcState& state, CalcReceiver& receiver);
