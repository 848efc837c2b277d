// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "solution/quantity.h"
#include "solution/worked_solution.h"

// The worked solution as a student writes it: headings, lines of text and steps, tables. All
// texts UTF-8.
struct SolutionBlock {
    enum class Kind { Heading, Line, Table };

    Kind kind = Kind::Line;
    // Heading and Line: the text.
    std::string text;
    // Table: the first row is the header; the last row may be the sums.
    std::vector<std::vector<std::string>> cells;
};

struct SolutionDocument {
    std::vector<SolutionBlock> blocks;
};

SolutionDocument BuildSolutionDocument(const WorkedSolution& solution, int digits);
// «x̄ = Σx / n = 1275 / 50 = 25,5»: formula = substitution = value; for an undefined quantity
// its formula and the reason.
std::string StepLine(const WorkedSolution& solution, Quantity q, int digits);
// What `sample2d --steps` prints: the tables with columns aligned.
std::string RenderPlainText(const SolutionDocument& document);
// HTML 4 with plain tables, for a QTextBrowser and for pasting into a word processor.
std::string RenderHtml(const SolutionDocument& document);
