// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include "stats/calculation.h"

// A Calculate receiver for tests and benchmarks that only want the calculated state.
class SilentReceiver : public CalcReceiver {
public:
    void ShowResult(ResultLabel, const std::string&) override {}
    void ShowInputError(std::optional<SampleCell>) override {}
    void SetDiagramEnabled(bool) override {}
};
