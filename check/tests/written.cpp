// SPDX-License-Identifier: GPL-3.0-or-later
#include "written.h"

#include <cstdlib>

namespace {

// Writes an exact rational as decimal text without floating point. Written finds the decimal
// exponent, scales the magnitude so that the wanted digits form an integer, adds one half and
// truncates. The digit string is then laid out by that exponent: with a comma, with leading zeros,
// or with an E.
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

std::string Written(const mpq_class& value, int digits) {
    // Zero has no decimal exponent: DecimalExponent's second loop would never end.
    if (value == 0) return "0";
    const mpq_class magnitude = abs(value);
    int exponent = DecimalExponent(magnitude);
    const mpq_class scaled = magnitude * PowerOfTen(digits - exponent) + mpq_class(1, 2);
    mpz_class rounded = scaled.get_num() / scaled.get_den();
    std::string text = rounded.get_str();
    // Rounding carried into a new place: 9.996 at 3 digits gives 1000, so the exponent becomes 2
    // and the text «10,0».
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
    // 0.00012 at 2 digits has exponent -3 and gives «0,00012».
    if (exponent <= 0 && exponent >= -3)
        return sign + "0," + std::string(static_cast<std::size_t>(-exponent), '0') + text;
    return sign + text.substr(0, 1) + (digits > 1 ? "," + text.substr(1) : "") + "E" +
           std::to_string(exponent - 1);
}
