// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gmpxx.h>

#include <optional>
#include <vector>

// m·10^e, exactly: the form of every cell and of every sum, mean and sum of deviations of them.
// Sums and products of such numbers need no common divisor of numerator and denominator, the
// step that costs most in a fraction of thousands of digits (a cell may hold 4096 characters).
struct ExactDecimal {
    mpz_class mantissa;
    long exponent = 0;
};

ExactDecimal operator+(const ExactDecimal& a, const ExactDecimal& b);
ExactDecimal operator-(const ExactDecimal& a, const ExactDecimal& b);
ExactDecimal operator*(const ExactDecimal& a, const ExactDecimal& b);
ExactDecimal operator*(long factor, const ExactDecimal& a);

// value / count as a decimal when count (> 0) has no prime factor but 2 and 5: value / 50 =
// value · 2 / 100. nullopt for every other count, whose means are fractions.
std::optional<ExactDecimal> OverCount(const ExactDecimal& value, unsigned long count);

// value / divisor as a canonical fraction, without a greatest common divisor of large numbers.
mpq_class Fraction(const ExactDecimal& value, unsigned long divisor = 1);
// numerator / denominator as a canonical fraction: one greatest common divisor.
mpq_class Ratio(const ExactDecimal& numerator, const ExactDecimal& denominator);

// numerator·10^exponent / denominator as a canonical fraction, for coprime numerator and
// denominator > 0.
mpq_class CoprimeTimesPowerOfTen(mpz_class numerator, mpz_class denominator, long exponent);
// numerator / denominator (denominator > 0) as a canonical fraction, for numbers known to have
// no common prime factor but some of `primes`: their common powers of those are cancelled.
mpq_class CancelledFraction(mpz_class numerator, mpz_class denominator,
                            const std::vector<unsigned long>& primes);

mpz_class PowerOfTen(unsigned long exponent);
// value·10^shift in place; no power is made for the shifts that fit a machine word.
void ScaleByPowerOfTen(mpz_class& value, unsigned long shift);
// sum += value·10^shift, `scratch` holding the shifted value where it must.
void AddShifted(mpz_class& sum, const mpz_class& value, unsigned long shift, mpz_class& scratch);
// sum += a·b·10^shift, `scratch` holding the product when it must be shifted.
void AddShiftedProduct(mpz_class& sum, const mpz_class& a, const mpz_class& b, unsigned long shift,
                       mpz_class& scratch);
