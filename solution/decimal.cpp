// SPDX-License-Identifier: GPL-3.0-or-later
#include "decimal.h"

#include <cstdlib>
#include <stdexcept>

namespace {

mpz_class PowerOfTen(unsigned long exponent) {
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, exponent);
    return power;
}

// value · 10^exponent, exactly.
mpq_class ScaledByTen(const mpq_class& value, long exponent) {
    mpq_class scaled = value;
    if (exponent >= 0) {
        scaled.get_num() *= PowerOfTen(exponent);
    } else {
        scaled.get_den() *= PowerOfTen(-exponent);
    }
    scaled.canonicalize();
    return scaled;
}

// E with 10^(E−1) <= magnitude < 10^E, for a positive magnitude.
long DecimalExponent(const mpq_class& magnitude) {
    // The digit counts of numerator and denominator give E within one.
    long estimate = static_cast<long>(mpz_sizeinbase(magnitude.get_num_mpz_t(), 10)) -
                    static_cast<long>(mpz_sizeinbase(magnitude.get_den_mpz_t(), 10));
    while (ScaledByTen(magnitude, -estimate) >= 1) ++estimate;
    while (ScaledByTen(magnitude, 1 - estimate) < 1) --estimate;
    return estimate;
}

// The integer nearest to a non-negative value, halves up.
mpz_class RoundHalfUp(const mpq_class& value) {
    mpz_class twice = 2 * value.get_num() + value.get_den();
    mpz_class result;
    mpz_fdiv_q(result.get_mpz_t(), twice.get_mpz_t(), mpz_class(2 * value.get_den()).get_mpz_t());
    return result;
}

std::string WithoutTrailingZeros(std::string digits) {
    const auto last = digits.find_last_not_of('0');
    digits.erase(last == std::string::npos ? 1 : last + 1);
    return digits;
}

}  // namespace

RoundedDecimal RoundRational(const mpq_class& value, int digits) {
    if (digits < MinRoundedDigits || digits > MaxRoundedDigits)
        throw std::invalid_argument("digits out of range");
    if (value == 0) return {false, "0", 1};
    const mpq_class magnitude = abs(value);
    long exponent = DecimalExponent(magnitude);
    mpz_class scaled = RoundHalfUp(ScaledByTen(magnitude, digits - exponent));
    if (scaled == PowerOfTen(digits)) {
        scaled = PowerOfTen(digits - 1);
        ++exponent;
    }
    return {value < 0, scaled.get_str(), static_cast<int>(exponent)};
}

std::string ShowNumber(const RoundedDecimal& value, char decimalMark) {
    const std::string digits = WithoutTrailingZeros(value.digits);
    if (digits == "0") return "0";
    const int e = value.exponent;
    std::string text = value.negative ? "-" : "";
    if (e >= -3 && e <= 4) {
        if (e >= 1) {
            const std::size_t whole = static_cast<std::size_t>(e);
            text += digits.substr(0, whole);
            if (digits.size() < whole) text.append(whole - digits.size(), '0');
            if (digits.size() > whole) text += decimalMark + digits.substr(whole);
        } else {
            text += "0";
            text += decimalMark;
            text.append(static_cast<std::size_t>(-e), '0');
            text += digits;
        }
        return text;
    }
    text += digits.front();
    if (digits.size() > 1) text += decimalMark + digits.substr(1);
    return text + "E" + std::to_string(e - 1);
}

std::string ScientificText(const RoundedDecimal& value, int digits) {
    std::string all = value.digits;
    if (all.size() < static_cast<std::size_t>(digits)) all.append(digits - all.size(), '0');
    const int shown = value.digits == "0" ? 0 : value.exponent - 1;
    std::string exponent = std::to_string(std::abs(shown));
    if (exponent.size() < 2) exponent.insert(0, "0");
    std::string text = value.negative ? "-" : "";
    text += all.front();
    if (all.size() > 1) text += "." + all.substr(1);
    return text + (shown < 0 ? "e-" : "e+") + exponent;
}
