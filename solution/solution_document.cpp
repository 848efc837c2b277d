// SPDX-License-Identifier: GPL-3.0-or-later
#include "solution_document.h"

#include <algorithm>
#include <functional>

#include "solution/critical_values.h"
#include "solution/rich_text.h"
#include "solution/typeset_number.h"
#include "stats/number_text.h"

namespace {

using enum Quantity;

// A sample value of the table is shown with all its digits, as the cell holds it.
constexpr int CellDigits = MaxRoundedDigits;

std::string Number(const mpq_class& value, int digits) {
    return ShowNumber(RoundRational(value, digits), DecimalMark());
}

// An entry of the calculation table: all its digits where it has at most a double's, so that
// the sums can be added up again; its rounding otherwise.
RichText Entry(const mpq_class& value, int digits) {
    return TypesetNumber(value, digits, DecimalMark());
}

// A negative factor or term of a substitution is put in parentheses.
std::string Factor(const std::string& number) {
    return !number.empty() && number.front() == '-' ? "(" + number + ")" : number;
}

std::string Decimal(const char* integer, const char* fraction) {
    return std::string(integer) + DecimalMark() + fraction;
}

// The symbols and formulas are written with ","; a shown text follows the process's mark.
std::string WithDecimalMark(std::string text) {
    for (std::size_t at = text.find("0,"); at != std::string::npos; at = text.find("0,", at + 1))
        text[at + 1] = DecimalMark();
    return text;
}

class Steps {
public:
    Steps(const WorkedSolution& solution, int digits) : s_(solution), digits_(digits) {}

    std::string Line(Quantity q) const {
        const std::string head = WithDecimalMark(PlainText(
            RichText::Markup(std::string(Info(q).symbol) + " = " + std::string(Info(q).formula))));
        if (!s_.Defined(q)) return head + ": не определено — " + s_.UndefinedReason(q);
        std::string line = head;
        const std::string substitution = Substitution(q);
        if (!substitution.empty()) line += " = " + substitution;
        const std::string value = Value(q);
        line += (value.front() == '<' ? " " : " = ") + value;
        return line + WindowDifference(q);
    }

    std::string Value(Quantity q) const {
        if (q == p && s_.Compare(p, mpq_class(1, 1000)) < 0) return "< " + Decimal("0", "001");
        return s_.Text(q, digits_);
    }

    std::string N(Quantity q) const { return Factor(s_.Text(q, digits_)); }
    std::string N(const mpq_class& value) const { return Factor(Number(value, digits_)); }

private:
    // Σ(x − x̄)² = n·D_B(x); Σ(x − x̄)(y − ȳ) = (n − 1)·R.
    mpq_class DeviationSquares(Quantity variance) const {
        return *s_.Rational(variance) * SampleSize;
    }

    std::string Quantile(bool atOnePercent) const {
        return ShowNumber(RoundedNormalCritical(atOnePercent, digits_), DecimalMark());
    }

    std::string Substitution(Quantity q) const {
        switch (q) {
            case mean_x:
                return N(sum_x) + " / 50";
            case mean_y:
                return N(sum_y) + " / 50";
            case mean_x2:
                return N(sum_x2) + " / 50";
            case mean_y2:
                return N(sum_y2) + " / 50";
            case mean_xy:
                return N(sum_xy) + " / 50";
            case var_x:
                return N(mean_x2) + " − " + N(mean_x) + "²";
            case var_y:
                return N(mean_y2) + " − " + N(mean_y) + "²";
            case s2_x:
                return N(DeviationSquares(var_x)) + " / 49";
            case s2_y:
                return N(DeviationSquares(var_y)) + " / 49";
            case sd_x:
                return "√" + N(var_x);
            case sd_y:
                return "√" + N(var_y);
            case s_x:
                return "√" + N(s2_x);
            case s_y:
                return "√" + N(s2_y);
            case mu_xy:
                return N(mean_xy) + " − " + N(mean_x) + "·" + N(mean_y);
            case R:
                return N(*s_.Rational(R) * (SampleSize - 1)) + " / 49";
            case r:
                return N(R) + " / (" + N(s_x) + "·" + N(s_y) + ")";
            case a1:
                return N(R) + " / " + N(s2_x);
            case a0:
                return N(mean_y) + " − " + N(a1) + "·" + N(mean_x);
            case b1:
                return N(R) + " / " + N(s2_y);
            case b0:
                return N(mean_x) + " − " + N(b1) + "·" + N(mean_y);
            case r2:
                return N(a1) + "·" + N(b1);
            case t:
                return N(r) + "·√48 / √(1 − " + N(r2) + ")";
            case df:
                return "50 − 2";
            case r_crit_05:
                return N(t_crit_05) + " / √(48 + " + N(t_crit_05) + "²)";
            case z:
                return "½·ln((1 + " + N(r) + ") / (1 − " + N(r) + "))";
            case rho_low_95:
                return "th(" + N(z) + " − " + Quantile(false) + " / √47)";
            case rho_high_95:
                return "th(" + N(z) + " + " + Quantile(false) + " / √47)";
            case rho_low_99:
                return "th(" + N(z) + " − " + Quantile(true) + " / √47)";
            case rho_high_99:
                return "th(" + N(z) + " + " + Quantile(true) + " / √47)";
            case s_e:
                return "√(" + N(*s_.ResidualSquareSum()) + " / 48)";
            case se_a1:
                return N(s_e) + " / √" + N(DeviationSquares(var_x));
            case se_a0:
                return N(se_a1) + "·√" + N(mean_x2);
            default:
                return {};
        }
    }

    std::string WindowDifference(Quantity q) const {
        const std::optional<std::string> window = s_.WindowText(q);
        if (!window) return {};
        const std::string exact = s_.Text(q, 4);
        if (*window == exact) return {};
        return " (в окне: " + *window + "; точно: " + exact + ")";
    }

    const WorkedSolution& s_;
    int digits_;
};

class DocumentWriter {
public:
    DocumentWriter(const WorkedSolution& solution, int digits)
        : s_(solution), digits_(digits), steps_(solution, digits) {}

    SolutionDocument Write() {
        Heading("Ход решения");
        if (!s_.WindowFailure().empty()) Line(s_.WindowFailure() + ".");
        Line("Объём выборки n = 50; значащих цифр: " + std::to_string(digits_) + ".");
        Table();
        Heading("Суммы");
        StepsOf({sum_x, sum_y, sum_x2, sum_y2, sum_xy});
        Heading("Средние");
        StepsOf({mean_x, mean_y, mean_x2, mean_y2, mean_xy});
        Heading("Дисперсии и средние квадратические отклонения");
        Line("Выборочная (смещённая) дисперсия, делитель n:");
        StepsOf({var_x, var_y, sd_x, sd_y});
        Line(
            "Исправленная дисперсия, делитель n − 1 (с этим делителем главное окно считает "
            "R(x,y) и r(x,y)):");
        StepsOf({s2_x, s2_y, s_x, s_y});
        Heading("Корреляционный момент и коэффициент корреляции");
        StepsOf({mu_xy, R, r});
        if (s_.Defined(r)) Line("Связь " + s_.Strength() + " (по шкале Чеддока).");
        Heading("Уравнения регрессии");
        Labelled(a1, "угловой коэффициент регрессии y на x");
        Labelled(a0, "свободный член");
        if (s_.Defined(a1)) Line("Уравнение регрессии y на x: " + Equation(LineOfYOnX) + ".");
        Labelled(b1, "угловой коэффициент регрессии x на y");
        Labelled(b0, "свободный член");
        if (s_.Defined(b1)) Line("Уравнение регрессии x на y: " + Equation(LineOfXOnY) + ".");
        StepsOf({r2});
        Test();
        Interval();
        Heading("Остатки и стандартные ошибки");
        if (s_.Defined(s_e)) {
            Line("Σe² = Σ(y − (a1·x + a0))² = " + steps_.N(*s_.ResidualSquareSum()));
        }
        StepsOf({s_e});
        Labelled(se_a1, "стандартная ошибка a1");
        Labelled(se_a0, "стандартная ошибка a0");
        return std::move(document_);
    }

    // The solution in short: the sums, the means, both variances, R and r, the coefficients of
    // both lines (then their equations), the test of r (then its conclusion) and the interval
    // for ρ.
    SolutionDocument WriteShort() {
        StepsOf({sum_x, sum_y, sum_x2, sum_y2, sum_xy, mean_x, mean_y, var_x, var_y, s2_x, s2_y, R,
                 r, a1, a0, b1, b0});
        Line("Уравнение регрессии y на x: " + Equation(LineOfYOnX));
        Line("Уравнение регрессии x на y: " + Equation(LineOfXOnY));
        StepsOf({t, t_crit_05, p});
        if (!s_.Conclusion().empty()) Line("Вывод: " + s_.Conclusion());
        StepsOf({rho_low_95, rho_high_95});
        return std::move(document_);
    }

private:
    std::string Equation(const RegressionLine& line) const {
        return RegressionEquation(s_, line, digits_);
    }

    void Heading(const std::string& text) {
        document_.blocks.push_back({SolutionBlock::Kind::Heading, RichText(text), {}});
    }
    void Line(const std::string& text) { Line(RichText(text)); }
    void Line(RichText text) {
        document_.blocks.push_back({SolutionBlock::Kind::Line, std::move(text), {}});
    }
    void StepsOf(std::initializer_list<Quantity> quantities) {
        for (const Quantity q : quantities) Line(steps_.Line(q));
    }
    void Labelled(Quantity q, const std::string& label) { Line(steps_.Line(q) + " — " + label); }

    void Table() {
        Heading("Расчётная таблица");
        SolutionBlock table{SolutionBlock::Kind::Table, {}, {}};
        table.cells.push_back({RichText("№"), RichText("x"), RichText("y"), RichText("x²"),
                               RichText("y²"), RichText("xy"),
                               RichText("e = y − (a1·x + a0), a1 и a0 точные")});
        const bool residuals = s_.Defined(a1);
        for (int i = 1; i <= SampleSize; ++i) {
            const SolutionRow& row = s_.Row(i);
            table.cells.push_back({RichText(std::to_string(i)), Entry(row.x, CellDigits),
                                   Entry(row.y, CellDigits), Entry(row.x2, digits_),
                                   Entry(row.y2, digits_), Entry(row.xy, digits_),
                                   residuals ? Entry(*row.e, digits_) : RichText("—")});
        }
        table.cells.push_back(
            {RichText("Σ"), Entry(*s_.Rational(sum_x), digits_),
             Entry(*s_.Rational(sum_y), digits_), Entry(*s_.Rational(sum_x2), digits_),
             Entry(*s_.Rational(sum_y2), digits_), Entry(*s_.Rational(sum_xy), digits_),
             RichText(residuals ? "0" : "—")});
        document_.blocks.push_back(std::move(table));
    }

    void Test() {
        Heading("Значимость коэффициента корреляции");
        Line("H0: ρ = 0; H1: ρ ≠ 0; уровень значимости α = " + Decimal("0", "05") + ".");
        StepsOf({t, df, t_crit_05, t_crit_01});
        if (const std::optional<bool> significant = s_.Significant(false)) {
            const std::string shownT = s_.Text(t, digits_);
            const std::string magnitude = shownT.front() == '-' ? shownT.substr(1) : shownT;
            Line("|Tнабл| = " + magnitude + (*significant ? " > " : " ≤ ") +
                 "tкр = " + s_.Text(t_crit_05, digits_) + ": " + s_.Conclusion() + ".");
        }
        StepsOf({p, r_crit_05});
    }

    void Interval() {
        Heading("Доверительный интервал для ρ (z-преобразование Фишера)");
        StepsOf({z, rho_low_95, rho_high_95});
        if (s_.Defined(rho_low_95)) {
            Line(s_.Text(rho_low_95, digits_) + " < ρ < " + s_.Text(rho_high_95, digits_) +
                 " с надёжностью γ = " + Decimal("0", "95") + ".");
        }
        StepsOf({rho_low_99, rho_high_99});
        if (s_.Defined(rho_low_99)) {
            Line(s_.Text(rho_low_99, digits_) + " < ρ < " + s_.Text(rho_high_99, digits_) +
                 " с надёжностью γ = " + Decimal("0", "99") + ".");
        }
    }

    const WorkedSolution& s_;
    int digits_;
    Steps steps_;
    SolutionDocument document_;
};

// Characters, not bytes, decide the width of a column of UTF-8 text; combining marks take
// no place of their own.
std::size_t ShownWidth(const std::string& text) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) == 0x80) continue;
        const bool combining = byte == 0xCC && i + 1 < text.size() &&
                               static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                               static_cast<unsigned char>(text[i + 1]) <= 0xAF;
        if (!combining) ++width;
    }
    return width;
}

std::string PlainTable(const SolutionBlock& table) {
    std::vector<std::vector<std::string>> cells;
    for (const auto& row : table.cells) {
        cells.emplace_back();
        for (const RichText& cell : row) cells.back().push_back(PlainText(cell));
    }
    std::vector<std::size_t> widths;
    for (const auto& row : cells) {
        widths.resize(std::max(widths.size(), row.size()));
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], ShownWidth(row[c]));
    }
    std::string text;
    for (const auto& row : cells) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0) line += "  ";
            line.append(widths[c] - ShownWidth(row[c]), ' ');
            line += row[c];
        }
        text += line + "\n";
    }
    return text;
}

std::string HtmlTable(const SolutionBlock& table) {
    std::string html = "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n";
    for (std::size_t r = 0; r < table.cells.size(); ++r) {
        const bool header = r == 0;
        const bool sums = r + 1 == table.cells.size();
        html += "<tr>";
        for (const RichText& cell : table.cells[r]) {
            const char* tag = header ? "th" : "td";
            html += std::string("<") + tag + (header ? "" : " align=\"right\"") + ">";
            html += sums ? "<b>" + HtmlText(cell) + "</b>" : HtmlText(cell);
            html += std::string("</") + tag + ">";
        }
        html += "</tr>\n";
    }
    return html + "</table>\n";
}

}  // namespace

SolutionDocument BuildSolutionDocument(const WorkedSolution& solution, int digits) {
    return DocumentWriter(solution, digits).Write();
}

SolutionDocument BuildShortSolution(const WorkedSolution& solution, int digits) {
    return DocumentWriter(solution, digits).WriteShort();
}

std::string RegressionEquation(const WorkedSolution& solution, const RegressionLine& line,
                               int digits) {
    const std::string left = std::string(line.left) + " = ";
    if (!solution.Defined(line.slope) || !solution.Defined(line.intercept)) {
        const Quantity undefined = solution.Defined(line.slope) ? line.intercept : line.slope;
        return left + std::string(PlainSymbol(line.slope)) + "·" + line.right + " + " +
               std::string(PlainSymbol(line.intercept)) + ": " +
               solution.UndefinedReason(undefined);
    }
    const std::string slope = solution.Text(line.slope, digits) + "·" + line.right;
    const std::string intercept = solution.Text(line.intercept, digits);
    if (intercept.front() == '-') return left + slope + " − " + intercept.substr(1);
    return left + slope + " + " + intercept;
}

std::string StepLine(const WorkedSolution& solution, Quantity q, int digits) {
    return Steps(solution, digits).Line(q);
}

std::string RenderPlainText(const SolutionDocument& document) {
    std::string text;
    for (const SolutionBlock& block : document.blocks) {
        switch (block.kind) {
            case SolutionBlock::Kind::Heading:
                if (!text.empty()) text += "\n";
                text += PlainText(block.text) + "\n";
                break;
            case SolutionBlock::Kind::Line:
                text += PlainText(block.text) + "\n";
                break;
            case SolutionBlock::Kind::Table:
                text += PlainTable(block);
                break;
        }
    }
    return text;
}

std::string RenderHtml(const SolutionDocument& document) {
    std::string html =
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n<html><head><meta "
        "http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"><title>Ход "
        "решения</title></head><body>\n";
    bool first = true;
    for (const SolutionBlock& block : document.blocks) {
        switch (block.kind) {
            case SolutionBlock::Kind::Heading:
                html += (first ? "<h2>" : "<h3>") + HtmlText(block.text) +
                        (first ? "</h2>\n" : "</h3>\n");
                first = false;
                break;
            case SolutionBlock::Kind::Line:
                html += "<p>" + HtmlText(block.text) + "</p>\n";
                break;
            case SolutionBlock::Kind::Table:
                html += HtmlTable(block);
                break;
        }
    }
    return html + "</body></html>\n";
}
