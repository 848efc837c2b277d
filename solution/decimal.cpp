// SPDX-License-Identifier: GPL-3.0-or-later
#include "decimal.h"

#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "solution/exact_decimal.h"
#include "solution/interval.h"

namespace {

// Beyond this size an exact rounding costs divisions of numbers of the value's size, for each
// rounding anew; an enclosure at the bits of the digits costs little more than reading it, and
// decides unless the value lies within a unit of its last bit of a rounding boundary.
constexpr std::size_t LargestQuicklyRounded = 4096;  // bits of numerator and denominator

// The sign of magnitude − 10^power, for a positive magnitude, without a common divisor.
int CompareWithPowerOfTen(const mpq_class& magnitude, long power) {
    const mpz_class scale = PowerOfTen(static_cast<unsigned long>(power < 0 ? -power : power));
    if (power >= 0) return cmp(magnitude.get_num(), magnitude.get_den() * scale);
    return cmp(magnitude.get_num() * scale, magnitude.get_den());
}

// E with 10^(E−1) <= magnitude < 10^E, for a positive magnitude.
long DecimalExponent(const mpq_class& magnitude) {
    // The digit counts of numerator and denominator give E within one.
    long estimate = static_cast<long>(mpz_sizeinbase(magnitude.get_num_mpz_t(), 10)) -
                    static_cast<long>(mpz_sizeinbase(magnitude.get_den_mpz_t(), 10));
    while (CompareWithPowerOfTen(magnitude, estimate) >= 0) ++estimate;
    while (CompareWithPowerOfTen(magnitude, estimate - 1) < 0) --estimate;
    return estimate;
}

// The integer nearest to magnitude · 10^power, halves up, for a non-negative magnitude.
mpz_class RoundHalfUpScaled(const mpq_class& magnitude, long power) {
    const mpz_class scale = PowerOfTen(static_cast<unsigned long>(power < 0 ? -power : power));
    mpz_class numerator = magnitude.get_num();
    mpz_class denominator = magnitude.get_den();
    (power >= 0 ? numerator : denominator) *= scale;
    mpz_class result = 2 * numerator + denominator;
    denominator *= 2;
    mpz_fdiv_q(result.get_mpz_t(), result.get_mpz_t(), denominator.get_mpz_t());
    return result;
}

RoundedDecimal RoundExactly(const mpq_class& value, int digits) {
    if (value == 0) return {false, "0", 1};
    const mpq_class magnitude = abs(value);
    long exponent = DecimalExponent(magnitude);
    mpz_class scaled = RoundHalfUpScaled(magnitude, digits - exponent);
    if (scaled == PowerOfTen(static_cast<unsigned long>(digits))) {
        scaled = PowerOfTen(static_cast<unsigned long>(digits - 1));
        ++exponent;
    }
    return {value < 0, scaled.get_str(), static_cast<int>(exponent)};
}

// The rounding of a large value where both ends of an enclosure round alike: rounding is
// monotone, so the value between them rounds alike too.
std::optional<RoundedDecimal> RoundByEnclosure(const mpq_class& value, int digits) {
    Interval enclosure(FirstBitsForDigits(digits));
    mpfi_set_q(enclosure.get(), value.get_mpq_t());
    RoundedDecimal low = RoundExactly(LeftEnd(enclosure.get()), digits);
    if (low == RoundExactly(RightEnd(enclosure.get()), digits)) return low;
    return std::nullopt;
}

bool Large(const mpq_class& value) {
    return mpz_sizeinbase(value.get_num_mpz_t(), 2) + mpz_sizeinbase(value.get_den_mpz_t(), 2) >
           LargestQuicklyRounded;
}

std::string WithoutTrailingZeros(std::string digits) {
    const auto last = digits.find_last_not_of('0');
    digits.erase(last == std::string::npos ? 1 : last + 1);
    return digits;
}

}  // namespace

mpfr_prec_t FirstBitsForDigits(int digits) {
    return digits * 10 / 3 + 24;
}

RoundedDecimal RoundRational(const mpq_class& value, int digits) {
    if (digits < MinRoundedDigits || digits > MostRoundingDigits)
        throw std::invalid_argument("digits out of range");
    if (Large(value)) {
        if (auto rounded = RoundByEnclosure(value, digits)) return *std::move(rounded);
    }
    return RoundExactly(value, digits);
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
