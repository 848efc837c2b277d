// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gmpxx.h>
#include <mpfi.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "solution/decimal.h"
#include "solution/exact_sample.h"
#include "solution/quantity.h"
#include "stats/sample_table.h"

// One row of the calculation table, exact. The fitted value ŷ = a1·x + a0, the residual
// e = y − ŷ and its square exist only where the line of y on x does; the relative error
// |e/y|·100 besides only where y ≠ 0.
struct SolutionRow {
    mpq_class x, y, x2, y2, xy;
    std::optional<mpq_class> fitted, e, e2, percentError;
};

// A value factor·√radicand with rational factor and radicand, the radicand positive and no
// square of a rational: the form of every quantity here that is a root of a rational.
struct QuadraticValue {
    mpq_class factor, radicand;
};

// The square root of a non-negative rational when it is rational.
std::optional<mpq_class> RationalRoot(const mpq_class& value);

// Student's t with k degrees of freedom as the solution and the check use it: every use of the
// law goes through here, so that it takes k in one place.
class StudentLaw {
public:
    explicit StudentLaw(long freedom) : freedom_(freedom) {}

    long Freedom() const { return freedom_; }
    // The two-sided critical value t(1 − α/2; k), α = 0,05 or 0,01.
    void EncloseCritical(mpfi_ptr out, bool atOnePercent, mpfr_prec_t bits) const;
    // A(t) = P(|T| < t).
    void EncloseA(mpfi_ptr out, mpfi_srcptr t) const;
    // The two-sided p of the T of a sample correlation, from 1 − r² and |r|.
    void EncloseP(mpfi_ptr out, mpfi_srcptr oneMinusSquare, mpfi_srcptr magnitude) const;
    // p exactly for a rational |r| < 1, and whether it may be a decimal fraction.
    mpq_class POfRational(const mpq_class& magnitude) const;
    bool PMayBeDecimal(const mpq_class& magnitude) const;

private:
    int Degrees() const { return static_cast<int>(freedom_); }

    long freedom_;
};

// Where the forecast is made: at x_p = k·x̄ for a factor k, 1,07 unless told, or at a given x_p.
struct ForecastPoint {
    mpq_class factor{107, 100};
    std::optional<mpq_class> x;
};

// The whole solution of a sample of n pairs, FewestPairs <= n <= MostPairs, exact: rationals
// where the value is rational, roots of rationals where it is one, proved enclosures otherwise.
// The p-value is rational where r is; it is kept only as enclosures where no decimal fraction
// can equal it (see StudentPMayBeDecimal), since its fraction may run to a million digits. Of
// the rows only the cells are kept; a row's squares, product and residual are worked out when
// asked for.
class WorkedSolution {
public:
    // Reads the grid's 100 cells as the main window does, each exactly m·10^(e−f), and runs the
    // main window's Calculate beside it for its six texts (the floating-point environment must
    // be set as for Calculate). Throws CellConversionError for a cell that does not convert;
    // never throws for arithmetic: undefined quantities say why.
    static WorkedSolution Solve(const SampleTable& table, const ForecastPoint& forecast = {});
    // The grid's rows 1..rows alone, without the main window's texts; throws SampleSizeError
    // unless FewestPairs <= rows <= SampleSize.
    static WorkedSolution Solve(const SampleTable& table, int rows,
                                const ForecastPoint& forecast = {});
    // A table of pairs, without the main window's texts; throws SampleSizeError or
    // LineConversionError.
    static WorkedSolution Solve(const std::vector<CellTextPair>& pairs,
                                const ForecastPoint& forecast = {});

    // n, the number of pairs.
    std::size_t Size() const { return sample_.Size(); }

    bool Defined(Quantity q) const;
    // Russian, UTF-8; empty when the quantity is defined.
    const std::string& UndefinedReason(Quantity q) const;
    // Correctly rounded, halves away from zero; MinRoundedDigits <= digits <= MostRoundingDigits.
    // The quantity must be defined.
    RoundedDecimal Rounded(Quantity q, int digits) const;
    // Rounded, in the main window's style with DecimalMark(); empty when undefined.
    std::string Text(Quantity q, int digits) const;
    // 30 significant digits in C-locale scientific notation; empty when undefined.
    std::string Scientific30(Quantity q) const;
    // An enclosure of the exact value, its ends at `bits` of precision and the width within a
    // few units of their last place (more for values whose formula loses accuracy, such as z
    // near |r| = 1). `out` must be initialised; the quantity must be defined.
    void Enclose(Quantity q, mpfi_t out, mpfr_prec_t bits) const;
    // The sign of (value − bound), decided exactly; the quantity must be defined. An irrational
    // value differs from every rational bound, but a p kept as enclosures only from every
    // decimal fraction: its bound must be one.
    int Compare(Quantity q, const mpq_class& bound) const;
    // The exact value when it is rational (p: when it may be a decimal fraction), else nullptr.
    const mpq_class* Rational(Quantity q) const;
    // The exact form when it is a quadratic irrational, else nullptr.
    const QuadraticValue* Quadratic(Quantity q) const;

    // The main window's text (its 80-bit arithmetic and FormatResult) for mean_x, mean_y, R,
    // r, a1 and a0 where the window got that far; nullopt for the others, and for every
    // quantity of a sample that is not the grid's 50 rows.
    std::optional<std::string> WindowText(Quantity q) const;
    // Where the main window's arithmetic stopped, in Russian; empty when Calculate succeeded
    // and for a sample that is not the grid's 50 rows.
    const std::string& WindowFailure() const;

    // Rows 1..RowCount(), worked out on each call.
    SolutionRow Row(std::size_t row) const;
    std::size_t RowCount() const { return Size(); }
    // Σe² over the rows, exact; nullptr where the line of y on x does not exist.
    const mpq_class* ResidualSquareSum() const;
    // «прямая высокая» and the like on the Chaddock scale; empty when r is undefined.
    std::string Strength() const;
    // |T| > t_crit_05: «коэффициент корреляции значим при α = 0,05», or «… не значим …»;
    // empty when T or t_crit_05 is undefined.
    std::string Conclusion() const;
    // Whether |T| exceeds the critical value at α = 0,05 (false) or 0,01 (true); nullopt when
    // T or the critical value is undefined.
    std::optional<bool> Significant(bool atOnePercent) const;
    // Student's t with k = n − 2 degrees of freedom.
    StudentLaw Law() const { return StudentLaw(static_cast<long>(Size()) - 2); }
    // Where the forecast is made, as asked.
    const ForecastPoint& Forecast() const { return forecast_; }

private:
    struct Value {
        std::string undefinedReason;
        std::optional<mpq_class> rational;
        std::optional<QuadraticValue> quadratic;
    };
    static constexpr std::size_t QuantityCount = static_cast<std::size_t>(Quantity::yp_ratio) + 1;

    explicit WorkedSolution(ExactSample sample) : sample_(std::move(sample)) {}
    // The main window's texts only for the grid's 50 rows, `grid`.
    static WorkedSolution Solve(ExactSample sample, const SampleTable* grid,
                                const ForecastPoint& forecast);

    void EncloseZ(mpfi_ptr out, mpfr_prec_t bits) const;
    // center ∓ t_кр(0,05; k)·error for the bounds of the 95 % intervals, and the ratio of the
    // forecast's bounds.
    void EncloseBound(Quantity q, mpfi_ptr out, mpfr_prec_t bits) const;
    void EncloseForecastRatio(mpfi_ptr out, mpfr_prec_t bits) const;
    // n·v·e of every row, v the denominator of a1 = u/v, with X and Y a row's cells as integers
    // at their column's lowest exponent ex, ey and L = min(ex, ey):
    // n·v·e = (n·(v·10^(ey−L)·Y − u·10^(ex−L)·X) − C)·10^L, C = v·10^(ey−L)·ΣY − u·10^(ex−L)·ΣX.
    // Worked out once, so that a row's residual costs two products by its cells.
    struct ResidualForm {
        mpz_class scaledU, scaledV, constant;
        long xExponent = 0, yExponent = 0, exponent = 0;
    };
    // The integer n·v·e·10^−L of a row (from 1), `scratch` for its products.
    void ScaledResidual(std::size_t row, mpz_class& out, mpz_class& scratch) const;
    ExactDecimal ScaledResidual(std::size_t row) const;
    // Σ|e/y| over the rows, none of whose y is 0.
    mpq_class ShareSum() const;
    Value& At(Quantity q) { return values_.at(static_cast<std::size_t>(q)); }
    const Value& At(Quantity q) const { return values_.at(static_cast<std::size_t>(q)); }

    std::array<Value, QuantityCount> values_;
    ExactSample sample_;
    // Where the line of y on x exists, for the residuals of the rows.
    std::optional<ResidualForm> residuals_;
    std::optional<mpq_class> residualSquares_;
    std::array<std::optional<std::string>, QuantityCount> windowTexts_;
    std::string windowFailure_;
    ForecastPoint forecast_;

    friend class SolutionBuilder;
};
