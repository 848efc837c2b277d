// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sample_file/sample_file.h"
#include "stats/calculation.h"
#include "stats/diagram_data.h"

// The core's commands as the main window runs them, given to it by its constructor. Running out
// of memory cannot be provoked on demand, so tests pass versions that throw std::bad_alloc.
struct SampleCommands {
    void (*calculate)(const SampleTable& table, CalcState& state, CalcReceiver& receiver);
    void (*diagram)(const SampleTable& table, CalcState& state, DiagramTarget& target);
    // Runs on the import's reading thread.
    void (*readSampleFile)(const std::string& path, const CellSetter& setCell,
                           const ReadControl& control);
};

extern const SampleCommands RealSampleCommands;
