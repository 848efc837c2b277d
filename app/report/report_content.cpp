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

// The solution in short: the sums, the means, both variances, R and r, the coefficients of both
// lines (then their equations), the test of r (then its conclusion) and the interval for ρ.
constexpr std::array<Quantity, 17> MomentSteps = {sum_x,  sum_y, sum_x2, sum_y2, sum_xy, mean_x,
                                                  mean_y, var_x, var_y,  s2_x,   s2_y,   R,
                                                  r,      a1,    a0,     b1,     b0};
constexpr std::array<Quantity, 3> TestSteps = {t, t_crit_05, p};
constexpr std::array<Quantity, 2> IntervalSteps = {rho_low_95, rho_high_95};

QString Utf8(const std::string& text) {
    return QString::fromStdString(text);
}

// The six value labels' texts of a main window that calculated the table.
std::vector<ShownResult> ShownResults(const WorkedSolution& solution) {
    std::vector<ShownResult> shown;
    for (const ResultRow& row : ResultTable) {
        const QuantityInfo& info = Info(QuantityOf(row.label));
        shown.push_back({Utf8(std::string(info.title)),
                         Utf8(std::string(info.symbol)) + " = " +
                             FromCp1251(solution.WindowText(info.id).value_or(""))});
    }
    return shown;
}

// The worked solution of a sample that the main window calculates.
WorkedSolution CalculatedSolution(const SampleTable& table) {
    std::optional<WorkedSolution> solution;
    try {
        solution.emplace(WorkedSolution::Solve(table));
    } catch (const EConvertError&) {
        throw ReportNotCalculated(InputErrorText);
    }
    if (!solution->WindowFailure().empty()) throw ReportNotCalculated(InputErrorText);
    return std::move(*solution);
}

// "y = 2·x + 1": the sign of the intercept becomes the operator.
QString Equation(const WorkedSolution& solution, Quantity slope, Quantity intercept,
                 const QString& left, const QString& right, int digits) {
    if (!solution.Defined(slope) || !solution.Defined(intercept)) {
        return left + " = " + Utf8(std::string(Info(slope).symbol)) + "·" + right + " + " +
               Utf8(std::string(Info(intercept).symbol)) + ": " +
               Utf8(solution.UndefinedReason(solution.Defined(slope) ? intercept : slope));
    }
    QString constant = Utf8(solution.Text(intercept, digits));
    const bool negative = constant.startsWith('-');
    if (negative) constant.remove(0, 1);
    return left + " = " + Utf8(solution.Text(slope, digits)) + "·" + right +
           (negative ? " − " : " + ") + constant;
}

QStringList SolutionLines(const WorkedSolution& solution, int digits) {
    QStringList lines;
    const auto steps = [&](const auto& quantities) {
        for (const Quantity q : quantities) lines << Utf8(StepLine(solution, q, digits));
    };
    steps(MomentSteps);
    lines << "Уравнение регрессии y на x: " + Equation(solution, a1, a0, "y", "x", digits)
          << "Уравнение регрессии x на y: " + Equation(solution, b1, b0, "x", "y", digits);
    steps(TestSteps);
    if (!solution.Conclusion().empty()) lines << "Вывод: " + Utf8(solution.Conclusion());
    steps(IntervalSteps);
    return lines;
}

}  // namespace

ReportContent BuildReportContent(const SampleTable& table, int digits, const QString& name) {
    ReportContent content;
    const WorkedSolution solution = CalculatedSolution(table);
    content.results = ShownResults(solution);
    content.name = name;
    content.date = QDate::currentDate();
    for (int row = 1; row <= SampleSize; ++row) {
        content.x << FromCp1251(table.X(row));
        content.y << FromCp1251(table.Y(row));
    }
    content.sumX = "Σx = " + Utf8(solution.Text(sum_x, digits));
    content.sumY = "Σy = " + Utf8(solution.Text(sum_y, digits));
    content.solution = SolutionLines(solution, digits);
    content.lineOfYOnX = "регрессия y на x: " + Equation(solution, a1, a0, "y", "x", digits);
    content.lineOfXOnY = "регрессия x на y: " + Equation(solution, b1, b0, "x", "y", digits);
    return content;
}
