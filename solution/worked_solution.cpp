// SPDX-License-Identifier: GPL-3.0-or-later
#include "worked_solution.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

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
const std::string ThreePairs =
    "при n = 3 интервал для ρ не определён: n − 3 = 0, а u/√(n − 3) — деление на ноль";
const std::string NoResidualsOfConstantY =
    "все y равны: Σe² = 0, m(a1) = m(a0) = 0 — деление на ноль";
const std::string MeanYZero = "ȳ = 0: деление на ноль";
const std::string ZeroLowerForecast = "нижняя граница прогноза равна 0: деление на ноль";

// t_кр(0,05; 2)²: with k = 2 Student's law has P(|T| < t) = t/√(2 + t²), so t/√(2 + t²) = 0,95
// and t² = 2·0,95²/(1 − 0,95²) = 722/39. It is the one k whose critical value is a root of a
// rational; for the others it is of a higher degree or transcendental, so that its products with
// roots of rationals are irrational.
const mpq_class CriticalSquareOfTwoFreedoms{722, 39};

// The bounds center ± t_кр(0,05; k)·error of the 95 % intervals.
struct IntervalBound {
    Quantity bound, center, error;
    int side;
};

constexpr std::array<IntervalBound, 8> IntervalBounds = {{
    {a1_low_95, a1, se_a1, -1},
    {a1_high_95, a1, se_a1, 1},
    {a0_low_95, a0, se_a0, -1},
    {a0_high_95, a0, se_a0, 1},
    {yp_low_95, yp, m_yp, -1},
    {yp_high_95, yp, m_yp, 1},
    {yp_mean_low_95, yp, m_yp_mean, -1},
    {yp_mean_high_95, yp, m_yp_mean, 1},
}};

const IntervalBound* BoundOf(Quantity q) {
    const auto found = std::find_if(IntervalBounds.begin(), IntervalBounds.end(),
                                    [&](const IntervalBound& b) { return b.bound == q; });
    return found == IntervalBounds.end() ? nullptr : &*found;
}

// A sum of many fractions taken pairwise, so that a partial sum's denominator is that of its
// own terms only: the denominators of |e/y| differ row by row.
mpq_class PairwiseSum(std::vector<mpq_class> terms) {
    if (terms.empty()) return 0;
    for (std::size_t width = 1; width < terms.size(); width *= 2) {
        for (std::size_t i = 0; i + width < terms.size(); i += 2 * width)
            terms[i] += terms[i + width];
    }
    return terms.front();
}

// The first enclosure of a comparison: more than a double's 53 bits, which decide most.
constexpr mpfr_prec_t FirstComparisonBits = 64;
// Guard bits of the intermediate steps of an enclosure.
constexpr mpfr_prec_t GuardBits = 32;

void EncloseQuadratic(mpfi_ptr out, const QuadraticValue& value) {
    Interval root(mpfi_get_prec(out) + GuardBits);
    mpfi_set_q(root.get(), value.radicand.get_mpq_t());
    mpfi_sqrt(root.get(), root.get());
    mpfi_mul_q(out, root.get(), value.factor.get_mpq_t());
}

// Every number of the solution is at most a few aligned sums long, an aligned sum spanning the
// bits from the lowest digit of a column's cells to their highest, and n times a sum of n terms
// some 2·log2(n) bits more; the solution keeps the 40 quantities and works with a few more, a
// row's at a time. Samples of 50 rows of 4096-character cells at 10^-4900 to 10^4900, when the
// six numbers of every row were kept as well, took some 740 bytes per byte of the wider span.
constexpr std::size_t BytesPerSpanByte = 2048;

std::size_t SpanBytes(const std::vector<ExactDecimal>& column) {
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
    const double countBits = 2 * std::log2(static_cast<double>(column.size()));
    return static_cast<std::size_t>(std::ceil((*highest - *lowest + countBits) / 8)) + 1;
}

// Reading a cell holds its digits as text and as a number, a few bytes per character.
constexpr std::size_t BytesPerCellCharacter = 8;
// A pair read is kept as two ExactDecimal, each with the heap block of its limbs.
constexpr std::size_t BytesPerPair = 2 * (sizeof(ExactDecimal) + 40);

template <typename CellText>
std::size_t ReadingBound(std::size_t pairs, const CellText& cellBytes) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < pairs; ++i) characters += cellBytes(i);
    return BytesPerCellCharacter * characters + BytesPerPair * pairs;
}

std::size_t ReadingBound(const SampleTable& table, int rows) {
    return ReadingBound(static_cast<std::size_t>(std::clamp(rows, 0, SampleSize)),
                        [&](std::size_t i) {
                            const int row = static_cast<int>(i) + 1;
                            return table.X(row).size() + table.Y(row).size();
                        });
}

std::size_t ReadingBound(const std::vector<CellTextPair>& pairs) {
    return ReadingBound(std::min(pairs.size(), MostPairs),
                        [&](std::size_t i) { return pairs[i].x.size() + pairs[i].y.size(); });
}

std::size_t MemoryBound(const ExactSample& sample) {
    return BytesPerSpanByte * std::max(SpanBytes(sample.x), SpanBytes(sample.y));
}

// The lowest exponent of a column's non-zero cells, 0 for a column of zeros: every cell is an
// integer times 10 to it.
long LowestExponent(const std::vector<ExactDecimal>& column) {
    std::optional<long> lowest;
    for (const ExactDecimal& cell : column) {
        if (cell.mantissa != 0) lowest = std::min(lowest.value_or(cell.exponent), cell.exponent);
    }
    return lowest.value_or(0);
}

// The places by which a non-zero cell lies above its column's lowest exponent; 0 for a zero.
unsigned long PlacesAbove(const ExactDecimal& cell, long lowest) {
    return cell.mantissa == 0 ? 0 : static_cast<unsigned long>(cell.exponent - lowest);
}

// The mean of n values from their sum: a decimal again where n's prime factors are 2 and 5.
mpq_class Mean(const ExactDecimal& sum, unsigned long n) {
    if (const std::optional<ExactDecimal> decimal = OverCount(sum, n)) return Fraction(*decimal);
    return Fraction(sum, n);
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
    SolutionBuilder(WorkedSolution& solution, const ForecastPoint& forecast)
        : solution_(solution),
          forecast_(forecast),
          sample_(solution.sample_),
          n_(static_cast<unsigned long>(sample_.Size())),
          freedom_(static_cast<long>(n_) - 2),
          law_(solution.Law()) {}

    void Build() {
        Sums();
        Moments();
        Lines();
        RowResiduals();
        Test();
        Residuals();
        Significance();
        Approximation();
        Forecast();
        Intervals();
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
    // made canonical once, by the primes of 10 and of n.
    // The sums are taken in integers, each column's cells at its lowest exponent, so that a
    // row adds its products in place.
    void Sums() {
        const long ex = LowestExponent(sample_.x), ey = LowestExponent(sample_.y);
        mpz_class sumX, sumY, sumX2, sumY2, sumXY, scratch;
        for (std::size_t i = 0; i < sample_.Size(); ++i) {
            const ExactDecimal& x = sample_.x[i];
            const ExactDecimal& y = sample_.y[i];
            const unsigned long xPlaces = PlacesAbove(x, ex), yPlaces = PlacesAbove(y, ey);
            if (x.mantissa != 0) {
                AddShifted(sumX, x.mantissa, xPlaces, scratch);
                AddShiftedProduct(sumX2, x.mantissa, x.mantissa, 2 * xPlaces, scratch);
            }
            if (y.mantissa != 0) {
                AddShifted(sumY, y.mantissa, yPlaces, scratch);
                AddShiftedProduct(sumY2, y.mantissa, y.mantissa, 2 * yPlaces, scratch);
            }
            if (x.mantissa != 0 && y.mantissa != 0)
                AddShiftedProduct(sumXY, x.mantissa, y.mantissa, xPlaces + yPlaces, scratch);
        }
        const ExactDecimal sx{sumX, ex}, sy{sumY, ey}, sx2{sumX2, 2 * ex}, sy2{sumY2, 2 * ey},
            sxy{sumXY, ex + ey};
        Set(sum_x, Fraction(sx));
        Set(sum_y, Fraction(sy));
        Set(sum_x2, Fraction(sx2));
        Set(sum_y2, Fraction(sy2));
        Set(sum_xy, Fraction(sxy));
        Set(mean_x, Mean(sx, n_));
        Set(mean_y, Mean(sy, n_));
        Set(mean_x2, Mean(sx2, n_));
        Set(mean_y2, Mean(sy2, n_));
        Set(mean_xy, Mean(sxy, n_));
        sumX_ = sx;
        sumY_ = sy;
        sumX2_ = sx2;
        // n times the deviation sums Σ(x − x̄)², Σ(y − ȳ)², Σ(x − x̄)(y − ȳ): n·Σx² − (Σx)² and
        // the like, decimals for every n.
        const long n = static_cast<long>(n_);
        sxx_ = n * sx2 - sx * sx;
        syy_ = n * sy2 - sy * sy;
        sxyc_ = n * sxy - sx * sy;
        unexplained_ = sxx_ * syy_ - sxyc_ * sxyc_;
    }

    void Moments() {
        const unsigned long squared = n_ * n_, withOneLess = n_ * (n_ - 1);
        Set(var_x, Fraction(sxx_, squared));
        Set(var_y, Fraction(syy_, squared));
        Set(s2_x, Fraction(sxx_, withOneLess));
        Set(s2_y, Fraction(syy_, withOneLess));
        SetRoot(sd_x, 1, *solution_.Rational(var_x));
        SetRoot(sd_y, 1, *solution_.Rational(var_y));
        SetRoot(s_x, 1, *solution_.Rational(s2_x));
        SetRoot(s_y, 1, *solution_.Rational(s2_y));
        Set(mu_xy, Fraction(sxyc_, squared));
        Set(R, Fraction(sxyc_, withOneLess));
    }

    bool XConstant() const { return sxx_.mantissa == 0; }
    bool YConstant() const { return syy_.mantissa == 0; }

    const std::string& CorrelationReason() const {
        if (XConstant() && YConstant()) return BothEqual;
        return XConstant() ? AllXEqual : AllYEqual;
    }

    void Lines() {
        Line(a1, a0, sxx_, mean_x, mean_y, XConstant(), AllXEqual);
        Line(b1, b0, syy_, mean_y, mean_x, YConstant(), AllYEqual);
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
    void Line(Quantity slope, Quantity intercept, const ExactDecimal& sss, Quantity meanFrom,
              Quantity meanTo, bool constant, const std::string& constantReason) {
        if (constant) {
            SetUndefined(slope, constantReason);
            SetUndefined(intercept, constantReason);
            return;
        }
        const mpq_class value = Ratio(sxyc_, sss);
        Set(slope, value);
        Set(intercept, *solution_.Rational(meanTo) - value * *solution_.Rational(meanFrom));
    }

    void RowResiduals() {
        if (XConstant()) return;
        const mpq_class& slope = *solution_.Rational(a1);
        WorkedSolution::ResidualForm form;
        form.xExponent = sumX_.exponent;
        form.yExponent = sumY_.exponent;
        form.exponent = std::min(form.xExponent, form.yExponent);
        form.scaledU = slope.get_num();
        ScaleByPowerOfTen(form.scaledU, static_cast<unsigned long>(form.xExponent - form.exponent));
        form.scaledV = slope.get_den();
        ScaleByPowerOfTen(form.scaledV, static_cast<unsigned long>(form.yExponent - form.exponent));
        form.constant = form.scaledV * sumY_.mantissa - form.scaledU * sumX_.mantissa;
        solution_.residuals_ = std::move(form);
    }

    // With k = 2 Student's law has P(|T| < t) = t/√(2 + t²) = c, so t² = 2c²/(1 − c²) with
    // c = 1 − α: the critical points are roots of rationals, and r_кр = t/√(k + t²) = c is a
    // rational that lies on a rounding boundary, which no enclosure would ever leave.
    void TwoFreedomsCriticalPoints() {
        const auto criticalSquare = [](const mpq_class& c) {
            return mpq_class(2 * c * c / (1 - c * c));
        };
        SetRoot(t_crit_05, 1, CriticalSquareOfTwoFreedoms);
        SetRoot(t_crit_01, 1, criticalSquare(mpq_class(99, 100)));
        Set(r_crit_05, mpq_class(19, 20));
    }

    // T = r·√k/√(1 − r²) with k = n − 2, so T² = k·r²/(1 − r²). p is rational where r is, and
    // kept exactly where it may lie on a rounding boundary; otherwise Enclose works it out.
    void Test() {
        Set(df, freedom_);
        if (freedom_ == 2) TwoFreedomsCriticalPoints();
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
        SetRoot(t, sgn(sxyc_.mantissa), Ratio(freedom_ * (sxyc_ * sxyc_), unexplained_));
        if (const mpq_class* exactR = solution_.Rational(r)) {
            const mpq_class magnitude = abs(*exactR);
            if (law_.PMayBeDecimal(magnitude)) Set(p, law_.POfRational(magnitude));
        }
        if (r2_ == 0) Set(z, 0);
        if (n_ == FewestPairs) {
            for (const Quantity q : {rho_low_95, rho_high_95, rho_low_99, rho_high_99})
                SetUndefined(q, ThreePairs);
        }
    }

    // Σe² = Σ(y − ȳ)² − (Σ(x − x̄)(y − ȳ))²/Σ(x − x̄)². The standard errors are those of SciPy's
    // linregress: stderr = √((1 − r²)·ssym/ssxm/df) and intercept_stderr =
    // stderr·√(ssxm + x̄²), with ssxm, ssym the ÷n variances and df = n − 2, where r is taken as
    // 0 when y is constant; in deviation sums stderr² = Σe²/(k·Σ(x − x̄)²), and
    // ssxm + x̄² = (x²)‾. With the sums n times the deviation sums, Σe² = U/(n·Sxx) and
    // stderr² = U/(k·Sxx²) for U = Sxx·Syy − Sxy².
    void Residuals() {
        if (XConstant()) {
            for (const Quantity q : {s_e, se_a1, se_a0}) SetUndefined(q, AllXEqual);
            return;
        }
        const long n = static_cast<long>(n_);
        solution_.residualSquares_ = Ratio(unexplained_, n * sxx_);
        SetRoot(s_e, 1, Ratio(unexplained_, (freedom_ * n) * sxx_));
        const ExactDecimal slopeVarianceDenominator = freedom_ * (sxx_ * sxx_);
        SetRoot(se_a1, 1, Ratio(unexplained_, slopeVarianceDenominator));
        SetRoot(se_a0, 1, Ratio(unexplained_ * sumX2_, n * slopeVarianceDenominator));
    }

    // The square of a defined value, exact.
    mpq_class Square(Quantity q) const {
        if (const mpq_class* exact = solution_.Rational(q)) return *exact * *exact;
        const QuadraticValue& root = *solution_.Quadratic(q);
        return root.factor * root.factor * root.radicand;
    }

    // Why a standard error is 0, with Σe², where the line of y on x exists.
    const std::string& NoResidualsReason() const {
        return YConstant() ? NoResidualsOfConstantY : Functional;
    }

    // value / error for a standard error of the rational value, as the root of value²/error².
    void TStatistic(Quantity q, Quantity value, Quantity error) {
        if (!solution_.Defined(error)) {
            SetUndefined(q, solution_.UndefinedReason(error));
            return;
        }
        if (unexplained_.mantissa == 0) {
            SetUndefined(q, NoResidualsReason());
            return;
        }
        const mpq_class& exact = *solution_.Rational(value);
        SetRoot(q, sgn(exact), exact * exact / Square(error));
    }

    // F = r²/(1 − r²)·k and the t of both parameters; the slope's t is the correlation's T, so
    // that F = t_a1² = T². m_r = √((1 − r²)/k).
    void Significance() {
        if (freedom_ == 2) Set(F_crit_05, CriticalSquareOfTwoFreedoms);
        TStatistic(t_a1, a1, se_a1);
        TStatistic(t_a0, a0, se_a0);
        if (!solution_.Defined(r)) {
            for (const Quantity q : {r2_adj, F, m_r}) SetUndefined(q, CorrelationReason());
            return;
        }
        const long n = static_cast<long>(n_);
        Set(r2_adj, 1 - (1 - r2_) * (n - 1) / freedom_);
        SetRoot(m_r, 1, (1 - r2_) / freedom_);
        if (r2_ == 1) {
            SetUndefined(F, Functional);
        } else {
            Set(F, r2_ / (1 - r2_) * freedom_);
        }
    }

    // A = (1/n)·Σ|e/y|·100 % and Э = a1·x̄/ȳ.
    void Approximation() {
        if (XConstant()) {
            for (const Quantity q : {A, elasticity}) SetUndefined(q, AllXEqual);
            return;
        }
        const mpq_class& meanY = *solution_.Rational(mean_y);
        if (meanY == 0) {
            SetUndefined(elasticity, MeanYZero);
        } else {
            Set(elasticity, *solution_.Rational(a1) * *solution_.Rational(mean_x) / meanY);
        }
        for (std::size_t i = 0; i < sample_.Size(); ++i) {
            if (sample_.y[i].mantissa == 0) {
                SetUndefined(A,
                             "y = 0 в строке " + std::to_string(i + 1) + ": e/y — деление на ноль");
                return;
            }
        }
        Set(A, solution_.ShareSum() * 100 / n_);
    }

    // ŷ_p = a0 + a1·x_p and its errors: with s_e² = U/(k·n·Sxx) and Σ(x − x̄)² = Sxx/n,
    // m² = s_e²·(1 + 1/n + n·(x_p − x̄)²/Sxx) for a value, without the 1 for the mean.
    void Forecast() {
        const mpq_class& meanX = *solution_.Rational(mean_x);
        const mpq_class point = forecast_.x ? *forecast_.x : mpq_class(forecast_.factor * meanX);
        Set(xp, point);
        if (XConstant()) {
            for (const Quantity q : {yp, m_yp, m_yp_mean}) SetUndefined(q, AllXEqual);
            return;
        }
        Set(yp, *solution_.Rational(a0) + *solution_.Rational(a1) * point);
        const long n = static_cast<long>(n_);
        const mpq_class residualVariance = Ratio(unexplained_, (freedom_ * n) * sxx_);
        const mpq_class offset = n * (point - meanX) * (point - meanX) / Fraction(sxx_);
        const mpq_class mean = mpq_class(1, n_) + offset;
        SetRoot(m_yp, 1, residualVariance * (1 + mean));
        SetRoot(m_yp_mean, 1, residualVariance * mean);
    }

    // t_кр(0,05; k)·error where it is rational: for a zero error, and for k = 2 where
    // t_кр²·error² is a square.
    std::optional<mpq_class> RationalHalfWidth(Quantity error) const {
        const mpq_class square = Square(error);
        if (square == 0) return mpq_class(0);
        if (freedom_ != 2) return std::nullopt;
        return RationalRoot(CriticalSquareOfTwoFreedoms * square);
    }

    // The bounds are exact where the half-width is rational; otherwise they are irrational and
    // Enclose works them out.
    void Intervals() {
        for (const IntervalBound& b : IntervalBounds) {
            if (!solution_.Defined(b.error)) {
                SetUndefined(b.bound, solution_.UndefinedReason(b.error));
            } else if (const std::optional<mpq_class> half = RationalHalfWidth(b.error)) {
                Set(b.bound, *solution_.Rational(b.center) + b.side * *half);
            }
        }
        ForecastRatio();
    }

    // (ŷ_p + h)/(ŷ_p − h) is rational with h, and −1 for ŷ_p = 0; else irrational.
    void ForecastRatio() {
        if (!solution_.Defined(yp_low_95)) {
            SetUndefined(yp_ratio, solution_.UndefinedReason(yp_low_95));
            return;
        }
        const mpq_class* low = solution_.Rational(yp_low_95);
        if (low != nullptr && *low == 0) {
            SetUndefined(yp_ratio, ZeroLowerForecast);
        } else if (low != nullptr) {
            Set(yp_ratio, *solution_.Rational(yp_high_95) / *low);
        } else if (*solution_.Rational(yp) == 0) {
            Set(yp_ratio, -1);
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
    const ForecastPoint& forecast_;
    const ExactSample& sample_;
    const unsigned long n_;
    const long freedom_;
    const StudentLaw law_;
    // Σx and Σy, each at its column's lowest exponent, and Σx².
    ExactDecimal sumX_, sumY_, sumX2_;
    // n times the deviation sums: Sxx = n·Σ(x − x̄)², Syy, Sxy.
    ExactDecimal sxx_, syy_, sxyc_;
    // Sxx·Syy − Sxy² = (1 − r²)·Sxx·Syy = n·Σe²·Sxx.
    ExactDecimal unexplained_;
    mpq_class r2_;
};

void StudentLaw::EncloseCritical(mpfi_ptr out, bool atOnePercent, mpfr_prec_t bits) const {
    EncloseStudentCritical(out, Degrees(), atOnePercent, bits);
}

void StudentLaw::EncloseA(mpfi_ptr out, mpfi_srcptr t) const {
    EncloseStudentA(out, t, Degrees());
}

void StudentLaw::EncloseP(mpfi_ptr out, mpfi_srcptr oneMinusSquare, mpfi_srcptr magnitude) const {
    EncloseStudentP(out, oneMinusSquare, magnitude, Degrees());
}

mpq_class StudentLaw::POfRational(const mpq_class& magnitude) const {
    return StudentPOfRational(magnitude, Degrees());
}

bool StudentLaw::PMayBeDecimal(const mpq_class& magnitude) const {
    return StudentPMayBeDecimal(magnitude, Degrees());
}

WorkedSolution WorkedSolution::Solve(ExactSample sample, const SampleTable* grid,
                                     const ForecastPoint& forecast) {
    RequireMemory(MemoryBound(sample));
    WorkedSolution solution(std::move(sample));
    solution.forecast_ = forecast;
    SolutionBuilder builder(solution, forecast);
    builder.Build();
    if (grid != nullptr) builder.RunWindowCalculation(*grid);
    return solution;
}

WorkedSolution WorkedSolution::Solve(const SampleTable& table, const ForecastPoint& forecast) {
    RequireMemory(ReadingBound(table, SampleSize));
    return Solve(ReadExactSample(table), &table, forecast);
}

WorkedSolution WorkedSolution::Solve(const SampleTable& table, int rows,
                                     const ForecastPoint& forecast) {
    RequireMemory(ReadingBound(table, rows));
    return Solve(ReadExactSample(table, rows), nullptr, forecast);
}

WorkedSolution WorkedSolution::Solve(const std::vector<CellTextPair>& pairs,
                                     const ForecastPoint& forecast) {
    RequireMemory(ReadingBound(pairs));
    return Solve(ReadExactSample(pairs), nullptr, forecast);
}

// n·v·e = v·(n·y − Σy) − u·(n·x − Σx) for a1 = u/v canonical, which ResidualForm writes with
// integers. As u and v are coprime, the integer shares with v exactly what n·x − Σx does, and
// once that is cancelled from both they are coprime; what it shares with the small n is one more
// cheap divisor: the canonical residual costs a greatest common divisor of the deviation, not of
// the sums.
void WorkedSolution::ScaledResidual(std::size_t row, mpz_class& out, mpz_class& scratch) const {
    const ResidualForm& form = *residuals_;
    const ExactDecimal& x = sample_.x.at(row - 1);
    const ExactDecimal& y = sample_.y.at(row - 1);
    out = 0;
    if (y.mantissa != 0) {
        mpz_mul(out.get_mpz_t(), form.scaledV.get_mpz_t(), y.mantissa.get_mpz_t());
        ScaleByPowerOfTen(out, PlacesAbove(y, form.yExponent));
    }
    if (x.mantissa != 0) {
        mpz_mul(scratch.get_mpz_t(), form.scaledU.get_mpz_t(), x.mantissa.get_mpz_t());
        ScaleByPowerOfTen(scratch, PlacesAbove(x, form.xExponent));
        out -= scratch;
    }
    mpz_mul_ui(out.get_mpz_t(), out.get_mpz_t(), static_cast<unsigned long>(Size()));
    out -= form.constant;
}

ExactDecimal WorkedSolution::ScaledResidual(std::size_t row) const {
    ExactDecimal scaled;
    mpz_class scratch;
    ScaledResidual(row, scaled.mantissa, scratch);
    scaled.exponent = residuals_->exponent;
    return scaled;
}

SolutionRow WorkedSolution::Row(std::size_t row) const {
    const ExactDecimal& x = sample_.x.at(row - 1);
    const ExactDecimal& y = sample_.y.at(row - 1);
    SolutionRow result;
    result.x = Fraction(x);
    result.y = Fraction(y);
    // The square of a canonical fraction is canonical.
    result.x2 = result.x * result.x;
    result.y2 = result.y * result.y;
    result.xy = Fraction(x * y);
    const mpq_class* slope = Rational(a1);
    if (slope == nullptr) return result;
    const mpz_class& v = slope->get_den();
    const long n = static_cast<long>(Size());
    const ExactDecimal scaled = ScaledResidual(row);
    mpz_class numerator = scaled.mantissa;
    mpz_class denominator = v;
    mpz_class shared;
    mpz_gcd(shared.get_mpz_t(), numerator.get_mpz_t(), v.get_mpz_t());
    mpz_divexact(numerator.get_mpz_t(), numerator.get_mpz_t(), shared.get_mpz_t());
    mpz_divexact(denominator.get_mpz_t(), denominator.get_mpz_t(), shared.get_mpz_t());
    const unsigned long withN =
        mpz_gcd_ui(nullptr, numerator.get_mpz_t(), static_cast<unsigned long>(n));
    mpz_divexact_ui(numerator.get_mpz_t(), numerator.get_mpz_t(), withN);
    denominator *= static_cast<unsigned long>(n) / withN;
    result.e = CoprimeTimesPowerOfTen(numerator, denominator, scaled.exponent);
    result.fitted = result.y - *result.e;
    result.e2 = *result.e * *result.e;
    if (result.y != 0) result.percentError = abs(*result.e / result.y) * 100;
    return result;
}

// Each term is n·v·|e| over the row's own y, an integer over an integer: a whole row for each
// took half of the solution of a large sample, and n·v divides out once at the end.
mpq_class WorkedSolution::ShareSum() const {
    std::vector<mpq_class> terms(Size());
    mpz_class scratch;
    for (std::size_t row = 1; row <= Size(); ++row) {
        mpq_class& term = terms[row - 1];
        mpz_class& numerator = term.get_num();
        mpz_class& denominator = term.get_den();
        ScaledResidual(row, numerator, scratch);
        mpz_abs(numerator.get_mpz_t(), numerator.get_mpz_t());
        const ExactDecimal& y = sample_.y.at(row - 1);
        mpz_abs(denominator.get_mpz_t(), y.mantissa.get_mpz_t());
        const long shift = residuals_->exponent - y.exponent;
        ScaleByPowerOfTen(shift >= 0 ? numerator : denominator,
                          static_cast<unsigned long>(shift >= 0 ? shift : -shift));
        term.canonicalize();
    }
    const mpq_class& slope = *Rational(a1);
    return PairwiseSum(std::move(terms)) / (slope.get_den() * static_cast<unsigned long>(Size()));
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
            Law().EncloseCritical(out, q == t_crit_01, bits);
            return;
        case r_crit_05: {
            // t/√(k + t²).
            Interval critical(work), root(work);
            Law().EncloseCritical(critical.get(), false, work);
            mpfi_sqr(root.get(), critical.get());
            mpfi_add_ui(root.get(), root.get(), static_cast<unsigned long>(Law().Freedom()));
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
            Law().EncloseP(out, oneMinusSquare.get(), magnitude.get());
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
            mpfi_set_ui(root.get(), Size() - 3);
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
        case F_crit_05: {
            Interval critical(work);
            Law().EncloseCritical(critical.get(), false, work);
            mpfi_sqr(out, critical.get());
            return;
        }
        case yp_ratio:
            EncloseForecastRatio(out, work);
            return;
        default:
            if (BoundOf(q) != nullptr) {
                EncloseBound(q, out, work);
                return;
            }
            throw std::logic_error("a quantity without its enclosure");
    }
}

void WorkedSolution::EncloseBound(Quantity q, mpfi_ptr out, mpfr_prec_t bits) const {
    const IntervalBound& bound = *BoundOf(q);
    Interval critical(bits), error(bits);
    Law().EncloseCritical(critical.get(), false, bits);
    Enclose(bound.error, error.get(), bits);
    mpfi_mul(error.get(), error.get(), critical.get());
    if (bound.side < 0) mpfi_neg(error.get(), error.get());
    mpfi_add_q(out, error.get(), Rational(bound.center)->get_mpq_t());
}

// The lower bound is no zero but may lie near one: its enclosure is refined until it leaves 0
// out, for a finite quotient.
void WorkedSolution::EncloseForecastRatio(mpfi_ptr out, mpfr_prec_t bits) const {
    const mpfr_prec_t precise = RefineUntilDecided(bits, [&](mpfr_prec_t tried) {
        Interval low(tried);
        Enclose(yp_low_95, low.get(), tried);
        return mpfi_has_zero(low.get()) ? std::nullopt : std::optional<mpfr_prec_t>(tried);
    });
    Interval low(precise), high(precise);
    Enclose(yp_low_95, low.get(), precise);
    Enclose(yp_high_95, high.get(), precise);
    mpfi_div(out, high.get(), low.get());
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
    if (!Defined(t) || !Defined(atOnePercent ? t_crit_01 : t_crit_05)) return std::nullopt;
    const mpq_class* exact = Rational(t);
    const mpq_class tSquare = exact ? mpq_class(*exact * *exact) : Quadratic(t)->radicand;
    // t_кр is irrational, so a fine enough enclosure of t_кр² leaves T² on one side.
    return RefineUntilDecided(FirstComparisonBits, [&](mpfr_prec_t bits) -> std::optional<bool> {
        Interval critical(bits);
        Law().EncloseCritical(critical.get(), atOnePercent, bits);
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

std::optional<mpq_class> RationalRoot(const mpq_class& value) {
    if (!mpz_perfect_square_p(value.get_num_mpz_t()) ||
        !mpz_perfect_square_p(value.get_den_mpz_t()))
        return std::nullopt;
    mpq_class root;
    mpz_sqrt(root.get_num_mpz_t(), value.get_num_mpz_t());
    mpz_sqrt(root.get_den_mpz_t(), value.get_den_mpz_t());
    return root;
}
