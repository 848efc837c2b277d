// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_content.h"

#include <array>
#include <optional>
#include <string>

#include "app/cp1251.h"
#include "app/user_texts.h"
#include "solution/quantity.h"
#include "solution/solution_document.h"
#include "solution/worked_solution.h"
#include "stats/result_table.h"

namespace {

using enum Quantity;

// A sample that is not the grid's 50 rows has no main window's text.
QString ShownValue(const WorkedSolution& solution, Quantity q, int digits) {
    if (const std::optional<std::string> text = solution.WindowText(q)) return FromCp1251(*text);
    return QString::fromStdString(solution.Text(q, digits));
}

// The six value labels' texts of a main window that calculated the table.
std::vector<ShownResult> ShownResults(const WorkedSolution& solution, int digits) {
    std::vector<ShownResult> shown;
    for (const ResultRow& row : ResultTable) {
        const QuantityInfo& info = Info(QuantityOf(row.label));
        shown.push_back({QString::fromUtf8(info.title.data(), qsizetype(info.title.size())),
                         QString::fromUtf8(info.symbol.data(), qsizetype(info.symbol.size())) +
                             " = " + ShownValue(solution, info.id, digits)});
    }
    return shown;
}

// The worked solution of a sample that the main window calculates.
WorkedSolution CalculatedSolution(const SampleTable& table) {
    try {
        return WorkedSolution::Solve(table);
    } catch (const EConvertError&) {
        throw ReportNotCalculated(InputErrorText);
    }
}

QStringList SolutionLines(const WorkedSolution& solution, int digits) {
    QStringList lines;
    for (const SolutionBlock& block : BuildShortSolution(solution, digits).blocks)
        lines << QString::fromStdString(block.text);
    return lines;
}

}  // namespace

ReportContent BuildReportContent(const SampleTable& table, int digits, const QString& name) {
    return BuildReportContent(CalculatedSolution(table), table, digits, name);
}

ReportContent BuildReportContent(const WorkedSolution& solution, const SampleTable& table,
                                 int digits, const QString& name) {
    std::vector<CellTextPair> pairs;
    for (int row = 1; row <= SampleSize; ++row) pairs.push_back({table.X(row), table.Y(row)});
    return BuildReportContent(solution, pairs, digits, name);
}

ReportContent BuildReportContent(const WorkedSolution& solution,
                                 const std::vector<CellTextPair>& pairs, int digits,
                                 const QString& name) {
    if (!solution.WindowFailure().empty()) throw ReportNotCalculated(InputErrorText);
    ReportContent content;
    content.results = ShownResults(solution, digits);
    content.name = name;
    content.date = QDate::currentDate();
    for (const CellTextPair& pair : pairs) {
        content.x << FromCp1251(pair.x);
        content.y << FromCp1251(pair.y);
    }
    content.sumX = "Σx = " + QString::fromStdString(solution.Text(sum_x, digits));
    content.sumY = "Σy = " + QString::fromStdString(solution.Text(sum_y, digits));
    content.solution = SolutionLines(solution, digits);
    content.lineOfYOnX = "регрессия y на x: " +
                         QString::fromStdString(RegressionEquation(solution, LineOfYOnX, digits));
    content.lineOfXOnY = "регрессия x на y: " +
                         QString::fromStdString(RegressionEquation(solution, LineOfXOnY, digits));
    return content;
}
