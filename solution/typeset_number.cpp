// SPDX-License-Identifier: GPL-3.0-or-later
#include "typeset_number.h"

#include <cstdlib>
#include <string>

#include "solution/exact_decimal.h"

namespace {

// Below this magnitude a fixed notation reads as a row of zeros.
constexpr int LowestFixedExponent = -3;  // 10^(e−1) ≥ 10⁻⁴

const char* const Minus = "−";

mpq_class PowerOfTenRational(long exponent) {
    const mpz_class power = PowerOfTen(static_cast<unsigned long>(std::labs(exponent)));
    return exponent >= 0 ? mpq_class(power) : mpq_class(mpz_class(1), power);
}

// `digits` with the decimal mark after `whole` of them, zeros added where they do not reach.
std::string Fixed(const std::string& digits, int exponent, char decimalMark) {
    if (exponent <= 0) {
        return std::string("0") + decimalMark +
               std::string(static_cast<std::size_t>(-exponent), '0') + digits;
    }
    const std::size_t whole = static_cast<std::size_t>(exponent);
    if (digits.size() <= whole) return digits + std::string(whole - digits.size(), '0');
    return digits.substr(0, whole) + decimalMark + digits.substr(whole);
}

RichText PowerOfTenForm(const std::string& digits, int exponent, char decimalMark) {
    RichText text(digits.substr(0, 1));
    if (digits.size() > 1) text += std::string(1, decimalMark) + digits.substr(1);
    text += "·10";
    const int power = exponent - 1;
    return text.Append(RunStyle::Superscript,
                       (power < 0 ? std::string(Minus) : "") + std::to_string(std::abs(power)));
}

RichText Signed(bool negative, RichText magnitude) {
    return negative ? RichText(Minus) + magnitude : magnitude;
}

}  // namespace

RichText TypesetRounded(const RoundedDecimal& value, char decimalMark) {
    if (value.digits.find_first_not_of('0') == std::string::npos) return RichText("0");
    const int count = static_cast<int>(value.digits.size());
    const bool fixed = value.exponent >= LowestFixedExponent && value.exponent <= count;
    return Signed(value.negative, fixed
                                      ? RichText(Fixed(value.digits, value.exponent, decimalMark))
                                      : PowerOfTenForm(value.digits, value.exponent, decimalMark));
}

std::optional<RoundedDecimal> ExactDigits(const mpq_class& value) {
    if (value == 0) return RoundedDecimal{false, "0", 1};
    const RoundedDecimal rounded = RoundRational(value, ExactlyShownDigits);
    if (RationalOf(rounded) != value) return std::nullopt;
    RoundedDecimal exact = rounded;
    exact.digits.erase(exact.digits.find_last_not_of('0') + 1);
    return exact;
}

std::optional<RichText> TypesetExact(const mpq_class& value, char decimalMark) {
    const std::optional<RoundedDecimal> exact = ExactDigits(value);
    if (!exact) return std::nullopt;
    if (exact->digits == "0") return RichText("0");
    const bool fixed =
        exact->exponent >= LowestFixedExponent && exact->exponent <= ExactlyShownDigits;
    return Signed(exact->negative,
                  fixed ? RichText(Fixed(exact->digits, exact->exponent, decimalMark))
                        : PowerOfTenForm(exact->digits, exact->exponent, decimalMark));
}

RichText TypesetNumber(const mpq_class& value, int digits, char decimalMark) {
    if (std::optional<RichText> exact = TypesetExact(value, decimalMark)) return *std::move(exact);
    return TypesetRounded(RoundRational(value, digits), decimalMark);
}

mpq_class UnitOfLastDigit(const RoundedDecimal& value) {
    return PowerOfTenRational(value.exponent - static_cast<long>(value.digits.size()));
}

mpq_class RationalOf(const RoundedDecimal& value) {
    const mpq_class magnitude = mpq_class(mpz_class(value.digits)) * UnitOfLastDigit(value);
    return value.negative ? mpq_class(-magnitude) : magnitude;
}
