// SPDX-License-Identifier: GPL-3.0-or-later
#include "oracle.h"

#include <algorithm>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <cstdlib>
#include <iomanip>
#include <sstream>

namespace {

using Real = boost::multiprecision::cpp_bin_float_50;
using Q = Quantity;
constexpr int N = 50;

// Cell texts are decimals with a comma.
mpq_class CellValue(std::string text) {
    const std::size_t comma = text.find(',');
    int fraction = 0;
    if (comma != std::string::npos) {
        fraction = static_cast<int>(text.size() - comma - 1);
        text.erase(comma, 1);
    }
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(fraction));
    mpq_class value(mpz_class(text, 10), power);
    value.canonicalize();
    return value;
}

Real ToReal(const mpq_class& value) {
    return Real(value.get_num().get_str()) / Real(value.get_den().get_str());
}

mpq_class ToRational(const Real& value) {
    if (value == 0) return 0;
    std::ostringstream text;
    text << std::setprecision(45) << std::scientific << value;
    const std::string s = text.str();
    const std::size_t e = s.find('e');
    mpq_class mantissa = CellValue([&] {
        std::string m = s.substr(0, e);
        std::replace(m.begin(), m.end(), '.', ',');
        return m;
    }());
    const int exponent = std::stoi(s.substr(e + 1));
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(std::abs(exponent)));
    return exponent >= 0 ? mpq_class(mantissa * power) : mpq_class(mantissa / power);
}

mpq_class PowerOfTen(int exponent) {
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(std::abs(exponent)));
    return exponent >= 0 ? mpq_class(power) : mpq_class(mpz_class(1), power);
}

// The E of |value| = 0.d1d2… × 10^E.
int DecimalExponent(const mpq_class& magnitude) {
    int exponent = 0;
    while (magnitude >= PowerOfTen(exponent)) ++exponent;
    while (magnitude < PowerOfTen(exponent - 1)) --exponent;
    return exponent;
}

}  // namespace

mpq_class OracleSqrt(const mpq_class& value) {
    return ToRational(sqrt(ToReal(value)));
}
mpq_class OracleTanh(const mpq_class& value) {
    return ToRational(tanh(ToReal(value)));
}
mpq_class OracleAtanh(const mpq_class& value) {
    return ToRational(atanh(ToReal(value)));
}

mpq_class OracleStudentP(const mpq_class& t) {
    return ToRational(2 * boost::math::cdf(boost::math::complement(
                              boost::math::students_t_distribution<Real>(48), abs(ToReal(t)))));
}

mpq_class NormalQuantile(const char* p) {
    return ToRational(boost::math::quantile(boost::math::normal_distribution<Real>(), Real(p)));
}

OracleValues Oracle(const SampleTable& table) {
    OracleValues v;
    for (const Q q : {Q::sum_x, Q::sum_y, Q::sum_x2, Q::sum_y2, Q::sum_xy}) v[q] = 0;
    for (int row = 1; row <= SampleSize; ++row) {
        const mpq_class x = CellValue(table.X(row)), y = CellValue(table.Y(row));
        v[Q::sum_x] += x;
        v[Q::sum_y] += y;
        v[Q::sum_x2] += x * x;
        v[Q::sum_y2] += y * y;
        v[Q::sum_xy] += x * y;
    }
    v[Q::mean_x] = v[Q::sum_x] / N;
    v[Q::mean_y] = v[Q::sum_y] / N;
    v[Q::mean_x2] = v[Q::sum_x2] / N;
    v[Q::mean_y2] = v[Q::sum_y2] / N;
    v[Q::mean_xy] = v[Q::sum_xy] / N;
    v[Q::var_x] = v[Q::mean_x2] - v[Q::mean_x] * v[Q::mean_x];
    v[Q::var_y] = v[Q::mean_y2] - v[Q::mean_y] * v[Q::mean_y];
    v[Q::s2_x] = v[Q::var_x] * N / (N - 1);
    v[Q::s2_y] = v[Q::var_y] * N / (N - 1);
    v[Q::sd_x] = OracleSqrt(v[Q::var_x]);
    v[Q::sd_y] = OracleSqrt(v[Q::var_y]);
    v[Q::s_x] = OracleSqrt(v[Q::s2_x]);
    v[Q::s_y] = OracleSqrt(v[Q::s2_y]);
    v[Q::mu_xy] = v[Q::mean_xy] - v[Q::mean_x] * v[Q::mean_y];
    v[Q::R] = v[Q::mu_xy] * N / (N - 1);
    v[Q::r2] = v[Q::mu_xy] * v[Q::mu_xy] / (v[Q::var_x] * v[Q::var_y]);
    const Real r = ToReal(v[Q::mu_xy]) / sqrt(ToReal(v[Q::var_x]) * ToReal(v[Q::var_y]));
    v[Q::r] = ToRational(r);
    v[Q::a1] = v[Q::mu_xy] / v[Q::var_x];
    v[Q::a0] = v[Q::mean_y] - v[Q::a1] * v[Q::mean_x];
    v[Q::b1] = v[Q::mu_xy] / v[Q::var_y];
    v[Q::b0] = v[Q::mean_x] - v[Q::b1] * v[Q::mean_y];
    const Real t = r * sqrt(Real(N - 2)) / sqrt(1 - r * r);
    v[Q::t] = ToRational(t);
    v[Q::df] = N - 2;
    const Real t05 =
        boost::math::quantile(boost::math::students_t_distribution<Real>(48), Real("0.975"));
    const Real t01 =
        boost::math::quantile(boost::math::students_t_distribution<Real>(48), Real("0.995"));
    v[Q::t_crit_05] = ToRational(t05);
    v[Q::t_crit_01] = ToRational(t01);
    v[Q::p] = ToRational(2 * boost::math::cdf(boost::math::complement(
                                 boost::math::students_t_distribution<Real>(48), abs(t))));
    v[Q::r_crit_05] = ToRational(t05 / sqrt(48 + t05 * t05));
    const Real z = atanh(r);
    v[Q::z] = ToRational(z);
    const Real u95 = boost::math::quantile(boost::math::normal_distribution<Real>(), Real("0.975"));
    const Real u99 = boost::math::quantile(boost::math::normal_distribution<Real>(), Real("0.995"));
    v[Q::rho_low_95] = ToRational(tanh(z - u95 / sqrt(Real(N - 3))));
    v[Q::rho_high_95] = ToRational(tanh(z + u95 / sqrt(Real(N - 3))));
    v[Q::rho_low_99] = ToRational(tanh(z - u99 / sqrt(Real(N - 3))));
    v[Q::rho_high_99] = ToRational(tanh(z + u99 / sqrt(Real(N - 3))));
    // The residuals of the least-squares line: Σe² = Σ(y − ȳ)² − a1·Σ(x − x̄)(y − ȳ).
    const mpq_class residuals = N * (v[Q::var_y] - v[Q::a1] * v[Q::mu_xy]);
    const Real se = sqrt(ToReal(residuals) / (N - 2));
    v[Q::s_e] = ToRational(se);
    v[Q::se_a1] = ToRational(se / sqrt(ToReal(N * v[Q::var_x])));
    v[Q::se_a0] = ToRational(se * sqrt(ToReal(v[Q::sum_x2] / (N * N * v[Q::var_x]))));
    return v;
}

std::string Written(const mpq_class& value, int digits) {
    if (value == 0) return "0";
    const mpq_class magnitude = abs(value);
    int exponent = DecimalExponent(magnitude);
    const mpq_class scaled = magnitude * PowerOfTen(digits - exponent) + mpq_class(1, 2);
    mpz_class rounded = scaled.get_num() / scaled.get_den();
    std::string text = rounded.get_str();
    if (static_cast<int>(text.size()) > digits) {
        ++exponent;
        text.pop_back();
    }
    const std::string sign = value < 0 ? "-" : "";
    if (exponent > 0 && exponent <= digits) {
        const std::string whole = text.substr(0, static_cast<std::size_t>(exponent));
        const std::string fraction = text.substr(static_cast<std::size_t>(exponent));
        // A whole number with trailing zeros written in full reads as ambiguous, never wrong.
        return sign + whole + (fraction.empty() ? "" : "," + fraction);
    }
    if (exponent <= 0 && exponent >= -3)
        return sign + "0," + std::string(static_cast<std::size_t>(-exponent), '0') + text;
    return sign + text.substr(0, 1) + (digits > 1 ? "," + text.substr(1) : "") + "E" +
           std::to_string(exponent - 1);
}
