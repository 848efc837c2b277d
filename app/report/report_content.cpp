// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_content.h"

#include <algorithm>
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

// The nearest long double of the exact value, from its 30 digits.
long double Nearest(const WorkedSolution& solution, Quantity q) {
    const std::string text = solution.Scientific30(q);
    long double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::optional<LineCoefficients> Coefficients(const WorkedSolution& solution,
                                             const RegressionLine& line) {
    if (!solution.Defined(line.slope) || !solution.Defined(line.intercept)) return std::nullopt;
    return LineCoefficients{Nearest(solution, line.slope), Nearest(solution, line.intercept)};
}

RichText Value(const WorkedSolution& solution, Quantity q, int digits) {
    return TypesetOperandValue(StepOperand::Of(solution, q), digits, DecimalMark());
}

// «F_факт = 12,3», or why the value is not there.
RichText Named(const WorkedSolution& solution, Quantity q, int digits) {
    const RichText symbol = RichText::Markup(Info(q).symbol);
    if (!solution.Defined(q)) return symbol + " не определено: " + solution.UndefinedReason(q);
    return symbol + " = " + Value(solution, q, digits);
}

// «‾Э = 0,83 — средний коэффициент эластичности».
PageText Titled(const WorkedSolution& solution, Quantity q, int digits) {
    return PageText(Named(solution, q, digits) + " — " + Info(q).title);
}

RichText Typeset(const mpq_class& value, int digits) {
    return TypesetNumber(value, digits, DecimalMark());
}

ResidualRow Residual(const SolutionRow& row, int digits) {
    const mpq_class& e = *row.e;
    ResidualRow shown{PageText(Typeset(row.x, digits)),     PageText(Typeset(row.y, digits)),
                      PageText(Typeset(row.y - e, digits)), PageText(Typeset(e, digits)),
                      PageText(Typeset(e * e, digits)),     PageText("—")};
    if (row.y != 0) shown.relative = PageText(Typeset(abs(e / row.y) * 100, digits));
    return shown;
}

// F = T² and F_табл = t_табл² for a line of one factor: the equation is significant where r is.
PageText FisherTest(const WorkedSolution& solution, int digits) {
    RichText line = Named(solution, F, digits) + "; " + Named(solution, F_crit_05, digits);
    if (const std::optional<bool> significant = solution.Significant(false)) {
        line += *significant ? RichText::Markup(
                                   ": F_{факт} > F_{табл}, уравнение регрессии статистически "
                                   "значимо")
                             : RichText::Markup(
                                   ": F_{факт} ≤ F_{табл}, уравнение регрессии статистически "
                                   "не значимо");
        line += " при α = 0,05";
    }
    return PageText(line);
}

// A coefficient is significant at α = 0,05 where its 95 % interval leaves out zero, which is
// |t| > t_табл.
PageText StudentTest(const WorkedSolution& solution, Quantity t, Quantity low, Quantity high,
                     const std::string& coefficient, int digits) {
    RichText line = Named(solution, t, digits);
    if (solution.Defined(low) && solution.Defined(high)) {
        const bool significant = solution.Compare(low, 0) > 0 || solution.Compare(high, 0) < 0;
        line += RichText("; " + coefficient + " ∈ [") + Value(solution, low, digits) + "; " +
                Value(solution, high, digits) + "] при γ = 0,95: коэффициент " + coefficient +
                (significant ? " значим" : " не значим") + " при α = 0,05";
    }
    return PageText(line);
}

// «ŷ_p min = 1,2; ŷ_p max = 3,4 — прогноз индивидуального значения, γ = 0,95».
PageText Interval(const WorkedSolution& solution, Quantity low, Quantity high, const char* name,
                  int digits) {
    return PageText(Named(solution, low, digits) + "; " + Named(solution, high, digits) + " — " +
                    name + ", γ = 0,95");
}

std::optional<ForecastMark> Mark(const WorkedSolution& solution) {
    for (const Quantity q : {xp, yp, yp_low_95, yp_high_95})
        if (!solution.Defined(q)) return std::nullopt;
    return ForecastMark{Nearest(solution, xp), Nearest(solution, yp), Nearest(solution, yp_low_95),
                        Nearest(solution, yp_high_95)};
}

EconometricsContent Econometrics(const WorkedSolution& solution, int digits) {
    EconometricsContent content;
    const std::size_t listed =
        std::min(solution.RowCount(), static_cast<std::size_t>(MostResidualRowsShown));
    for (std::size_t row = 1; row <= listed; ++row)
        content.rows.push_back(Residual(solution.Row(row), digits));
    content.tests << FisherTest(solution, digits)
                  << StudentTest(solution, t_a1, a1_low_95, a1_high_95, "a1", digits)
                  << StudentTest(solution, t_a0, a0_low_95, a0_high_95, "a0", digits)
                  << Titled(solution, A, digits) << Titled(solution, elasticity, digits);
    content.forecast << Titled(solution, xp, digits) << Titled(solution, yp, digits)
                     << Titled(solution, m_yp, digits)
                     << Interval(solution, yp_low_95, yp_high_95,
                                 "прогноз индивидуального значения", digits)
                     << Titled(solution, m_yp_mean, digits)
                     << Interval(solution, yp_mean_low_95, yp_mean_high_95,
                                 "доверительный интервал среднего значения", digits);
    content.mark = Mark(solution);
    if (content.mark) {
        content.markLegend = PageText(RichText("прогноз (") + Named(solution, xp, digits) + "; " +
                                      Named(solution, yp, digits) +
                                      ") и интервал прогноза индивидуального значения, γ = 0,95");
    }
    return content;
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
    } else {
        content.econometrics = Econometrics(solution, digits);
    }
    return content;
}
