// SPDX-License-Identifier: GPL-3.0-or-later
#include "worked_solution.h"

#include <stdexcept>

#include "solution/critical_values.h"
#include "solution/interval.h"
#include "solution/refinement.h"
#include "stats/calculation.h"
#include "stats/number_text.h"

namespace {

using enum Quantity;

const mpq_class Count = SampleSize;
const mpq_class MomentDivisor = SampleSize - 1;
const mpq_class ResidualDivisor = DegreesOfFreedom;

const std::string AllXEqual = "все x равны: s_x = 0, деление на ноль";
const std::string AllYEqual = "все y равны: s_y = 0, деление на ноль";
const std::string BothEqual = "все x и все y равны: s_x = s_y = 0, деление на ноль";
const std::string Functional = "|r| = 1, связь функциональная: деление на ноль";

// The first enclosure of a comparison: more than a double's 53 bits, which decide most.
constexpr mpfr_prec_t FirstComparisonBits = 64;
// Guard bits of the intermediate steps of an enclosure.
constexpr mpfr_prec_t GuardBits = 32;

// The square root of a non-negative rational when it is rational.
std::optional<mpq_class> RationalRoot(const mpq_class& value) {
    if (!mpz_perfect_square_p(value.get_num_mpz_t()) ||
        !mpz_perfect_square_p(value.get_den_mpz_t()))
        return std::nullopt;
    mpq_class root;
    mpz_sqrt(root.get_num_mpz_t(), value.get_num_mpz_t());
    mpz_sqrt(root.get_den_mpz_t(), value.get_den_mpz_t());
    return root;
}

int Sign(const mpq_class& value) {
    return sgn(value);
}

// a + b·√c, without the cancellation of a difference: when the two terms have opposite signs
// it is (a² − b²c)/(a − b√c), whose numerator is exact and whose denominator is a sum.
void EncloseQuadratic(mpfi_ptr out, const QuadraticValue& value) {
    const mpfr_prec_t work = mpfi_get_prec(out) + GuardBits;
    Interval root(work), sum(work);
    mpfi_set_q(root.get(), value.c.get_mpq_t());
    mpfi_sqrt(root.get(), root.get());
    if (Sign(value.a) * Sign(value.b) >= 0) {
        mpfi_mul_q(sum.get(), root.get(), value.b.get_mpq_t());
        mpfi_add_q(out, sum.get(), value.a.get_mpq_t());
        return;
    }
    const mpq_class numerator = value.a * value.a - value.b * value.b * value.c;
    mpfi_mul_q(sum.get(), root.get(), mpq_class(-value.b).get_mpq_t());
    mpfi_add_q(sum.get(), sum.get(), value.a.get_mpq_t());
    mpfi_q_div(out, numerator.get_mpq_t(), sum.get());
}

// Records what the main window's Calculate writes.
class WindowRecorder : public CalcReceiver {
public:
    void ShowResult(ResultLabel label, const std::string& text) override {
        texts[static_cast<std::size_t>(label)] = text;
    }
    void ShowInputError(std::optional<SampleCell>) override { failed = true; }
    void SetDiagramEnabled(bool) override {}

    std::array<std::optional<std::string>, 6> texts;
    bool failed = false;
};

}  // namespace

class SolutionBuilder {
public:
    SolutionBuilder(WorkedSolution& solution, const ExactSample& sample)
        : solution_(solution), sample_(sample) {}

    void Build() {
        Sums();
        Moments();
        Lines();
        Test();
        Residuals();
    }

    void RunWindowCalculation(const SampleTable& table) {
        WindowRecorder recorder;
        CalcState state;
        Calculate(table, state, recorder);
        for (int label = 0; label < 6; ++label) {
            solution_.windowTexts_[static_cast<std::size_t>(
                QuantityOf(static_cast<ResultLabel>(label)))] = recorder.texts[label];
        }
        if (recorder.failed) solution_.windowFailure_ = WindowFailure(recorder);
    }

private:
    void Set(Quantity q, const mpq_class& value) { solution_.At(q).rational = value; }
    void SetUndefined(Quantity q, const std::string& reason) {
        solution_.At(q).undefinedReason = reason;
    }
    // sign·√radicand, rational where the radicand is a square of a rational.
    void SetRoot(Quantity q, int sign, const mpq_class& radicand) {
        if (const auto root = RationalRoot(radicand)) {
            Set(q, sign * *root);
        } else {
            solution_.At(q).quadratic = QuadraticValue{0, sign, radicand};
        }
    }

    void Sums() {
        mpq_class sx, sy, sx2, sy2, sxy;
        for (std::size_t i = 0; i < SampleSize; ++i) {
            const mpq_class& x = sample_.x[i];
            const mpq_class& y = sample_.y[i];
            SolutionRow& row = solution_.rows_[i];
            row.x = x;
            row.y = y;
            row.x2 = x * x;
            row.y2 = y * y;
            row.xy = x * y;
            sx += x;
            sy += y;
            sx2 += row.x2;
            sy2 += row.y2;
            sxy += row.xy;
        }
        Set(sum_x, sx);
        Set(sum_y, sy);
        Set(sum_x2, sx2);
        Set(sum_y2, sy2);
        Set(sum_xy, sxy);
        Set(mean_x, sx / Count);
        Set(mean_y, sy / Count);
        Set(mean_x2, sx2 / Count);
        Set(mean_y2, sy2 / Count);
        Set(mean_xy, sxy / Count);
        // The deviation sums Σ(x − x̄)², Σ(y − ȳ)², Σ(x − x̄)(y − ȳ).
        sxx_ = sx2 - sx * sx / Count;
        syy_ = sy2 - sy * sy / Count;
        sxyc_ = sxy - sx * sy / Count;
    }

    void Moments() {
        Set(var_x, sxx_ / Count);
        Set(var_y, syy_ / Count);
        Set(s2_x, sxx_ / MomentDivisor);
        Set(s2_y, syy_ / MomentDivisor);
        SetRoot(sd_x, 1, sxx_ / Count);
        SetRoot(sd_y, 1, syy_ / Count);
        SetRoot(s_x, 1, sxx_ / MomentDivisor);
        SetRoot(s_y, 1, syy_ / MomentDivisor);
        Set(mu_xy, sxyc_ / Count);
        Set(R, sxyc_ / MomentDivisor);
    }

    const std::string& CorrelationReason() const {
        if (sxx_ == 0 && syy_ == 0) return BothEqual;
        return sxx_ == 0 ? AllXEqual : AllYEqual;
    }

    void Lines() {
        const mpq_class& meanX = *solution_.Rational(mean_x);
        const mpq_class& meanY = *solution_.Rational(mean_y);
        Line(a1, a0, sxx_, meanX, meanY, AllXEqual);
        Line(b1, b0, syy_, meanY, meanX, AllYEqual);
        if (sxx_ == 0 || syy_ == 0) {
            for (const Quantity q : {r, r2}) SetUndefined(q, CorrelationReason());
            return;
        }
        r2_ = sxyc_ * sxyc_ / (sxx_ * syy_);
        Set(r2, r2_);
        SetRoot(r, Sign(sxyc_), r2_);
    }

    // The line of one variable on the other: its slope is Sxy over the other variable's sum of
    // squared deviations, and it passes through both means.
    void Line(Quantity slope, Quantity intercept, const mpq_class& sss, const mpq_class& meanFrom,
              const mpq_class& meanTo, const std::string& constantReason) {
        if (sss == 0) {
            SetUndefined(slope, constantReason);
            SetUndefined(intercept, constantReason);
            return;
        }
        const mpq_class value = sxyc_ / sss;
        Set(slope, value);
        Set(intercept, meanTo - value * meanFrom);
    }

    // T = r·√48/√(1 − r²), so T² = 48·r²/(1 − r²); and since T/√(48 + T²) = r, the p-value
    // 1 − A(|T|) of the closed form is 1 − |r|·P(1 − r²) = 1 − √(r²·P²), a root of rationals.
    void Test() {
        Set(df, DegreesOfFreedom);
        const std::initializer_list<Quantity> fromT = {
            t, p, z, rho_low_95, rho_high_95, rho_low_99, rho_high_99};
        if (!solution_.Defined(r)) {
            for (const Quantity q : fromT) SetUndefined(q, CorrelationReason());
            return;
        }
        if (r2_ == 1) {
            for (const Quantity q : fromT) SetUndefined(q, Functional);
            return;
        }
        SetRoot(t, Sign(sxyc_), ResidualDivisor * r2_ / (1 - r2_));
        const mpq_class polynomial = StudentPolynomial(1 - r2_);
        const mpq_class radicand = r2_ * polynomial * polynomial;
        if (const auto root = RationalRoot(radicand)) {
            Set(p, 1 - *root);
        } else {
            solution_.At(p).quadratic = QuadraticValue{1, -1, radicand};
        }
        if (r2_ == 0) Set(z, 0);
    }

    // Σe² = Σ(y − ȳ)² − (Σ(x − x̄)(y − ȳ))²/Σ(x − x̄)². The standard errors are those of SciPy's
    // linregress: stderr = √((1 − r²)·ssym/ssxm/df) and intercept_stderr =
    // stderr·√(ssxm + x̄²), with ssxm, ssym the ÷n variances and df = n − 2, where r is taken as
    // 0 when y is constant; in deviation sums stderr² = Σe²/(48·Σ(x − x̄)²).
    void Residuals() {
        if (sxx_ == 0) {
            for (const Quantity q : {s_e, se_a1, se_a0}) SetUndefined(q, AllXEqual);
            return;
        }
        const mpq_class& slope = *solution_.Rational(a1);
        const mpq_class& intercept = *solution_.Rational(a0);
        for (SolutionRow& row : solution_.rows_) row.e = row.y - (slope * row.x + intercept);
        const mpq_class squares = syy_ - sxyc_ * sxyc_ / sxx_;
        const mpq_class& meanX = *solution_.Rational(mean_x);
        SetRoot(s_e, 1, squares / ResidualDivisor);
        const mpq_class slopeVariance = squares / (ResidualDivisor * sxx_);
        SetRoot(se_a1, 1, slopeVariance);
        SetRoot(se_a0, 1, slopeVariance * (sxx_ / Count + meanX * meanX));
    }

    std::string WindowFailure(const WindowRecorder& recorder) const {
        const auto shown = [&](ResultLabel label) {
            return recorder.texts[static_cast<std::size_t>(label)].has_value();
        };
        if (!shown(ResultLabel::MeanX))
            return "В главном окне расчёт прерван при суммировании x и y: переполнение "
                   "80-битных чисел";
        if (!shown(ResultLabel::A1)) {
            if (sxx_ == 0 || syy_ == 0)
                return "В главном окне расчёт прерван на r(x,y) после x̄ и ȳ: " +
                       CorrelationReason();
            return "В главном окне расчёт прерван после x̄ и ȳ: 80-битная арифметика не "
                   "смогла вычислить R(x,y), r(x,y) и a1 (переполнение, деление на ноль или "
                   "0/0)";
        }
        return "В главном окне расчёт прерван на a0: переполнение 80-битных чисел";
    }

    WorkedSolution& solution_;
    const ExactSample& sample_;
    mpq_class sxx_, syy_, sxyc_, r2_;
};

WorkedSolution WorkedSolution::Solve(const SampleTable& table) {
    const ExactSample sample = ReadExactSample(table);
    WorkedSolution solution;
    SolutionBuilder builder(solution, sample);
    builder.Build();
    builder.RunWindowCalculation(table);
    return solution;
}

bool WorkedSolution::Defined(Quantity q) const {
    return At(q).undefinedReason.empty();
}

const std::string& WorkedSolution::UndefinedReason(Quantity q) const {
    return At(q).undefinedReason;
}

const mpq_class* WorkedSolution::Rational(Quantity q) const {
    const Value& value = At(q);
    return value.rational ? &*value.rational : nullptr;
}

const QuadraticValue* WorkedSolution::Quadratic(Quantity q) const {
    const Value& value = At(q);
    return value.quadratic ? &*value.quadratic : nullptr;
}

RoundedDecimal WorkedSolution::Rounded(Quantity q, int digits) const {
    if (!Defined(q)) throw std::logic_error("rounding an undefined quantity");
    if (const mpq_class* exact = Rational(q)) return RoundRational(*exact, digits);
    return RoundIrrational(digits, [&](mpfi_ptr out, mpfr_prec_t bits) { Enclose(q, out, bits); });
}

int WorkedSolution::Compare(Quantity q, const mpq_class& bound) const {
    if (!Defined(q)) throw std::logic_error("comparing an undefined quantity");
    if (const mpq_class* exact = Rational(q)) return sgn(*exact - bound);
    // An irrational value differs from every rational bound.
    return RefineUntilDecided(FirstComparisonBits, [&](mpfr_prec_t bits) -> std::optional<int> {
        Interval value(bits);
        Enclose(q, value.get(), bits);
        if (LeftEnd(value.get()) > bound) return 1;
        if (RightEnd(value.get()) < bound) return -1;
        return std::nullopt;
    });
}

std::string WorkedSolution::Text(Quantity q, int digits) const {
    if (!Defined(q)) return {};
    return ShowNumber(Rounded(q, digits), DecimalMark());
}

std::string WorkedSolution::Scientific30(Quantity q) const {
    if (!Defined(q)) return {};
    constexpr int Digits = 30;
    return ScientificText(Rounded(q, Digits), Digits);
}

void WorkedSolution::Enclose(Quantity q, mpfi_t out, mpfr_prec_t bits) const {
    if (!Defined(q)) throw std::logic_error("enclosing an undefined quantity");
    mpfi_set_prec(out, bits);
    if (const mpq_class* exact = Rational(q)) {
        mpfi_set_q(out, exact->get_mpq_t());
        return;
    }
    if (const QuadraticValue* quadratic = Quadratic(q)) {
        EncloseQuadratic(out, *quadratic);
        return;
    }
    const mpfr_prec_t work = bits + GuardBits;
    switch (q) {
        case t_crit_05:
        case t_crit_01:
            EncloseStudentCritical(out, q == t_crit_01, bits);
            return;
        case r_crit_05: {
            // t/√(48 + t²).
            Interval critical(work), root(work);
            EncloseStudentCritical(critical.get(), false, work);
            mpfi_sqr(root.get(), critical.get());
            mpfi_add_ui(root.get(), root.get(), DegreesOfFreedom);
            mpfi_sqrt(root.get(), root.get());
            mpfi_div(out, critical.get(), root.get());
            return;
        }
        case z:
            EncloseZ(out, work);
            return;
        case rho_low_95:
        case rho_high_95:
        case rho_low_99:
        case rho_high_99: {
            // th(z ∓ u/√(n − 3)).
            Interval fisher(work), shift(work), root(work);
            EncloseZ(fisher.get(), work);
            EncloseNormalCritical(shift.get(), q == rho_low_99 || q == rho_high_99, work);
            mpfi_set_ui(root.get(), SampleSize - 3);
            mpfi_sqrt(root.get(), root.get());
            mpfi_div(shift.get(), shift.get(), root.get());
            if (q == rho_low_95 || q == rho_low_99) {
                mpfi_sub(fisher.get(), fisher.get(), shift.get());
            } else {
                mpfi_add(fisher.get(), fisher.get(), shift.get());
            }
            mpfi_tanh(out, fisher.get());
            return;
        }
        default:
            throw std::logic_error("a quantity without its enclosure");
    }
}

// z = ½·ln((1 + r)/(1 − r)) = sign(r)·(ln(1 + |r|) − ½·ln(1 − r²)): r² is exact, so z keeps
// its digits as |r| approaches 1, and ln(1 − r²) as log1p keeps them as r approaches 0.
void WorkedSolution::EncloseZ(mpfi_ptr out, mpfr_prec_t bits) const {
    Interval magnitude(bits), rest(bits);
    Enclose(r, magnitude.get(), bits);
    mpfi_abs(magnitude.get(), magnitude.get());
    mpfi_log1p(magnitude.get(), magnitude.get());
    const mpq_class minusSquare = -*Rational(r2);
    mpfi_set_q(rest.get(), minusSquare.get_mpq_t());
    mpfi_log1p(rest.get(), rest.get());
    mpfi_div_2ui(rest.get(), rest.get(), 1);
    mpfi_sub(out, magnitude.get(), rest.get());
    if (Rational(R) && *Rational(R) < 0) mpfi_neg(out, out);
}

std::optional<std::string> WorkedSolution::WindowText(Quantity q) const {
    return windowTexts_.at(static_cast<std::size_t>(q));
}

const std::string& WorkedSolution::WindowFailure() const {
    return windowFailure_;
}

std::optional<bool> WorkedSolution::Significant(bool atOnePercent) const {
    if (!Defined(t)) return std::nullopt;
    const mpq_class tSquare = ResidualDivisor * *Rational(r2) / (1 - *Rational(r2));
    // t_кр is irrational, so a fine enough enclosure of t_кр² leaves T² on one side.
    return RefineUntilDecided(FirstComparisonBits, [&](mpfr_prec_t bits) -> std::optional<bool> {
        Interval critical(bits);
        EncloseStudentCritical(critical.get(), atOnePercent, bits);
        mpfi_sqr(critical.get(), critical.get());
        if (tSquare > RightEnd(critical.get())) return true;
        if (tSquare < LeftEnd(critical.get())) return false;
        return std::nullopt;
    });
}

std::string WorkedSolution::Strength() const {
    if (!Defined(r)) return {};
    const mpq_class& square = *Rational(r2);
    if (square < mpq_class(1, 100)) return "практически отсутствует";
    const std::string direction = *Rational(R) > 0 ? "прямая " : "обратная ";
    if (square < mpq_class(9, 100)) return direction + "слабая";
    if (square < mpq_class(25, 100)) return direction + "умеренная";
    if (square < mpq_class(49, 100)) return direction + "заметная";
    if (square < mpq_class(81, 100)) return direction + "высокая";
    return direction + "весьма высокая";
}

std::string WorkedSolution::Conclusion() const {
    const std::optional<bool> significant = Significant(false);
    if (!significant) return {};
    const std::string alpha = std::string("0") + DecimalMark() + "05";
    return std::string("коэффициент корреляции ") + (*significant ? "значим" : "не значим") +
           " при α = " + alpha;
}
