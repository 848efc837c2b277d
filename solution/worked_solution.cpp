// SPDX-License-Identifier: GPL-3.0-or-later
#include "worked_solution.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "solution/critical_values.h"
#include "solution/exact_memory.h"
#include "solution/interval.h"
#include "solution/refinement.h"
#include "stats/calculation.h"
#include "stats/number_text.h"

namespace {

using enum Quantity;

const std::string AllXEqual = "все x равны: s_x = 0, деление на ноль";
const std::string AllYEqual = "все y равны: s_y = 0, деление на ноль";
const std::string BothEqual = "все x и все y равны: s_x = s_y = 0, деление на ноль";
const std::string Functional = "|r| = 1, связь функциональная: деление на ноль";

// The first enclosure of a comparison: more than a double's 53 bits, which decide most.
constexpr mpfr_prec_t FirstComparisonBits = 64;
// Student's t of the sample: n − 2 degrees of freedom.
constexpr int DegreesOfFreedom = SampleSize - 2;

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

void EncloseQuadratic(mpfi_ptr out, const QuadraticValue& value) {
    Interval root(mpfi_get_prec(out) + GuardBits);
    mpfi_set_q(root.get(), value.radicand.get_mpq_t());
    mpfi_sqrt(root.get(), root.get());
    mpfi_mul_q(out, root.get(), value.factor.get_mpq_t());
}

// Every number of the solution is at most a few aligned sums long, an aligned sum spanning the
// bits from the lowest digit of a column's cells to their highest; the solution keeps some
// hundreds of them (six a row, the 40 quantities) and works with a few more. Samples of
// 4096-character cells at 10^-4900 to 10^4900 took some 740 bytes per byte of the wider span.
constexpr std::size_t BytesPerSpanByte = 2048;

std::size_t SpanBytes(const std::array<ExactDecimal, SampleSize>& column) {
    const double bitsPerDigit = std::log2(10.0);
    std::optional<double> lowest, highest;
    for (const ExactDecimal& cell : column) {
        if (cell.mantissa == 0) continue;
        const double low = static_cast<double>(cell.exponent) * bitsPerDigit;
        const double high = low + static_cast<double>(mpz_sizeinbase(cell.mantissa.get_mpz_t(), 2));
        lowest = std::min(lowest.value_or(low), low);
        highest = std::max(highest.value_or(high), high);
    }
    if (!lowest) return 0;
    return static_cast<std::size_t>(std::ceil((*highest - *lowest) / 8)) + 1;
}

// Reading a cell holds its digits as text and as a number, a few bytes per character.
constexpr std::size_t BytesPerCellCharacter = 8;

std::size_t ReadingBound(const SampleTable& table) {
    std::size_t characters = 0;
    for (int row = 1; row <= SampleSize; ++row) {
        characters += table.Cell(SampleTable::ColumnX, row).size() +
                      table.Cell(SampleTable::ColumnY, row).size();
    }
    return BytesPerCellCharacter * characters;
}

std::size_t MemoryBound(const ExactSample& sample) {
    return BytesPerSpanByte * std::max(SpanBytes(sample.x), SpanBytes(sample.y));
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
            solution_.At(q).quadratic = QuadraticValue{sign, radicand};
        }
    }

    // Every sum is a decimal over the lowest power of ten of its terms; each fraction shown is
    // made canonical once, by the primes of 10.
    void Sums() {
        ExactDecimal sx, sy, sx2, sy2, sxy;
        for (std::size_t i = 0; i < SampleSize; ++i) {
            const ExactDecimal& x = sample_.x[i];
            const ExactDecimal& y = sample_.y[i];
            SolutionRow& row = solution_.rows_[i];
            row.x = Fraction(x);
            row.y = Fraction(y);
            // The square of a canonical fraction is canonical.
            row.x2 = row.x * row.x;
            row.y2 = row.y * row.y;
            row.xy = Fraction(x * y);
            sx = sx + x;
            sy = sy + y;
            sx2 = sx2 + x * x;
            sy2 = sy2 + y * y;
            sxy = sxy + x * y;
        }
        Set(sum_x, Fraction(sx));
        Set(sum_y, Fraction(sy));
        Set(sum_x2, Fraction(sx2));
        Set(sum_y2, Fraction(sy2));
        Set(sum_xy, Fraction(sxy));
        meanX_ = OverSampleSize(sx);
        meanY_ = OverSampleSize(sy);
        meanX2_ = OverSampleSize(sx2);
        Set(mean_x, Fraction(meanX_));
        Set(mean_y, Fraction(meanY_));
        Set(mean_x2, Fraction(meanX2_));
        Set(mean_y2, Fraction(OverSampleSize(sy2)));
        Set(mean_xy, Fraction(OverSampleSize(sxy)));
        // The deviation sums Σ(x − x̄)², Σ(y − ȳ)², Σ(x − x̄)(y − ȳ).
        sxx_ = sx2 - OverSampleSize(sx * sx);
        syy_ = sy2 - OverSampleSize(sy * sy);
        sxyc_ = sxy - OverSampleSize(sx * sy);
        unexplained_ = sxx_ * syy_ - sxyc_ * sxyc_;
    }

    void Moments() {
        Set(var_x, Fraction(OverSampleSize(sxx_)));
        Set(var_y, Fraction(OverSampleSize(syy_)));
        Set(s2_x, Fraction(sxx_, SampleSize - 1));
        Set(s2_y, Fraction(syy_, SampleSize - 1));
        SetRoot(sd_x, 1, *solution_.Rational(var_x));
        SetRoot(sd_y, 1, *solution_.Rational(var_y));
        SetRoot(s_x, 1, *solution_.Rational(s2_x));
        SetRoot(s_y, 1, *solution_.Rational(s2_y));
        Set(mu_xy, Fraction(OverSampleSize(sxyc_)));
        Set(R, Fraction(sxyc_, SampleSize - 1));
    }

    bool XConstant() const { return sxx_.mantissa == 0; }
    bool YConstant() const { return syy_.mantissa == 0; }

    const std::string& CorrelationReason() const {
        if (XConstant() && YConstant()) return BothEqual;
        return XConstant() ? AllXEqual : AllYEqual;
    }

    void Lines() {
        Line(a1, a0, sxx_, meanX_, meanY_, XConstant(), AllXEqual);
        Line(b1, b0, syy_, meanY_, meanX_, YConstant(), AllYEqual);
        if (XConstant() || YConstant()) {
            for (const Quantity q : {r, r2}) SetUndefined(q, CorrelationReason());
            return;
        }
        r2_ = Ratio(sxyc_ * sxyc_, sxx_ * syy_);
        Set(r2, r2_);
        SetRoot(r, sgn(sxyc_.mantissa), r2_);
    }

    // The line of one variable on the other: its slope is Sxy over the other variable's sum of
    // squared deviations, and it passes through both means.
    void Line(Quantity slope, Quantity intercept, const ExactDecimal& sss,
              const ExactDecimal& meanFrom, const ExactDecimal& meanTo, bool constant,
              const std::string& constantReason) {
        if (constant) {
            SetUndefined(slope, constantReason);
            SetUndefined(intercept, constantReason);
            return;
        }
        const mpq_class value = Ratio(sxyc_, sss);
        Set(slope, value);
        Set(intercept, Fraction(meanTo) - value * Fraction(meanFrom));
    }

    // T = r·√48/√(1 − r²), so T² = 48·r²/(1 − r²). p is rational where r is, and kept exactly
    // where it may lie on a rounding boundary; otherwise Enclose works it out.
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
        SetRoot(t, sgn(sxyc_.mantissa), Ratio(DegreesOfFreedom * (sxyc_ * sxyc_), unexplained_));
        if (const mpq_class* exactR = solution_.Rational(r)) {
            const mpq_class magnitude = abs(*exactR);
            if (StudentPMayBeDecimal(magnitude, DegreesOfFreedom))
                Set(p, StudentPOfRational(magnitude, DegreesOfFreedom));
        }
        if (r2_ == 0) Set(z, 0);
    }

    // Σe² = Σ(y − ȳ)² − (Σ(x − x̄)(y − ȳ))²/Σ(x − x̄)². The standard errors are those of SciPy's
    // linregress: stderr = √((1 − r²)·ssym/ssxm/df) and intercept_stderr =
    // stderr·√(ssxm + x̄²), with ssxm, ssym the ÷n variances and df = n − 2, where r is taken as
    // 0 when y is constant; in deviation sums stderr² = Σe²/(48·Σ(x − x̄)²), and
    // ssxm + x̄² = (x²)‾.
    void Residuals() {
        if (XConstant()) {
            for (const Quantity q : {s_e, se_a1, se_a0}) SetUndefined(q, AllXEqual);
            return;
        }
        RowResiduals();
        solution_.residualSquares_ = Ratio(unexplained_, sxx_);
        SetRoot(s_e, 1, Ratio(unexplained_, DegreesOfFreedom * sxx_));
        const ExactDecimal slopeVarianceDenominator = DegreesOfFreedom * (sxx_ * sxx_);
        SetRoot(se_a1, 1, Ratio(unexplained_, slopeVarianceDenominator));
        SetRoot(se_a0, 1, Ratio(unexplained_ * meanX2_, slopeVarianceDenominator));
    }

    // e = (y − ȳ) − (u/v)·(x − x̄) with a1 = u/v canonical: with a common power of ten 10^L,
    // e = (v·A − u·B)·10^L/v with integers A, B. As u and v are coprime, v·A − u·B shares with v
    // exactly gcd(B, v), and once that is cancelled from both they are coprime: the canonical
    // residual costs a greatest common divisor of the deviation, not of the sums.
    void RowResiduals() {
        const mpq_class& slope = *solution_.Rational(a1);
        const mpz_class& u = slope.get_num();
        const mpz_class& v = slope.get_den();
        for (std::size_t i = 0; i < SampleSize; ++i) {
            const ExactDecimal dx = sample_.x[i] - meanX_;
            const ExactDecimal dy = sample_.y[i] - meanY_;
            const long common = std::min(dx.exponent, dy.exponent);
            const mpz_class a =
                dy.mantissa * PowerOfTen(static_cast<unsigned long>(dy.exponent - common));
            const mpz_class b =
                dx.mantissa * PowerOfTen(static_cast<unsigned long>(dx.exponent - common));
            mpz_class shared;
            mpz_gcd(shared.get_mpz_t(), b.get_mpz_t(), v.get_mpz_t());
            mpz_class numerator = v * a - u * b;
            mpz_class denominator = v;
            mpz_divexact(numerator.get_mpz_t(), numerator.get_mpz_t(), shared.get_mpz_t());
            mpz_divexact(denominator.get_mpz_t(), denominator.get_mpz_t(), shared.get_mpz_t());
            solution_.rows_[i].e = CoprimeTimesPowerOfTen(numerator, denominator, common);
        }
    }

    std::string WindowFailure(const WindowRecorder& recorder) const {
        const auto shown = [&](ResultLabel label) {
            return recorder.texts[static_cast<std::size_t>(label)].has_value();
        };
        if (!shown(ResultLabel::MeanX))
            return "В главном окне расчёт прерван при суммировании x и y: переполнение "
                   "80-битных чисел";
        if (!shown(ResultLabel::A1)) {
            if (XConstant() || YConstant())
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
    ExactDecimal meanX_, meanY_, meanX2_;
    ExactDecimal sxx_, syy_, sxyc_;
    // Σ(x − x̄)²·Σ(y − ȳ)² − (Σ(x − x̄)(y − ȳ))² = (1 − r²)·Σ(x − x̄)²·Σ(y − ȳ)² = Σe²·Σ(x − x̄)².
    ExactDecimal unexplained_;
    mpq_class r2_;
};

WorkedSolution WorkedSolution::Solve(const SampleTable& table) {
    RequireMemory(ReadingBound(table));
    const ExactSample sample = ReadExactSample(table);
    RequireMemory(MemoryBound(sample));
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

const mpq_class* WorkedSolution::ResidualSquareSum() const {
    return residualSquares_ ? &*residualSquares_ : nullptr;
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
            EncloseStudentCritical(out, DegreesOfFreedom, q == t_crit_01, bits);
            return;
        case r_crit_05: {
            // t/√(48 + t²).
            Interval critical(work), root(work);
            EncloseStudentCritical(critical.get(), DegreesOfFreedom, false, work);
            mpfi_sqr(root.get(), critical.get());
            mpfi_add_ui(root.get(), root.get(), DegreesOfFreedom);
            mpfi_sqrt(root.get(), root.get());
            mpfi_div(out, critical.get(), root.get());
            return;
        }
        case p: {
            // From the exact 1 − r² and |r| = √r².
            Interval oneMinusSquare(work), magnitude(work);
            const mpq_class& square = *Rational(r2);
            mpfi_set_q(oneMinusSquare.get(), mpq_class(1 - square).get_mpq_t());
            mpfi_set_q(magnitude.get(), square.get_mpq_t());
            mpfi_sqrt(magnitude.get(), magnitude.get());
            EncloseStudentP(out, oneMinusSquare.get(), magnitude.get(), DegreesOfFreedom);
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
// its digits as r approaches 0, where ln(1 − r²) is log1p(−r²), and as |r| approaches 1,
// where it is the logarithm of the exact 1 − r².
void WorkedSolution::EncloseZ(mpfi_ptr out, mpfr_prec_t bits) const {
    Interval magnitude(bits), rest(bits);
    Enclose(r, magnitude.get(), bits);
    mpfi_abs(magnitude.get(), magnitude.get());
    mpfi_log1p(magnitude.get(), magnitude.get());
    const mpq_class& square = *Rational(r2);
    if (square < mpq_class(1, 2)) {
        mpfi_set_q(rest.get(), mpq_class(-square).get_mpq_t());
        mpfi_log1p(rest.get(), rest.get());
    } else {
        mpfi_set_q(rest.get(), mpq_class(1 - square).get_mpq_t());
        mpfi_log(rest.get(), rest.get());
    }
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
    const mpq_class* exact = Rational(t);
    const mpq_class tSquare = exact ? mpq_class(*exact * *exact) : Quadratic(t)->radicand;
    // t_кр is irrational, so a fine enough enclosure of t_кр² leaves T² on one side.
    return RefineUntilDecided(FirstComparisonBits, [&](mpfr_prec_t bits) -> std::optional<bool> {
        Interval critical(bits);
        EncloseStudentCritical(critical.get(), DegreesOfFreedom, atOnePercent, bits);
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
