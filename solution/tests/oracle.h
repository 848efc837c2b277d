// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gmpxx.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "solution/quantity.h"

// The worked solution computed apart from the product: textbook formulas over exact rationals,
// Boost.Math's Student and normal distributions over Boost.Multiprecision's MPFR numbers at
// 250 decimal digits, and its own rounding and number style.
class Oracle {
public:
    // A sample of n = x.size() = y.size() pairs, n >= 3, with its forecast at
    // x_p = forecastFactor·x̄, or at forecastX when given.
    Oracle(const std::vector<mpq_class>& x, const std::vector<mpq_class>& y,
           const mpq_class& forecastFactor = mpq_class(107, 100),
           const std::optional<mpq_class>& forecastX = std::nullopt);
    ~Oracle();
    Oracle(const Oracle&) = delete;
    Oracle& operator=(const Oracle&) = delete;

    bool Defined(Quantity q) const;
    // Rounded halves away from zero to `digits`, in the main window's style with `mark`.
    std::string Shown(Quantity q, int digits, char mark) const;
    // "2.55000000000000000000000000000e+01".
    std::string Scientific30(Quantity q) const;
    // The rational of its first 120 significant digits: exact for a decimal fraction as short.
    mpq_class Value(Quantity q) const;
    // The residual of row i (1..n), exact, when the line of y on x exists.
    std::optional<mpq_class> Residual(int row) const;

private:
    struct Values;
    void Regression(const std::vector<mpq_class>& x, const std::vector<mpq_class>& y,
                    const mpq_class& slope, const mpq_class& intercept,
                    const mpq_class& residualSquares, const mpq_class& point);
    Values* values_;
};

// The value of a cell text of the tests' own forms: [-]digits[,digits][E[-]digits].
mpq_class OracleCellValue(std::string_view text);

// The reference values of Student's t(48) and the normal law to `digits` significant digits,
// as a digit string and decimal exponent "2010634757624" for 2,010634757624.
std::string OracleStudentQuantile(bool atOnePercent, int digits);
// The same for Student's t with `freedom` degrees of freedom, from 40 digits; and from 250.
std::string OracleStudentQuantile(int freedom, bool atOnePercent, int digits);
std::string OracleStudentQuantileFrom250Digits(int freedom, bool atOnePercent, int digits);
std::string OracleNormalQuantile(bool atOnePercent, int digits);
// u of the normal law at the two-sided 5 % or 1 %, as Value() gives it.
mpq_class OracleNormalCritical(bool atOnePercent);

// The functions the worked solution applies, for values a test works out from inputs of its own
// (a student's rounded values), as Value() gives them.
mpq_class OracleSqrt(const mpq_class& value);
mpq_class OracleTanh(const mpq_class& value);
mpq_class OracleAtanh(const mpq_class& value);
// The two-sided p of T with 48 degrees of freedom, or with `freedom`; and that of the T of a
// sample correlation r, T = r·√k/√(1 − r²).
mpq_class OracleStudentP(const mpq_class& t);
mpq_class OracleStudentP(int freedom, const mpq_class& t);
mpq_class OracleStudentPOfCorrelation(int freedom, const mpq_class& r);
// u(1 − α/2) of the normal law for a two-sided α, the same way.
std::string OracleNormalQuantile(const mpq_class& alpha, int digits);
