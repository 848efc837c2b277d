// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "solution/quantity.h"
#include "solution/rich_text.h"
#include "solution/worked_solution.h"

// The worked solution as a student writes it: headings, lines of text and steps, tables, set
// with subscripts, superscripts and bars.
struct SolutionBlock {
    enum class Kind { Heading, Line, Table };

    Kind kind = Kind::Line;
    // Heading and Line: the text.
    RichText text;
    // Table: the first row is the header; the last row may be the sums.
    std::vector<std::vector<RichText>> cells;
};

struct SolutionDocument {
    std::vector<SolutionBlock> blocks;
};

// Every row of the calculation table, as `sample2d --steps` prints it.
SolutionDocument BuildSolutionDocument(const WorkedSolution& solution, int digits);
// A window or a page of more rows is no longer read row by row, and laying out a table of
// 100 000 rows takes a text view many seconds: the rows past this many are left out, the sums
// still over all of them.
inline constexpr std::size_t MostRowsShown = 500;
// The first `mostRows` rows of the table, then a line that says how many are left out.
SolutionDocument BuildSolutionDocument(const WorkedSolution& solution, int digits,
                                       std::size_t mostRows);
// What the report prints of it: one line a step, in the order a student writes a solution in
// short, with both equations and the conclusion in words.
SolutionDocument BuildShortSolution(const WorkedSolution& solution, int digits);

// A line of regression by its coefficients and its variables: y = a1·x + a0.
struct RegressionLine {
    Quantity slope;
    Quantity intercept;
    const char* left;
    const char* right;
};
inline constexpr RegressionLine LineOfYOnX{Quantity::a1, Quantity::a0, "y", "x"};
inline constexpr RegressionLine LineOfXOnY{Quantity::b1, Quantity::b0, "x", "y"};

// «y = 2·x − 1»: the intercept's sign becomes the operator; with a coefficient undefined
// «y = a1·x + a0: » and the reason.
std::string RegressionEquation(const WorkedSolution& solution, const RegressionLine& line,
                               int digits);
// «x̄ = Σx / n = 1275 / 50 = 25,5»: formula = substitution = value; for an undefined quantity
// its formula and the reason.
std::string StepLine(const WorkedSolution& solution, Quantity q, int digits);
// What `sample2d --steps` prints: PlainText of every block, the tables with columns aligned.
std::string RenderPlainText(const SolutionDocument& document);
// How RenderHtml writes a table.
enum class HtmlTables {
    // One table, as a word processor or a browser takes it.
    Whole,
    // Pieces of rows with the same column widths, for a text view: it lays out each table whole
    // before it paints any of it, and a long one would hold the GUI thread, while it lays out a
    // run of short ones bit by bit between events.
    InPieces,
};
// HTML 4 with plain tables, for a QTextBrowser and for pasting into a word processor: HtmlText
// of every block.
std::string RenderHtml(const SolutionDocument& document, HtmlTables tables = HtmlTables::Whole);
