// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "app/report/page_text.h"
#include "solution/exact_sample.h"
#include "stats/errors.h"
#include "stats/sample_table.h"

class WorkedSolution;

// The report's digits when nobody chose others, and the range a user may choose from.

// The sample cannot be calculated: the report is not made, with Calculate's own message.
class ReportNotCalculated : public Error {
public:
    using Error::Error;
};

// One of the six results as the main window shows it.
struct ShownResult {
    QString title;   // "выборочное среднее x"
    PageText shown;  // "x̄ = 25,5", the minus and a power of ten typeset
};

// A line of regression as the diagram draws it: y = slope·x + intercept for the line of y on x,
// x = slope·y + intercept for the line of x on y; the exact coefficients nearest in long double.
struct LineCoefficients {
    long double slope;
    long double intercept;
};

// A row of the residual table: x, y, ŷ = a1·x + a0, e = y − ŷ, e² and |e / y|·100 %, typeset.
struct ResidualRow {
    PageText x, y, fitted, e, squared, relative;
};

// The forecast as the diagram marks it: the point (x_p, ŷ_p) and its prediction interval.
struct ForecastMark {
    long double x;
    long double y;
    long double low;
    long double high;
};

// The regression's own page, printed when asked for: its residuals, its tests and its forecast.
struct EconometricsContent {
    // The first MostResidualRowsShown rows.
    std::vector<ResidualRow> rows;
    // F and t with their conclusions, then A and Э.
    QList<PageText> tests;
    QList<PageText> forecast;
    // None where a value of the forecast is undefined.
    std::optional<ForecastMark> mark;
    PageText markLegend;
};

// One page's table; every row is printed by sample2d --steps.
inline constexpr int MostResidualRowsShown = 50;

// Everything the report prints, in texts, worked out before painting.
struct ReportContent {
    QString name;  // «Выполнил: …»; empty: no such line
    QDate date;
    // The pairs as the grid or the file holds them, row 1 first.
    QStringList x;
    QStringList y;
    PageText sumX;  // "Σx = 1275"
    PageText sumY;
    std::vector<ShownResult> results;
    // The solution in short, one step a line.
    QList<PageText> solution;
    // The legend: the line of y on x as the window draws it, the line of x on y only here.
    PageText lineOfYOnX;
    PageText lineOfXOnY;
    // The diagram's lines; none where a coefficient is undefined, and then for the line of y on x
    // why, since the diagram is not drawn without it.
    std::optional<LineCoefficients> yOnX;
    std::optional<LineCoefficients> xOnY;
    QString noLineOfYOnX;
    // None where the line of y on x is undefined: there are no residuals then.
    std::optional<EconometricsContent> econometrics;
};

// The report of the sample at `digits` significant digits; throws ReportNotCalculated.
ReportContent BuildReportContent(const SampleTable& table, int digits, const QString& name);
// The report of a sample of any n from its worked solution and its pairs' cell texts; the
// results are the main window's texts where it calculated the sample, else the solution's.
ReportContent BuildReportContent(const WorkedSolution& solution,
                                 const std::vector<CellTextPair>& pairs, int digits,
                                 const QString& name);
// The same from the table's worked solution, for the windows that have it already.
ReportContent BuildReportContent(const WorkedSolution& solution, const SampleTable& table,
                                 int digits, const QString& name);
