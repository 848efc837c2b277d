// SPDX-License-Identifier: GPL-3.0-or-later
#include "oracle.h"

#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/multiprecision/mpfr.hpp>

#include <algorithm>
#include <map>
#include <numeric>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace {

using Real = boost::multiprecision::number<boost::multiprecision::mpfr_float_backend<250>,
                                           boost::multiprecision::et_off>;
using enum Quantity;

Real ToReal(const mpq_class& value) {
    return Real(value.get_num().get_str()) / Real(value.get_den().get_str());
}

// A value as sign, 120 significant digits and the exponent of its first digit.
struct Digits {
    bool negative = false;
    std::string digits;  // empty for zero
    long exponent = 0;   // value = d1.d2d3… × 10^exponent
};

Digits DigitsOf(const Real& value) {
    if (value == 0) return {};
    const std::string text = value.str(120, std::ios_base::scientific);
    Digits result;
    std::size_t at = 0;
    if (text[at] == '-') {
        result.negative = true;
        ++at;
    }
    for (; text[at] != 'e'; ++at) {
        if (text[at] != '.') result.digits += text[at];
    }
    result.exponent = std::stol(text.substr(at + 1));
    return result;
}

mpq_class RationalOf(const Real& value) {
    const Digits d = DigitsOf(value);
    if (d.digits.empty()) return 0;
    return OracleCellValue((d.negative ? "-" : "") + d.digits.substr(0, 1) + "," +
                           d.digits.substr(1) + "E" + std::to_string(d.exponent));
}

// Rounds the digit string by its (digits+1)-th digit: halves away from zero.
Digits RoundedDigits(Digits value, int digits) {
    if (value.digits.empty()) {
        value.digits.assign(digits, '0');
        return value;
    }
    const bool up = value.digits[digits] >= '5';
    value.digits.resize(digits);
    if (up) {
        int i = digits - 1;
        while (i >= 0 && value.digits[i] == '9') value.digits[i--] = '0';
        if (i < 0) {
            value.digits.insert(0, "1");
            value.digits.pop_back();
            ++value.exponent;
        } else {
            ++value.digits[i];
        }
    }
    return value;
}

// Student's law with k degrees of freedom and the normal law: their upper quantiles at the
// two-sided 5 % or 1 %, and the two-sided p of T.
template <class Law>
typename Law::value_type TwoSidedCritical(const Law& law, bool atOnePercent) {
    using Value = typename Law::value_type;
    return quantile(complement(law, Value(atOnePercent ? 5 : 25) / 1000));
}

// The tables of every k take Student's quantiles at 40 digits, 25 beyond the 15 shown: at -O0
// some 2 ms each, against 150 ms at 250 digits. Were one within 10⁻⁴⁰ of a rounding boundary,
// it would show as a mismatch, not pass unseen. Each (k, α) is worked out once.
using QuantileReal = boost::multiprecision::number<boost::multiprecision::mpfr_float_backend<40>,
                                                   boost::multiprecision::et_off>;

const Real& TabledStudentCritical(int freedom, bool atOnePercent) {
    static std::map<std::pair<int, bool>, Real> known;
    const auto [at, added] = known.try_emplace({freedom, atOnePercent});
    if (added) {
        at->second = Real(TwoSidedCritical(
            boost::math::students_t_distribution<QuantileReal>(freedom), atOnePercent));
    }
    return at->second;
}

Real UpperTail(bool atOnePercent) {
    return Real(atOnePercent ? 5 : 25) / 1000;
}

// From a quantile at 40 digits, Newton's method on the law's upper tail and density at 250:
// each step doubles the digits, 40 → 80 → 160 → 320, past the 250 carried (Boost's quantiles at
// 250 digits agree to 10⁻²⁴⁹). Boost's own root finding at 250 digits took half of every oracle
// test's time, once in each test process.
constexpr int NewtonSteps = 3;

template <class Tail, class Density>
Real Polished(Real quantile, const Real& tail, const Tail& upper, const Density& density) {
    for (int step = 0; step < NewtonSteps; ++step)
        quantile += (upper(quantile) - tail) / density(quantile);
    return quantile;
}

// Every oracle of a sample of n pairs needs the same quantiles: each (k, α) is worked out once.
const Real& StudentCritical(int freedom, bool atOnePercent) {
    static std::map<std::pair<int, bool>, Real> known;
    const auto [at, added] = known.try_emplace({freedom, atOnePercent});
    if (added) {
        const boost::math::students_t_distribution<Real> law(freedom);
        at->second = Polished(
            TabledStudentCritical(freedom, atOnePercent), UpperTail(atOnePercent),
            [&](const Real& t) { return cdf(complement(law, t)); },
            [&](const Real& t) { return pdf(law, t); });
    }
    return at->second;
}

// MPFR's own erfc: Boost's at 250 digits is a slow continued fraction, and its inverse error
// function works out a table of itself when a program starts.
Real Erfc(const Real& x) {
    Real result;
    mpfr_erfc(result.backend().data(), x.backend().data(), MPFR_RNDN);
    return result;
}

// The normal law's upper quantile at `tail`.
Real NormalUpperQuantile(const Real& tail) {
    const Real rough(
        quantile(complement(boost::math::normal_distribution<QuantileReal>(), QuantileReal(tail))));
    const Real root2 = sqrt(Real(2));
    const Real rootTwoPi = sqrt(2 * boost::math::constants::pi<Real>());
    return Polished(
        rough, tail, [&](const Real& u) { return Erfc(u / root2) / 2; },
        [&](const Real& u) { return exp(-u * u / 2) / rootTwoPi; });
}

const Real& NormalCritical(bool atOnePercent) {
    static const Real quantiles[2] = {NormalUpperQuantile(UpperTail(false)),
                                      NormalUpperQuantile(UpperTail(true))};
    return quantiles[atOnePercent ? 1 : 0];
}

Real StudentP(int freedom, const Real& t) {
    return 2 * cdf(complement(boost::math::students_t_distribution<Real>(freedom), abs(t)));
}

std::string WindowStyle(const Digits& rounded, char mark) {
    if (rounded.digits.find_first_not_of('0') == std::string::npos) return "0";
    std::string digits = rounded.digits;
    digits.erase(digits.find_last_not_of('0') + 1);
    const long s = rounded.exponent;
    std::string body;
    if (s >= -4 && s <= 3) {
        std::string plain;
        if (s >= 0) {
            std::string whole = digits.substr(0, std::min<std::size_t>(digits.size(), s + 1));
            whole.resize(s + 1, '0');
            const std::string rest = digits.size() > std::size_t(s + 1) ? digits.substr(s + 1) : "";
            plain = rest.empty() ? whole : whole + mark + rest;
        } else {
            plain = std::string("0") + mark + std::string(-s - 1, '0') + digits;
        }
        body = plain;
    } else {
        body = digits.substr(0, 1);
        if (digits.size() > 1) body += mark + digits.substr(1);
        body += "E" + std::to_string(s);
    }
    return (rounded.negative ? "-" : "") + body;
}

}  // namespace

struct Oracle::Values {
    std::map<Quantity, Real> value;
    std::vector<std::optional<mpq_class>> residuals;
};

Oracle::Oracle(const std::vector<mpq_class>& x, const std::vector<mpq_class>& y,
               const mpq_class& forecastFactor, const std::optional<mpq_class>& forecastX)
    : values_(new Values) {
    const long n = static_cast<long>(x.size());
    const long k = n - 2;
    auto& v = values_->value;
    mpq_class sx, sy, sx2, sy2, sxy;
    for (int i = 0; i < n; ++i) {
        sx += x[i];
        sy += y[i];
        sx2 += x[i] * x[i];
        sy2 += y[i] * y[i];
        sxy += x[i] * y[i];
    }
    const mpq_class mx = sx / n, my = sy / n;
    mpq_class dxx, dyy, dxy;
    for (int i = 0; i < n; ++i) {
        dxx += (x[i] - mx) * (x[i] - mx);
        dyy += (y[i] - my) * (y[i] - my);
        dxy += (x[i] - mx) * (y[i] - my);
    }
    const std::vector<std::pair<Quantity, mpq_class>> rationals = {{sum_x, sx},
                                                                   {sum_y, sy},
                                                                   {sum_x2, sx2},
                                                                   {sum_y2, sy2},
                                                                   {sum_xy, sxy},
                                                                   {mean_x, mx},
                                                                   {mean_y, my},
                                                                   {mean_x2, sx2 / n},
                                                                   {mean_y2, sy2 / n},
                                                                   {mean_xy, sxy / n},
                                                                   {var_x, dxx / n},
                                                                   {var_y, dyy / n},
                                                                   {s2_x, dxx / (n - 1)},
                                                                   {s2_y, dyy / (n - 1)},
                                                                   {mu_xy, dxy / n},
                                                                   {R, dxy / (n - 1)},
                                                                   {df, k}};
    for (const auto& [q, value] : rationals) v[q] = ToReal(value);
    v[sd_x] = sqrt(v[var_x]);
    v[sd_y] = sqrt(v[var_y]);
    v[s_x] = sqrt(v[s2_x]);
    v[s_y] = sqrt(v[s2_y]);
    v[t_crit_05] = StudentCritical(static_cast<int>(k), false);
    v[t_crit_01] = StudentCritical(static_cast<int>(k), true);
    v[r_crit_05] = v[t_crit_05] / sqrt(k + v[t_crit_05] * v[t_crit_05]);
    const mpq_class slopeNumerator = n * sxy - sx * sy;
    const mpq_class xDenominator = n * sx2 - sx * sx;
    const mpq_class yDenominator = n * sy2 - sy * sy;
    v[F_crit_05] = v[t_crit_05] * v[t_crit_05];
    v[xp] = ToReal(forecastX.value_or(forecastFactor * mx));
    values_->residuals.assign(n, std::nullopt);
    if (xDenominator != 0) {
        const mpq_class slope = slopeNumerator / xDenominator;
        const mpq_class intercept = (sy - slope * sx) / n;
        v[a1] = ToReal(slope);
        v[a0] = ToReal(intercept);
        mpq_class squares;
        for (int i = 0; i < n; ++i) {
            values_->residuals[i] = y[i] - (slope * x[i] + intercept);
            squares += *values_->residuals[i] * *values_->residuals[i];
        }
        // SciPy's linregress: r is 0 when y is constant.
        const mpq_class rSquare =
            yDenominator == 0 ? mpq_class(0)
                              : slopeNumerator * slopeNumerator / (xDenominator * yDenominator);
        v[s_e] = sqrt(ToReal(squares) / k);
        v[se_a1] = sqrt((1 - ToReal(rSquare)) * v[var_y] / v[var_x] / k);
        v[se_a0] = v[se_a1] * sqrt(v[var_x] + v[mean_x] * v[mean_x]);
        Regression(x, y, slope, intercept, squares, forecastX.value_or(forecastFactor * mx));
    }
    if (yDenominator != 0) {
        const mpq_class slope = slopeNumerator / yDenominator;
        v[b1] = ToReal(slope);
        v[b0] = ToReal(mx - slope * my);
    }
    if (xDenominator == 0 || yDenominator == 0) return;
    const mpq_class rSquare = slopeNumerator * slopeNumerator / (xDenominator * yDenominator);
    v[r2] = ToReal(rSquare);
    v[r2_adj] = ToReal(1 - (1 - rSquare) * (n - 1) / (n - 2));
    v[m_r] = sqrt((1 - v[r2]) / k);
    if (rSquare != 1) v[F] = ToReal(rSquare / (1 - rSquare) * k);
    v[r] = v[mu_xy] / (v[sd_x] * v[sd_y]);
    if (rSquare == 1) return;
    v[t] = v[r] * sqrt(Real(k)) / sqrt(1 - v[r2]);
    v[p] = StudentP(static_cast<int>(k), v[t]);
    v[z] = atanh(v[r]);
    if (n == 3) return;
    for (const bool ninetyNine : {false, true}) {
        const Real u = NormalCritical(ninetyNine);
        const Real shift = u / sqrt(Real(n - 3));
        v[ninetyNine ? rho_low_99 : rho_low_95] = tanh(v[z] - shift);
        v[ninetyNine ? rho_high_99 : rho_high_95] = tanh(v[z] + shift);
    }
}

// The line's own quantities, by the textbook's formulas: the parameters' t and intervals, the
// approximation error, the elasticity and the forecast at `point`.
void Oracle::Regression(const std::vector<mpq_class>& x, const std::vector<mpq_class>& y,
                        const mpq_class& slope, const mpq_class& intercept,
                        const mpq_class& residualSquares, const mpq_class& point) {
    auto& v = values_->value;
    const long n = static_cast<long>(x.size());
    const Real critical = v.at(t_crit_05);
    if (residualSquares != 0) {
        v[t_a1] = v.at(a1) / v.at(se_a1);
        v[t_a0] = v.at(a0) / v.at(se_a0);
    }
    for (const auto& [center, error, low, high] :
         {std::tuple{a1, se_a1, a1_low_95, a1_high_95}, {a0, se_a0, a0_low_95, a0_high_95}}) {
        v[low] = v.at(center) - critical * v.at(error);
        v[high] = v.at(center) + critical * v.at(error);
    }
    const mpq_class mx = std::accumulate(x.begin(), x.end(), mpq_class(0)) / n;
    const mpq_class my = std::accumulate(y.begin(), y.end(), mpq_class(0)) / n;
    if (my != 0) v[elasticity] = ToReal(slope * mx / my);
    // Terms of one sign: no digits are lost in the sum.
    if (std::find(y.begin(), y.end(), 0) == y.end()) {
        Real shares = 0;
        for (long i = 0; i < n; ++i) shares += ToReal(abs(*values_->residuals[i] / y[i]));
        v[A] = shares / n * 100;
    }
    mpq_class deviationSquares;
    for (const mpq_class& value : x) deviationSquares += (value - mx) * (value - mx);
    const mpq_class forecast = intercept + slope * point;
    const Real spread = ToReal(mpq_class(1, n) + (point - mx) * (point - mx) / deviationSquares);
    v[yp] = ToReal(forecast);
    v[m_yp] = v.at(s_e) * sqrt(1 + spread);
    v[m_yp_mean] = v.at(s_e) * sqrt(spread);
    v[yp_low_95] = v[yp] - critical * v[m_yp];
    v[yp_high_95] = v[yp] + critical * v[m_yp];
    v[yp_mean_low_95] = v[yp] - critical * v[m_yp_mean];
    v[yp_mean_high_95] = v[yp] + critical * v[m_yp_mean];
    if (v[yp_low_95] != 0) v[yp_ratio] = v[yp_high_95] / v[yp_low_95];
}

Oracle::~Oracle() {
    delete values_;
}

bool Oracle::Defined(Quantity q) const {
    return values_->value.count(q) != 0;
}

std::string Oracle::Shown(Quantity q, int digits, char mark) const {
    return WindowStyle(RoundedDigits(DigitsOf(values_->value.at(q)), digits), mark);
}

std::string Oracle::Scientific30(Quantity q) const {
    const Digits rounded = RoundedDigits(DigitsOf(values_->value.at(q)), 30);
    const long e =
        rounded.digits.find_first_not_of('0') == std::string::npos ? 0 : rounded.exponent;
    std::string exponent = std::to_string(e < 0 ? -e : e);
    if (exponent.size() < 2) exponent = "0" + exponent;
    return (rounded.negative ? "-" : "") + rounded.digits.substr(0, 1) + "." +
           rounded.digits.substr(1) + (e < 0 ? "e-" : "e+") + exponent;
}

mpq_class Oracle::Value(Quantity q) const {
    return RationalOf(values_->value.at(q));
}

std::optional<mpq_class> Oracle::Residual(int row) const {
    return values_->residuals.at(row - 1);
}

mpq_class OracleCellValue(std::string_view text) {
    const auto exponentAt = text.find_first_of("Ee");
    const std::string_view number = text.substr(0, exponentAt);
    long exponent = exponentAt == std::string_view::npos
                        ? 0
                        : std::stol(std::string(text.substr(exponentAt + 1)));
    std::string digits;
    bool negative = false;
    bool fraction = false;
    for (const char c : number) {
        if (c == '-') {
            negative = true;
        } else if (c == ',') {
            fraction = true;
        } else {
            digits += c;
            if (fraction) --exponent;
        }
    }
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, exponent < 0 ? -exponent : exponent);
    mpq_class value{mpz_class(digits, 10)};
    value = exponent < 0 ? mpq_class(value / power) : mpq_class(value * power);
    return negative ? mpq_class(-value) : value;
}

std::string OracleStudentQuantile(bool atOnePercent, int digits) {
    return RoundedDigits(DigitsOf(StudentCritical(48, atOnePercent)), digits).digits;
}

std::string OracleStudentQuantile(int freedom, bool atOnePercent, int digits) {
    return RoundedDigits(DigitsOf(TabledStudentCritical(freedom, atOnePercent)), digits).digits;
}

std::string OracleStudentQuantileFrom250Digits(int freedom, bool atOnePercent, int digits) {
    static std::map<std::pair<int, bool>, Real> known;
    const auto [at, added] = known.try_emplace({freedom, atOnePercent});
    if (added) at->second = StudentCritical(freedom, atOnePercent);
    return RoundedDigits(DigitsOf(at->second), digits).digits;
}

std::string OracleNormalQuantile(bool atOnePercent, int digits) {
    return RoundedDigits(DigitsOf(NormalCritical(atOnePercent)), digits).digits;
}

mpq_class OracleNormalCritical(bool atOnePercent) {
    return RationalOf(NormalCritical(atOnePercent));
}

mpq_class OracleSqrt(const mpq_class& value) {
    return RationalOf(sqrt(ToReal(value)));
}

mpq_class OracleTanh(const mpq_class& value) {
    return RationalOf(tanh(ToReal(value)));
}

mpq_class OracleAtanh(const mpq_class& value) {
    return RationalOf(atanh(ToReal(value)));
}

mpq_class OracleStudentP(const mpq_class& t) {
    return OracleStudentP(48, t);
}

mpq_class OracleStudentP(int freedom, const mpq_class& t) {
    return RationalOf(StudentP(freedom, ToReal(t)));
}

mpq_class OracleStudentPOfCorrelation(int freedom, const mpq_class& r) {
    const Real correlation = ToReal(r);
    return RationalOf(
        StudentP(freedom, correlation * sqrt(Real(freedom)) / sqrt(1 - correlation * correlation)));
}

std::string OracleNormalQuantile(const mpq_class& alpha, int digits) {
    const Real q = NormalUpperQuantile(ToReal(alpha) / 2);
    return RoundedDigits(DigitsOf(q), digits).digits;
}
