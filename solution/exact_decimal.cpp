// SPDX-License-Identifier: GPL-3.0-or-later
#include "exact_decimal.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

namespace {

// The powers of ten that fit an unsigned long, 10^0 … 10^19: most shifts between the cells of
// a column are of a few places.
constexpr std::array<unsigned long, 20> WordPowersOfTen = [] {
    std::array<unsigned long, 20> powers{};
    unsigned long power = 1;
    for (unsigned long& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

// The mantissa of `value` at the lower exponent `exponent`.
mpz_class MantissaAt(const ExactDecimal& value, long exponent) {
    mpz_class mantissa = value.mantissa;
    ScaleByPowerOfTen(mantissa, static_cast<unsigned long>(value.exponent - exponent));
    return mantissa;
}

bool Divisible(const mpz_class& value, const mpz_class& divisor) {
    return mpz_divisible_p(value.get_mpz_t(), divisor.get_mpz_t()) != 0;
}

// How often the prime p divides a non-zero value.
unsigned long Multiplicity(const mpz_class& value, unsigned long p) {
    if (p == 2) return mpz_scan1(value.get_mpz_t(), 0);
    mpz_class rest;
    return mpz_remove(rest.get_mpz_t(), value.get_mpz_t(), mpz_class(p).get_mpz_t());
}

mpz_class Power(unsigned long p, unsigned long exponent) {
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), p, exponent);
    return power;
}

// Divides both by the highest power of p that divides both; numerator non-zero. A prime's
// multiplicity in a number of thousands of digits costs divisions of that size, so the cheap
// answers come first: p divides neither, or the other one holds all of the numerator's p.
void CancelPowerOf(unsigned long p, mpz_class& numerator, mpz_class& denominator) {
    if (!mpz_divisible_ui_p(denominator.get_mpz_t(), p) ||
        !mpz_divisible_ui_p(numerator.get_mpz_t(), p))
        return;
    const unsigned long inNumerator = Multiplicity(numerator, p);
    const unsigned long common =
        Divisible(denominator, Power(p, inNumerator)) ? inNumerator : Multiplicity(denominator, p);
    const mpz_class power = Power(p, common);
    mpz_divexact(numerator.get_mpz_t(), numerator.get_mpz_t(), power.get_mpz_t());
    mpz_divexact(denominator.get_mpz_t(), denominator.get_mpz_t(), power.get_mpz_t());
}

mpq_class Canonical(mpz_class numerator, mpz_class denominator) {
    mpq_class fraction;
    mpz_swap(fraction.get_num_mpz_t(), numerator.get_mpz_t());
    mpz_swap(fraction.get_den_mpz_t(), denominator.get_mpz_t());
    return fraction;
}

// The power of p that divides `value` as far as its `most`-th power: one division when p
// divides it that often.
unsigned long MultiplicityUpTo(const mpz_class& value, unsigned long p, unsigned long most) {
    if (most == 0 || !mpz_divisible_ui_p(value.get_mpz_t(), p)) return 0;
    if (Divisible(value, Power(p, most))) return most;
    return Multiplicity(value, p);
}

}  // namespace

mpz_class PowerOfTen(unsigned long exponent) {
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, exponent);
    return power;
}

void ScaleByPowerOfTen(mpz_class& value, unsigned long shift) {
    if (shift == 0) return;
    if (shift < WordPowersOfTen.size()) {
        mpz_mul_ui(value.get_mpz_t(), value.get_mpz_t(), WordPowersOfTen[shift]);
    } else {
        value *= PowerOfTen(shift);
    }
}

void AddShifted(mpz_class& sum, const mpz_class& value, unsigned long shift, mpz_class& scratch) {
    if (shift < WordPowersOfTen.size()) {
        mpz_addmul_ui(sum.get_mpz_t(), value.get_mpz_t(), WordPowersOfTen[shift]);
        return;
    }
    scratch = value;
    ScaleByPowerOfTen(scratch, shift);
    sum += scratch;
}

void AddShiftedProduct(mpz_class& sum, const mpz_class& a, const mpz_class& b, unsigned long shift,
                       mpz_class& scratch) {
    if (shift == 0) {
        mpz_addmul(sum.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
        return;
    }
    mpz_mul(scratch.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
    ScaleByPowerOfTen(scratch, shift);
    sum += scratch;
}

ExactDecimal operator+(const ExactDecimal& a, const ExactDecimal& b) {
    if (a.mantissa == 0) return b;
    if (b.mantissa == 0) return a;
    const long exponent = std::min(a.exponent, b.exponent);
    return {MantissaAt(a, exponent) + MantissaAt(b, exponent), exponent};
}

ExactDecimal operator-(const ExactDecimal& a, const ExactDecimal& b) {
    return a + ExactDecimal{-b.mantissa, b.exponent};
}

ExactDecimal operator*(const ExactDecimal& a, const ExactDecimal& b) {
    return {a.mantissa * b.mantissa, a.exponent + b.exponent};
}

ExactDecimal operator*(long factor, const ExactDecimal& a) {
    return {factor * a.mantissa, a.exponent};
}

// count = 2^a·5^b divides 10^max(a, b), so value / count = value·(10^max(a, b) / count)·10^−max.
std::optional<ExactDecimal> OverCount(const ExactDecimal& value, unsigned long count) {
    if (count == 0) throw std::invalid_argument("division by zero");
    unsigned long rest = count;
    long twos = 0, fives = 0;
    for (; rest % 2 == 0; rest /= 2) ++twos;
    for (; rest % 5 == 0; rest /= 5) ++fives;
    if (rest != 1) return std::nullopt;
    const long places = std::max(twos, fives);
    const mpz_class factor = PowerOfTen(static_cast<unsigned long>(places)) / count;
    return ExactDecimal{value.mantissa * factor, value.exponent - places};
}

mpq_class Fraction(const ExactDecimal& value, unsigned long divisor) {
    if (divisor == 0) throw std::invalid_argument("division by zero");
    const unsigned long common = mpz_gcd_ui(nullptr, value.mantissa.get_mpz_t(), divisor);
    mpz_class numerator;
    mpz_divexact_ui(numerator.get_mpz_t(), value.mantissa.get_mpz_t(), common);
    return CoprimeTimesPowerOfTen(numerator, divisor / common, value.exponent);
}

mpq_class Ratio(const ExactDecimal& numerator, const ExactDecimal& denominator) {
    if (denominator.mantissa == 0) throw std::invalid_argument("division by zero");
    mpq_class ratio;
    ratio.get_num() = numerator.mantissa;
    ratio.get_den() = denominator.mantissa;
    const long exponent = numerator.exponent - denominator.exponent;
    (exponent >= 0 ? ratio.get_num() : ratio.get_den()) *=
        PowerOfTen(static_cast<unsigned long>(exponent < 0 ? -exponent : exponent));
    ratio.canonicalize();
    return ratio;
}

// With numerator and denominator coprime, a prime common to both sides is one of 10^|exponent|
// and of the other side: 2 or 5, at most as often as the power holds it.
mpq_class CoprimeTimesPowerOfTen(mpz_class numerator, mpz_class denominator, long exponent) {
    if (denominator <= 0) throw std::invalid_argument("denominator not positive");
    if (numerator == 0) return 0;
    const unsigned long magnitude = static_cast<unsigned long>(exponent < 0 ? -exponent : exponent);
    mpz_class& other = exponent >= 0 ? denominator : numerator;
    mpz_class& scaled = exponent >= 0 ? numerator : denominator;
    for (const unsigned long p : {2UL, 5UL}) {
        const unsigned long common = MultiplicityUpTo(other, p, magnitude);
        const mpz_class power = Power(p, common);
        mpz_divexact(other.get_mpz_t(), other.get_mpz_t(), power.get_mpz_t());
        scaled *= Power(p, magnitude - common);
    }
    return Canonical(numerator, denominator);
}

mpq_class CancelledFraction(mpz_class numerator, mpz_class denominator,
                            const std::vector<unsigned long>& primes) {
    if (denominator <= 0) throw std::invalid_argument("denominator not positive");
    if (numerator == 0) return 0;
    for (const unsigned long p : primes) CancelPowerOf(p, numerator, denominator);
    return Canonical(numerator, denominator);
}
