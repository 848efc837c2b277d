// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <array>
#include <optional>

#include "solution/worked_solution.h"
#include "stats/result_table.h"
#include "stats/sample_table.h"

// What the last Calculate worked on: its sample, and the sample's worked solution, or for a
// cell that does not convert the message the solution window gives instead.
struct LastCalculation {
    // Works the sample out, which may take long.
    explicit LastCalculation(const SampleTable& calculated);
    // The sample could not be worked out, for the reason given.
    LastCalculation(const SampleTable& calculated, QString reason);

    SampleTable table;
    std::optional<WorkedSolution> solution;
    QString failure;
    // Each result's step at ten digits, as its label's tooltip shows it (r adds the test of its
    // significance), in plain lines; empty without a solution.
    std::array<QString, ResultTable.size()> steps;
};

// Whether the two samples hold the same cell texts.
bool SameSample(const SampleTable& one, const SampleTable& other);
