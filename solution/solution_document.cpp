// SPDX-License-Identifier: GPL-3.0-or-later
#include "solution_document.h"

#include <algorithm>
#include <functional>
#include <numeric>

#include "solution/critical_values.h"
#include "solution/rich_text.h"
#include "solution/step_expression.h"
#include "solution/typeset_number.h"
#include "stats/number_text.h"

namespace {

using enum Quantity;

// A sample value of the table is shown with all its digits, as the cell holds it.
constexpr int CellDigits = MaxRoundedDigits;

// An entry of the calculation table: all its digits where it has at most a double's, so that
// the sums can be added up again; its rounding otherwise.
RichText Entry(const mpq_class& value, int digits) {
    return TypesetNumber(value, digits, DecimalMark());
}

std::string Decimal(const char* integer, const char* fraction) {
    return std::string(integer) + DecimalMark() + fraction;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The symbols and formulas are written with "," between digits («0,05», «1,07»); a shown text
// follows the process's mark.
std::string WithDecimalMark(std::string text) {
    for (std::size_t at = 1; at + 1 < text.size(); ++at) {
        if (text[at] == ',' && IsDigit(text[at - 1]) && IsDigit(text[at + 1]))
            text[at] = DecimalMark();
    }
    return text;
}

RichText MarkupText(std::string_view markup) {
    return RichText::Markup(WithDecimalMark(std::string(markup)));
}

// The sample size as the steps write it.
int SampleCount(const WorkedSolution& solution) {
    return static_cast<int>(solution.Size());
}

std::string WithFreedom(std::string_view markup, const WorkedSolution& solution) {
    return ::WithFreedom(markup, solution.Law().Freedom());
}

// A sum of deviations, a line of the document before the quantities worked out from it.
struct DeviationSum {
    const char* symbol;
    const char* shortcut;  // its shortcut through the sums, in markup
};
constexpr DeviationSum SquaresOfX{"Σ(x − x̄)²", "Σx² − (Σx)² / n"};
constexpr DeviationSum SquaresOfY{"Σ(y − ȳ)²", "Σy² − (Σy)² / n"};
constexpr DeviationSum Products{"Σ(x − x̄)(y − ȳ)", "Σxy − Σx·Σy / n"};

class Steps {
public:
    Steps(const WorkedSolution& solution, int digits)
        : s_(solution), digits_(digits), n_(SampleCount(solution)) {}

    RichText Line(Quantity q) const {
        RichText line = MarkupText(WithFreedom(Info(q).symbol, s_) + " = ") + Formula(q);
        if (!s_.Defined(q)) return line + (": не определено — " + s_.UndefinedReason(q));
        if (const char* deviation = DeviationForm(q)) line += MarkupText(deviation);
        if (const std::optional<StepExpression> substitution = Substitution(q)) {
            line += Written(*substitution, Of(q));
        } else {
            line += RichText(" = ") + TypesetOperandValue(Of(q), digits_, DecimalMark());
        }
        if (q == p && s_.Compare(p, mpq_class(1, 1000)) < 0) line += " < " + Decimal("0", "001");
        return line + WindowDifference(q);
    }

    RichText DeviationLine(const DeviationSum& sum) const {
        const StepOperand value = StepOperand::Exact(DeviationSumOf(sum));
        const StepExpression n = n_;
        StepExpression substitution = Op(sum_xy) - Op(sum_x) * Op(sum_y) / n;
        if (&sum == &SquaresOfX) substitution = Op(sum_x2) - Squared(Op(sum_x)) / n;
        if (&sum == &SquaresOfY) substitution = Op(sum_y2) - Squared(Op(sum_y)) / n;
        return MarkupText(std::string(sum.symbol) + " = " + sum.shortcut) +
               Written(substitution, value);
    }

    RichText Value(Quantity q) const { return TypesetOperandValue(Of(q), digits_, DecimalMark()); }

    // F = t_a1² = T² with its numbers: the regression's F and the correlation's T test one
    // hypothesis.
    RichText FisherAsStudentSquared() const {
        return MarkupText("F_{факт} = t_{a1}² = T_{набл}²") + Written(Squared(Op(t)), Of(F));
    }

    StepOperand Of(Quantity q) const { return StepOperand::Of(s_, q); }

private:
    StepExpression Op(Quantity q) const { return Of(q); }

    // The formula before the numbers; x_p's names the point the forecast is made at.
    RichText Formula(Quantity q) const {
        if (q != xp) return MarkupText(WithFreedom(Info(q).formula, s_));
        const ForecastPoint& point = s_.Forecast();
        if (point.x) return RichText("задано");
        return MarkupText(std::string(Info(xp).formula) + " (k = ") +
               TypesetNumber(point.factor, CellDigits, DecimalMark()) + ")";
    }

    // « = substitution = value», «≈» before a value its shown operands could not reach.
    RichText Written(const StepExpression& substitution, const StepOperand& result) const {
        const WrittenStep step = WriteStep(substitution, result, digits_, DecimalMark());
        return RichText(" = ") + step.substitution + RichText(step.reconciled ? " = " : " ≈ ") +
               step.value;
    }

    mpq_class DeviationSumOf(const DeviationSum& sum) const {
        if (&sum == &SquaresOfX) return *s_.Rational(var_x) * n_;
        if (&sum == &SquaresOfY) return *s_.Rational(var_y) * n_;
        return *s_.Rational(mu_xy) * n_;
    }
    StepOperand Deviations(const DeviationSum& sum) const {
        return StepOperand::Exact(DeviationSumOf(sum));
    }

    // The variances and moments by the deviation sums written before them: the shortcut
    // through the means cancels.
    static const char* DeviationForm(Quantity q) {
        switch (q) {
            case var_x:
                return " = Σ(x − x̄)² / n";
            case var_y:
                return " = Σ(y − ȳ)² / n";
            case mu_xy:
                return " = Σ(x − x̄)(y − ȳ) / n";
            default:
                return nullptr;
        }
    }

    std::optional<StepExpression> Substitution(Quantity q) const {
        const StepExpression n = n_;
        const auto u = [](bool atOnePercent) {
            return StepExpression(StepOperand::NormalQuantile(atOnePercent));
        };
        switch (q) {
            case mean_x:
                return Op(sum_x) / n;
            case mean_y:
                return Op(sum_y) / n;
            case mean_x2:
                return Op(sum_x2) / n;
            case mean_y2:
                return Op(sum_y2) / n;
            case mean_xy:
                return Op(sum_xy) / n;
            case var_x:
                return Deviations(SquaresOfX) / n;
            case var_y:
                return Deviations(SquaresOfY) / n;
            case s2_x:
                return Deviations(SquaresOfX) / (n_ - 1);
            case s2_y:
                return Deviations(SquaresOfY) / (n_ - 1);
            case sd_x:
                return Root(Op(var_x));
            case sd_y:
                return Root(Op(var_y));
            case s_x:
                return Root(Op(s2_x));
            case s_y:
                return Root(Op(s2_y));
            case mu_xy:
                return Deviations(Products) / n;
            case R:
                return Deviations(Products) / (n_ - 1);
            case r:
                return Op(R) / Parenthesised(Op(s_x) * Op(s_y));
            case a1:
                return Op(R) / Op(s2_x);
            case a0:
                return Op(mean_y) - Op(a1) * Op(mean_x);
            case b1:
                return Op(R) / Op(s2_y);
            case b0:
                return Op(mean_x) - Op(b1) * Op(mean_y);
            case r2:
                return Op(a1) * Op(b1);
            case t:
                return Op(r) * Root(n_ - 2) / Root(Parenthesised(1 - Op(r2)));
            case df:
                return n - 2;
            case r_crit_05:
                return Op(t_crit_05) /
                       Root(Parenthesised(StepExpression(n_ - 2) + Squared(Op(t_crit_05))));
            case z:
                return HalfLn(Parenthesised(1 + Op(r)) / Parenthesised(1 - Op(r)));
            case rho_low_95:
                return Tanh(Op(z) - u(false) / Root(n_ - 3));
            case rho_high_95:
                return Tanh(Op(z) + u(false) / Root(n_ - 3));
            case rho_low_99:
                return Tanh(Op(z) - u(true) / Root(n_ - 3));
            case rho_high_99:
                return Tanh(Op(z) + u(true) / Root(n_ - 3));
            case s_e:
                return Root(Parenthesised(StepOperand::Exact(*s_.ResidualSquareSum()) / (n_ - 2)));
            case se_a1:
                return Op(s_e) / Root(Deviations(SquaresOfX));
            case se_a0:
                return Op(se_a1) * Root(Op(mean_x2));
            case r2_adj:
                return 1 - Parenthesised(1 - Op(r2)) * (n_ - 1) / (n_ - 2);
            case F:
                return Op(r2) / Parenthesised(1 - Op(r2)) * (n_ - 2);
            case F_crit_05:
                return Squared(Op(t_crit_05));
            case m_r:
                return Root(Parenthesised(Parenthesised(1 - Op(r2)) / (n_ - 2)));
            case t_a1:
                return Op(a1) / Op(se_a1);
            case t_a0:
                return Op(a0) / Op(se_a0);
            case a1_low_95:
                return Op(a1) - Op(t_crit_05) * Op(se_a1);
            case a1_high_95:
                return Op(a1) + Op(t_crit_05) * Op(se_a1);
            case a0_low_95:
                return Op(a0) - Op(t_crit_05) * Op(se_a0);
            case a0_high_95:
                return Op(a0) + Op(t_crit_05) * Op(se_a0);
            case A:
                return Parenthesised(StepExpression(1) / n) * StepOperand::Exact(ShareSum()) * 100;
            case elasticity:
                return Op(a1) * Op(mean_x) / Op(mean_y);
            case xp:
                return ForecastAtTheFactor();
            case yp:
                return Op(a0) + Op(a1) * Op(xp);
            case m_yp:
                return Op(s_e) * Root(Parenthesised(1 + ForecastSpread()));
            case m_yp_mean:
                return Op(s_e) * Root(Parenthesised(ForecastSpread()));
            case yp_low_95:
                return Op(yp) - Op(t_crit_05) * Op(m_yp);
            case yp_high_95:
                return Op(yp) + Op(t_crit_05) * Op(m_yp);
            case yp_mean_low_95:
                return Op(yp) - Op(t_crit_05) * Op(m_yp_mean);
            case yp_mean_high_95:
                return Op(yp) + Op(t_crit_05) * Op(m_yp_mean);
            case yp_ratio:
                return Op(yp_high_95) / Op(yp_low_95);
            default:
                return std::nullopt;
        }
    }

    // The quantity the mean error of approximation takes from the rows: A = (1/n)·Σ|e/y|·100.
    mpq_class ShareSum() const { return *s_.Rational(A) * n_ / 100; }

    // x_p = k·x̄ at the factor its formula names; a given point has no such step.
    std::optional<StepExpression> ForecastAtTheFactor() const {
        if (s_.Forecast().x) return std::nullopt;
        return StepOperand::Exact(s_.Forecast().factor) * Op(mean_x);
    }

    // 1/n + (x_p − x̄)²/Σ(x − x̄)², the forecast's share of the residual variance but for the 1
    // of an individual value.
    StepExpression ForecastSpread() const {
        return StepExpression(1) / n_ +
               Squared(Parenthesised(Op(xp) - Op(mean_x))) / Deviations(SquaresOfX);
    }

    RichText WindowDifference(Quantity q) const {
        const std::optional<std::string> window = s_.WindowText(q);
        if (!window) return {};
        const std::string exact = s_.Text(q, 4);
        if (*window == exact) return {};
        return RichText(" (в окне: " + *window + "; точно: " + exact + ")");
    }

    const WorkedSolution& s_;
    int digits_;
    int n_;
};

// A typeset number without its minus.
RichText Magnitude(const RichText& number) {
    RichText magnitude;
    for (const TextRun& run : number.Runs()) {
        const bool minus = magnitude.Empty() && run.text.starts_with("−");
        magnitude.Append(run.style, minus ? std::string_view(run.text).substr(3) : run.text);
    }
    return magnitude;
}

bool Negative(const RichText& number) {
    return !number.Runs().empty() && number.Runs().front().text.starts_with("−");
}

// «y = 2·x − 1»: the intercept's sign becomes the operator; with a coefficient undefined
// «y = a1·x + a0: » and the reason.
RichText TypesetEquation(const WorkedSolution& solution, const RegressionLine& line, int digits) {
    const RichText left(std::string(line.left) + " = ");
    if (!solution.Defined(line.slope) || !solution.Defined(line.intercept)) {
        const Quantity undefined = solution.Defined(line.slope) ? line.intercept : line.slope;
        return left + RichText(std::string(PlainSymbol(line.slope)) + "·" + line.right + " + " +
                               std::string(PlainSymbol(line.intercept)) + ": " +
                               solution.UndefinedReason(undefined));
    }
    const Steps steps(solution, digits);
    const RichText slope = steps.Value(line.slope) + ("·" + std::string(line.right));
    const RichText intercept = steps.Value(line.intercept);
    return left + slope + (Negative(intercept) ? " − " : " + ") + Magnitude(intercept);
}

class DocumentWriter {
public:
    DocumentWriter(const WorkedSolution& solution, int digits, std::size_t mostRows)
        : s_(solution), digits_(digits), mostRows_(mostRows), steps_(solution, digits) {}

    SolutionDocument Write() {
        Heading("Ход решения");
        if (!s_.WindowFailure().empty()) Line(s_.WindowFailure() + ".");
        Line("Объём выборки n = " + std::to_string(SampleCount(s_)) +
             "; значащих цифр: " + std::to_string(digits_) + ".");
        Line(
            "Некоторые числа в подстановках даны с большим числом цифр, чем результаты: так "
            "каждую строку можно пересчитать на калькуляторе. Результаты округлены до "
            "выбранного числа значащих цифр.");
        Table();
        Heading("Суммы");
        StepsOf({sum_x, sum_y, sum_x2, sum_y2, sum_xy});
        Heading("Средние");
        StepsOf({mean_x, mean_y, mean_x2, mean_y2, mean_xy});
        Heading("Дисперсии и средние квадратические отклонения");
        Line("Выборочная (смещённая) дисперсия, делитель n:");
        Line(steps_.DeviationLine(SquaresOfX));
        Line(steps_.DeviationLine(SquaresOfY));
        StepsOf({var_x, var_y, sd_x, sd_y});
        Line(
            "Исправленная дисперсия, делитель n − 1 (с этим делителем главное окно считает "
            "R(x,y) и r(x,y)):");
        StepsOf({s2_x, s2_y, s_x, s_y});
        Heading("Корреляционный момент и коэффициент корреляции");
        Line(steps_.DeviationLine(Products));
        StepsOf({mu_xy, R, r});
        if (s_.Defined(r)) Line("Связь " + s_.Strength() + " (по шкале Чеддока).");
        Heading("Уравнения регрессии");
        Labelled(a1, "угловой коэффициент регрессии y на x");
        Labelled(a0, "свободный член");
        if (s_.Defined(a1))
            Line(RichText("Уравнение регрессии y на x: ") + Equation(LineOfYOnX) + ".");
        Labelled(b1, "угловой коэффициент регрессии x на y");
        Labelled(b0, "свободный член");
        if (s_.Defined(b1))
            Line(RichText("Уравнение регрессии x на y: ") + Equation(LineOfXOnY) + ".");
        StepsOf({r2});
        Test();
        Interval();
        Heading("Остатки и стандартные ошибки");
        if (s_.Defined(s_e)) {
            Line(RichText("Σe² = Σ(y − (a1·x + a0))² = ") +
                 TypesetOperandValue(StepOperand::Exact(*s_.ResidualSquareSum()), digits_,
                                     DecimalMark()));
        }
        StepsOf({s_e});
        Labelled(se_a1, "стандартная ошибка a1");
        Labelled(se_a0, "стандартная ошибка a0");
        Evaluation();
        return std::move(document_);
    }

    // The solution in short: the sums, the means, both variances, R and r, the coefficients of
    // both lines (then their equations), the test of r (then its conclusion) and the interval
    // for ρ.
    SolutionDocument WriteShort() {
        StepsOf({sum_x, sum_y, sum_x2, sum_y2, sum_xy, mean_x, mean_y, var_x, var_y, s2_x, s2_y, R,
                 r, a1, a0, b1, b0});
        Line(RichText("Уравнение регрессии y на x: ") + Equation(LineOfYOnX));
        Line(RichText("Уравнение регрессии x на y: ") + Equation(LineOfXOnY));
        StepsOf({t, t_crit_05, p});
        if (!s_.Conclusion().empty()) Line("Вывод: " + s_.Conclusion());
        StepsOf({rho_low_95, rho_high_95});
        return std::move(document_);
    }

private:
    RichText Equation(const RegressionLine& line) const {
        return TypesetEquation(s_, line, digits_);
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
    void Labelled(Quantity q, const std::string& label) { Line(steps_.Line(q) + (" — " + label)); }

    void Table() {
        Heading("Расчётная таблица");
        SolutionBlock table{SolutionBlock::Kind::Table, {}, {}};
        table.cells.push_back({RichText("№"), RichText("x"), RichText("y"), RichText("x²"),
                               RichText("y²"), RichText("xy"), RichText("ŷ = a1·x + a0"),
                               RichText("e = y − ŷ"), RichText("e²"), RichText("|e/y|·100 %")});
        const std::size_t shown = std::min(s_.RowCount(), mostRows_);
        for (std::size_t i = 1; i <= shown; ++i) {
            const SolutionRow row = s_.Row(i);
            table.cells.push_back({RichText(std::to_string(i)), Entry(row.x, CellDigits),
                                   Entry(row.y, CellDigits), Entry(row.x2, digits_),
                                   Entry(row.y2, digits_), Entry(row.xy, digits_),
                                   Residual(row.fitted), Residual(row.e), Residual(row.e2),
                                   Residual(row.percentError)});
        }
        table.cells.push_back(SumsRow());
        document_.blocks.push_back(std::move(table));
        if (s_.Defined(a1)) Line("ŷ, e, e² и |e/y| — по точным a1 и a0.");
        if (shown < s_.RowCount()) {
            Line("Строки " + std::to_string(shown + 1) + "–" + std::to_string(s_.RowCount()) +
                 " не показаны (" + std::to_string(s_.RowCount() - shown) + " из " +
                 std::to_string(s_.RowCount()) +
                 "), суммы — по всем строкам; все строки печатает sample2d --steps.");
        }
    }

    // A cell of the residuals' columns: «—» where the line of y on x, or for |e/y| the y, fails.
    RichText Residual(const std::optional<mpq_class>& value) const {
        return value ? Entry(*value, digits_) : RichText("—");
    }

    // Σŷ = Σy and Σe = 0 for the least-squares line; Σe² the residual square sum and
    // Σ|e/y|·100 = n·A.
    std::vector<RichText> SumsRow() const {
        std::vector<RichText> sums{RichText("Σ"),
                                   Entry(*s_.Rational(sum_x), digits_),
                                   Entry(*s_.Rational(sum_y), digits_),
                                   Entry(*s_.Rational(sum_x2), digits_),
                                   Entry(*s_.Rational(sum_y2), digits_),
                                   Entry(*s_.Rational(sum_xy), digits_)};
        if (!s_.Defined(a1)) {
            sums.insert(sums.end(), 4, RichText("—"));
            return sums;
        }
        sums.push_back(Entry(*s_.Rational(sum_y), digits_));
        sums.push_back(RichText("0"));
        sums.push_back(Entry(*s_.ResidualSquareSum(), digits_));
        sums.push_back(s_.Defined(A) ? Entry(*s_.Rational(A) * SampleCount(s_), digits_)
                                     : RichText("—"));
        return sums;
    }

    void Test() {
        Heading("Значимость коэффициента корреляции");
        Line("H0: ρ = 0; H1: ρ ≠ 0; уровень значимости α = " + Decimal("0", "05") + ".");
        StepsOf({t, df, t_crit_05, t_crit_01});
        if (const std::optional<bool> significant = s_.Significant(false)) {
            Line(RichText::Markup("|T_{набл}| = ") + Magnitude(steps_.Value(t)) +
                 (*significant ? " > " : " ≤ ") + RichText::Markup("t_{кр} = ") +
                 steps_.Value(t_crit_05) + (": " + s_.Conclusion() + "."));
        }
        StepsOf({p, r_crit_05});
    }

    void Evaluation() {
        Heading("Оценка уравнения регрессии и прогноз");
        if (s_.Defined(r2)) {
            Line(RichText("R² = r² = ") + steps_.Value(r2) +
                 " — доля вариации y, объяснённая уравнением.");
        }
        StepsOf({r2_adj});
        FisherTest();
        Labelled(m_r, "стандартная ошибка коэффициента корреляции");
        Line("Стандартные ошибки m(a1) и m(a0) найдены выше.");
        ParameterTest(a1, t_a1, a1_low_95, a1_high_95);
        ParameterTest(a0, t_a0, a0_low_95, a0_high_95);
        Approximation();
        Forecast();
    }

    void FisherTest() {
        StepsOf({F, F_crit_05});
        const std::optional<bool> significant = s_.Significant(false);
        if (!s_.Defined(F) || !s_.Defined(F_crit_05) || !significant) return;
        // F > F_табл exactly when |T| > t_кр: both sides are the squares of the correlation's.
        Line(MarkupText("F_{факт} = ") + steps_.Value(F) + (*significant ? " > " : " ≤ ") +
             MarkupText("F_{табл} = ") + steps_.Value(F_crit_05) +
             (*significant ? ": уравнение регрессии статистически значимо при α = "
                           : ": уравнение регрессии статистически не значимо при α = ") +
             Decimal("0", "05") + ".");
        Line(steps_.FisherAsStudentSquared());
    }

    // Its t, its 95 % interval and whether the parameter differs from 0: exactly when the
    // interval leaves 0 out, which is |t| > t_кр.
    void ParameterTest(Quantity parameter, Quantity statistic, Quantity low, Quantity high) {
        const std::string name(PlainSymbol(parameter));
        Labelled(statistic, "t-статистика " + name);
        Labelled(low, "нижняя граница " + name + ", γ = " + Decimal("0", "95"));
        Labelled(high, "верхняя граница " + name + ", γ = " + Decimal("0", "95"));
        if (!s_.Defined(low) || !s_.Defined(high)) return;
        Line(steps_.Value(low) + (" < " + name + " < ") + steps_.Value(high) +
             (" с надёжностью γ = " + Decimal("0", "95") + "."));
        if (!s_.Defined(statistic)) return;
        const bool significant = s_.Compare(low, 0) > 0 || s_.Compare(high, 0) < 0;
        Line(RichText::Markup("|t_{" + name + "}| = ") + Magnitude(steps_.Value(statistic)) +
             (significant ? " > " : " ≤ ") + RichText::Markup("t_{кр} = ") +
             steps_.Value(t_crit_05) +
             (": параметр " + name +
              (significant ? " статистически значим (интервал не "
                             "содержит 0)."
                           : " статистически не значим (интервал "
                             "содержит 0).")));
    }

    void Approximation() {
        if (s_.Defined(A)) {
            Line(RichText("Σ|e / y| = ") +
                 TypesetOperandValue(StepOperand::Exact(*s_.Rational(A) * SampleCount(s_) / 100),
                                     digits_, DecimalMark()));
        }
        Labelled(A, "средняя ошибка аппроксимации, %");
        if (s_.Defined(A)) {
            Line(MarkupText("По принятому соглашению подбор модели считается хорошим при ‾{A} не "
                            "более 8–10 %; здесь ‾{A} = ") +
                 steps_.Value(A) + " %.");
        }
        Labelled(elasticity, "средний коэффициент эластичности");
        if (s_.Defined(elasticity)) {
            Line(RichText("При увеличении x на 1 % y изменяется в среднем на ") +
                 steps_.Value(elasticity) + " %.");
        }
    }

    void Forecast() {
        Labelled(xp, "прогнозное значение x");
        Labelled(yp, "точечный прогноз y");
        Labelled(m_yp, "средняя ошибка прогноза индивидуального значения");
        Labelled(m_yp_mean, "средняя ошибка прогноза среднего значения");
        StepsOf({yp_low_95, yp_high_95});
        if (s_.Defined(yp_low_95) && s_.Defined(yp_high_95)) {
            Line(RichText("Доверительный интервал прогноза индивидуального значения, γ = " +
                          Decimal("0", "95") + ": ") +
                 steps_.Value(yp_low_95) + RichText::Markup(" < y_{p} < ") +
                 steps_.Value(yp_high_95) + ".");
        }
        StepsOf({yp_mean_low_95, yp_mean_high_95});
        if (s_.Defined(yp_mean_low_95) && s_.Defined(yp_mean_high_95)) {
            Line(RichText("Доверительный интервал прогноза среднего значения, γ = " +
                          Decimal("0", "95") + ": ") +
                 steps_.Value(yp_mean_low_95) + RichText::Markup(" < ȳ_{p} < ") +
                 steps_.Value(yp_mean_high_95) + ".");
        }
        Labelled(yp_ratio, "отношение верхней границы прогноза к нижней");
    }

    void Interval() {
        Heading("Доверительный интервал для ρ (z-преобразование Фишера)");
        StepsOf({z, rho_low_95, rho_high_95});
        if (s_.Defined(rho_low_95)) {
            Line(steps_.Value(rho_low_95) + " < ρ < " + steps_.Value(rho_high_95) +
                 (" с надёжностью γ = " + Decimal("0", "95") + "."));
        }
        StepsOf({rho_low_99, rho_high_99});
        if (s_.Defined(rho_low_99)) {
            Line(steps_.Value(rho_low_99) + " < ρ < " + steps_.Value(rho_high_99) +
                 (" с надёжностью γ = " + Decimal("0", "99") + "."));
        }
    }

    const WorkedSolution& s_;
    int digits_;
    std::size_t mostRows_;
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

// The rows of a table a text view lays out at once: a few milliseconds' work each.
constexpr std::size_t RowsPerTablePiece = 25;

// Each column's share of the table's width, in per cent, by its widest text: pieces of one table
// then line up.
std::vector<int> ColumnPercentages(const SolutionBlock& table) {
    std::vector<std::size_t> widths;
    for (const auto& row : table.cells) {
        widths.resize(std::max(widths.size(), row.size()));
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], ShownWidth(PlainText(row[c])) + 1);
    }
    const std::size_t total = std::accumulate(widths.begin(), widths.end(), std::size_t{0});
    std::vector<int> percentages;
    for (const std::size_t width : widths)
        percentages.push_back(static_cast<int>(width * 100 / std::max<std::size_t>(total, 1)));
    return percentages;
}

// In a piece, whose numbers keep to one line, a heading may take two where the numbers below it
// are narrower.
const char* CellAttributes(bool header, HtmlTables tables) {
    if (!header) return " align=\"right\"";
    return tables == HtmlTables::InPieces ? " style=\"white-space: normal\"" : "";
}

std::string HtmlRow(const std::vector<RichText>& row, bool header, bool sums, HtmlTables tables,
                    const std::vector<int>& percentages) {
    std::string html = "<tr>";
    for (std::size_t c = 0; c < row.size(); ++c) {
        const char* tag = header ? "th" : "td";
        html += std::string("<") + tag + CellAttributes(header, tables);
        if (!percentages.empty()) html += " width=\"" + std::to_string(percentages[c]) + "%\"";
        html += ">";
        html += sums ? "<b>" + HtmlText(row[c]) + "</b>" : HtmlText(row[c]);
        html += std::string("</") + tag + ">";
    }
    return html + "</tr>\n";
}

constexpr const char* TableStart = "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"";

// A text view keeps 2 px of margin above and below a table; pieces give theirs up where they
// meet, so that they read as one table. Their borders are solid, as a collapsed one would be,
// which takes a text view twice as long to lay out. A text view would break a number after its
// decimal comma where a column is narrow, and it would read as two.
std::string PieceStart(bool first, bool last) {
    return std::string(TableStart) +
           " width=\"100%\" style=\"white-space: nowrap; border-style: solid" +
           (first ? "" : "; margin-top: -2px") + (last ? "" : "; margin-bottom: -2px") + "\">\n";
}

std::string HtmlTable(const SolutionBlock& table, HtmlTables tables) {
    if (tables == HtmlTables::Whole) {
        std::string html = std::string(TableStart) + ">\n";
        for (std::size_t r = 0; r < table.cells.size(); ++r)
            html += HtmlRow(table.cells[r], r == 0, r + 1 == table.cells.size(), tables, {});
        return html + "</table>\n";
    }
    const std::vector<int> percentages = ColumnPercentages(table);
    std::string html;
    for (std::size_t r = 0; r < table.cells.size(); ++r) {
        const bool first = r % RowsPerTablePiece == 0;
        if (first) {
            if (r > 0) html += "</table>\n";
            html += PieceStart(r == 0, r + RowsPerTablePiece >= table.cells.size());
        }
        html += HtmlRow(table.cells[r], r == 0, r + 1 == table.cells.size(), tables,
                        first ? percentages : std::vector<int>{});
    }
    return html + "</table>\n";
}

}  // namespace

SolutionDocument BuildSolutionDocument(const WorkedSolution& solution, int digits) {
    return BuildSolutionDocument(solution, digits, solution.RowCount());
}

SolutionDocument BuildSolutionDocument(const WorkedSolution& solution, int digits,
                                       std::size_t mostRows) {
    return DocumentWriter(solution, digits, mostRows).Write();
}

SolutionDocument BuildShortSolution(const WorkedSolution& solution, int digits) {
    return DocumentWriter(solution, digits, 0).WriteShort();
}

std::string RegressionEquation(const WorkedSolution& solution, const RegressionLine& line,
                               int digits) {
    return PlainText(TypesetEquation(solution, line, digits));
}

std::string StepLine(const WorkedSolution& solution, Quantity q, int digits) {
    return PlainText(Steps(solution, digits).Line(q));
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

std::string RenderHtml(const SolutionDocument& document, HtmlTables tables) {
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
                html += HtmlTable(block, tables);
                break;
        }
    }
    return html + "</body></html>\n";
}
