// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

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
    // The whole grid's, or where Calculate failed only for the empty rows after row n, the
    // solution of rows 1..n, which `note` then tells at the top of the solution.
    std::optional<WorkedSolution> solution;
    QString note;
    QString failure;
    // Each result's step at ten digits, as its label's tooltip shows it (r adds the test of its
    // significance), in plain lines; empty without a solution.
    std::array<QString, ResultTable.size()> steps;
};

// The cell texts of the solution's rows, for its report; the calculation has a solution.
std::vector<CellTextPair> SolvedPairs(const LastCalculation& calculation);

// Whether the two samples hold the same cell texts.
bool SameSample(const SampleTable& one, const SampleTable& other);
