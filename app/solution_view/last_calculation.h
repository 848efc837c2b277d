// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "app/terminal/sample_file_solution.h"
#include "solution/worked_solution.h"
#include "stats/result_table.h"
#include "stats/sample_table.h"

// What the last Calculate worked on: its sample, and the sample's worked solution, or for a
// cell that does not convert the message the solution window gives instead. A sample file
// opened in «Ход решения» alone has its solution here too, with the file's name.
struct LastCalculation {
    // Works the sample out with its forecast at `forecast`, which may take long.
    explicit LastCalculation(const SampleTable& calculated, const ForecastPoint& forecast = {});
    // The sample could not be worked out, for the reason given.
    LastCalculation(const SampleTable& calculated, QString reason);
    // The solution of the file named `shownFileName`.
    LastCalculation(SolvedSampleFile file, QString shownFileName);

    // The grid's 50 rows; empty for a file of other than 50 pairs.
    SampleTable table;
    // A file's pairs, every one; empty for the grid's sample, whose pairs are the table's.
    std::vector<CellTextPair> filePairs;
    // The name of the file the sample comes from; empty for the grid's.
    QString fileName;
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
