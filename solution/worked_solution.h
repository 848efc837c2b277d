// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gmpxx.h>
#include <mpfi.h>

#include <array>
#include <optional>
#include <string>

#include "solution/decimal.h"
#include "solution/exact_sample.h"
#include "solution/quantity.h"
#include "stats/sample_table.h"

// One row of the calculation table, exact. The residual e = y − (a1·x + a0) exists only where
// the line of y on x does.
struct SolutionRow {
    mpq_class x, y, x2, y2, xy;
    std::optional<mpq_class> e;
};

// A value factor·√radicand with rational factor and radicand, the radicand positive and no
// square of a rational: the form of every quantity here that is a root of a rational.
struct QuadraticValue {
    mpq_class factor, radicand;
};

// The whole solution of a sample of 50 pairs, exact: rationals where the value is rational,
// roots of rationals where it is one, proved enclosures otherwise. The p-value is rational
// where r is; it is kept only as enclosures where no decimal fraction can equal it (see
// StudentPMayBeDecimal), since its fraction may run to a million digits.
class WorkedSolution {
public:
    // Reads the 100 cells as the main window does, each exactly m·10^(e−f), and runs the main
    // window's Calculate beside it for its six texts (the floating-point environment must be
    // set as for Calculate). Throws CellConversionError for a cell that does not convert;
    // never throws for arithmetic: undefined quantities say why.
    static WorkedSolution Solve(const SampleTable& table);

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
    // r, a1 and a0 where the window got that far; nullopt for the others.
    std::optional<std::string> WindowText(Quantity q) const;
    // Where the main window's arithmetic stopped, in Russian; empty when Calculate succeeded.
    const std::string& WindowFailure() const;

    // Rows 1..50.
    const SolutionRow& Row(int row) const { return rows_.at(row - 1); }
    // Σe² over the rows, exact; nullptr where the line of y on x does not exist.
    const mpq_class* ResidualSquareSum() const;
    // «прямая высокая» and the like on the Chaddock scale; empty when r is undefined.
    std::string Strength() const;
    // |T| > t_crit_05: «коэффициент корреляции значим при α = 0,05», or «… не значим …»;
    // empty when T is undefined.
    std::string Conclusion() const;
    // Whether |T| exceeds the critical value at α = 0,05 (false) or 0,01 (true); nullopt when
    // T is undefined.
    std::optional<bool> Significant(bool atOnePercent) const;

private:
    struct Value {
        std::string undefinedReason;
        std::optional<mpq_class> rational;
        std::optional<QuadraticValue> quadratic;
    };
    static constexpr std::size_t QuantityCount = static_cast<std::size_t>(Quantity::se_a0) + 1;

    void EncloseZ(mpfi_ptr out, mpfr_prec_t bits) const;
    Value& At(Quantity q) { return values_.at(static_cast<std::size_t>(q)); }
    const Value& At(Quantity q) const { return values_.at(static_cast<std::size_t>(q)); }

    std::array<Value, QuantityCount> values_;
    std::array<SolutionRow, SampleSize> rows_;
    std::optional<mpq_class> residualSquares_;
    std::array<std::optional<std::string>, QuantityCount> windowTexts_;
    std::string windowFailure_;

    friend class SolutionBuilder;
};
