// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_content.h"

#include <array>
#include <charconv>
#include <optional>
#include <string>

#include "app/cp1251.h"
#include "app/user_texts.h"
#include "solution/quantity.h"
#include "solution/rich_text.h"
#include "solution/solution_document.h"
#include "solution/step_expression.h"
#include "solution/typeset_number.h"
#include "solution/worked_solution.h"
#include "stats/number_text.h"
#include "stats/result_table.h"

namespace {

using enum Quantity;

// The main window's number typeset: «−2,5·10⁻⁹» for its «-2,5E-9».
RichText TypesetWindowNumber(const std::string& text) {
    const auto typeset = [](std::string part) {
        return part.starts_with('-') ? "−" + part.substr(1) : part;
    };
    const std::size_t e = text.find('E');
    if (e == std::string::npos) return RichText(typeset(text));
    return RichText(typeset(text.substr(0, e)) + "·10")
        .Append(RunStyle::Superscript, typeset(text.substr(e + 1)));
}

// The main window's text, typeset; a sample that is not the grid's 50 rows has none, and shows
// the value as the steps do.
RichText ShownValue(const WorkedSolution& solution, Quantity q, int digits) {
    if (const std::optional<std::string> text = solution.WindowText(q))
        return TypesetWindowNumber(Utf8FromCp1251(*text));
    if (!solution.Defined(q)) return RichText();
    return TypesetOperandValue(StepOperand::Of(solution, q), digits, DecimalMark());
}

// The six value labels' texts of a main window that calculated the table.
std::vector<ShownResult> ShownResults(const WorkedSolution& solution, int digits) {
    std::vector<ShownResult> shown;
    for (const ResultRow& row : ResultTable) {
        const QuantityInfo& info = Info(QuantityOf(row.label));
        shown.push_back({QString::fromUtf8(info.title.data(), qsizetype(info.title.size())),
                         PageText(RichText::Markup(info.symbol) + " = " +
                                  ShownValue(solution, info.id, digits))});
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

QList<PageText> SolutionLines(const WorkedSolution& solution, int digits) {
    QList<PageText> lines;
    for (const SolutionBlock& block : BuildShortSolution(solution, digits).blocks)
        lines << PageText(block.text);
    return lines;
}

// As the steps show a sum: exactly where it has at most 15 digits.
PageText SumText(const WorkedSolution& solution, Quantity q, int digits) {
    return PageText(RichText::Markup(Info(q).symbol) + " = " +
                    TypesetOperandValue(StepOperand::Of(solution, q), digits, DecimalMark()));
}

// The nearest long double of the exact coefficient, from its 30 digits.
long double Coefficient(const WorkedSolution& solution, Quantity q) {
    const std::string text = solution.Scientific30(q);
    long double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::optional<LineCoefficients> Coefficients(const WorkedSolution& solution,
                                             const RegressionLine& line) {
    if (!solution.Defined(line.slope) || !solution.Defined(line.intercept)) return std::nullopt;
    return LineCoefficients{Coefficient(solution, line.slope),
                            Coefficient(solution, line.intercept)};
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
    content.sumX = SumText(solution, sum_x, digits);
    content.sumY = SumText(solution, sum_y, digits);
    content.solution = SolutionLines(solution, digits);
    content.lineOfYOnX =
        "регрессия y на x: " + PageText(RichText(RegressionEquation(solution, LineOfYOnX, digits)));
    content.lineOfXOnY =
        "регрессия x на y: " + PageText(RichText(RegressionEquation(solution, LineOfXOnY, digits)));
    content.yOnX = Coefficients(solution, LineOfYOnX);
    content.xOnY = Coefficients(solution, LineOfXOnY);
    if (!content.yOnX) {
        const Quantity undefined = solution.Defined(a1) ? a0 : a1;
        content.noLineOfYOnX = QString::fromStdString(solution.UndefinedReason(undefined));
    }
    return content;
}
