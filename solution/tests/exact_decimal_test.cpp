// SPDX-License-Identifier: GPL-3.0-or-later
#include "solution/exact_decimal.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

mpz_class Power(unsigned long base, unsigned long exponent) {
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), base, exponent);
    return power;
}

// m·10^e / divisor by GMP's own canonical fractions.
mpq_class Expected(const mpz_class& mantissa, long exponent, unsigned long divisor) {
    mpq_class value(mantissa);
    const mpz_class scale = PowerOfTen(static_cast<unsigned long>(std::labs(exponent)));
    value = exponent >= 0 ? mpq_class(value * scale) : mpq_class(value / scale);
    return value / divisor;
}

struct FractionCase {
    const char* name;
    mpz_class mantissa;
    long exponent;
    unsigned long divisor;
};

void PrintTo(const FractionCase& c, std::ostream* out) {
    *out << c.name;
}

class DecimalFraction : public testing::TestWithParam<FractionCase> {};

TEST_P(DecimalFraction, IsGmpsCanonicalFraction) {
    const FractionCase& c = GetParam();
    EXPECT_EQ(Fraction({c.mantissa, c.exponent}, c.divisor),
              Expected(c.mantissa, c.exponent, c.divisor));
}

INSTANTIATE_TEST_SUITE_P(
    Values, DecimalFraction,
    testing::Values(FractionCase{"Zero", 0, -30, 49}, FractionCase{"Integer", 255, 3, 1},
                    FractionCase{"Half", 5, -1, 1}, FractionCase{"NegativeTenth", -1, -1, 1},
                    FractionCase{"EvenOverPowerOfTen", 64, -3, 1},
                    FractionCase{"PowerOfFiveOverPowerOfTen", Power(5, 700), -900, 1},
                    FractionCase{"PowerOfTwoBeyondThePower", Power(2, 90), -20, 1},
                    FractionCase{"SevensOverFortyNine", 7 * 13, 0, 49},
                    FractionCase{"FortyNineOverFortyNine", -49 * 11, -2, 49},
                    FractionCase{"OverFortyEight", 3 * 1024, -5, 48},
                    FractionCase{"FivesOverFifty", Power(5, 40), 2, 50},
                    FractionCase{"LargeTimesPowerOfTen", Power(3, 2000) + 1, 1500, 49}),
    [](const auto& info) { return info.param.name; });

struct CoprimeCase {
    const char* name;
    mpz_class numerator;
    mpz_class denominator;  // coprime to the numerator, positive
    long exponent;
};

void PrintTo(const CoprimeCase& c, std::ostream* out) {
    *out << c.name;
}

class CoprimeScaled : public testing::TestWithParam<CoprimeCase> {};

TEST_P(CoprimeScaled, IsGmpsCanonicalFraction) {
    const CoprimeCase& c = GetParam();
    mpq_class expected(c.numerator, c.denominator);
    expected.canonicalize();
    const mpz_class scale = PowerOfTen(static_cast<unsigned long>(std::labs(c.exponent)));
    expected = c.exponent >= 0 ? mpq_class(expected * scale) : mpq_class(expected / scale);
    EXPECT_EQ(CoprimeTimesPowerOfTen(c.numerator, c.denominator, c.exponent), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, CoprimeScaled,
    testing::Values(CoprimeCase{"Zero", 0, 7, 5}, CoprimeCase{"NoPowerOfTen", -3, 8, 0},
                    CoprimeCase{"DenominatorTakesPartOfThePower", 3, Power(2, 10) * 7, 4},
                    CoprimeCase{"DenominatorTakesAllOfThePower", 3, Power(10, 9) * 7, 4},
                    CoprimeCase{"NumeratorTakesPartOfThePower", -Power(5, 3) * 11, 9, -60},
                    CoprimeCase{"NumeratorTakesAllOfThePower", Power(2, 500) * 3, 7, -400},
                    CoprimeCase{"LargeCoprime", Power(3, 3000), Power(7, 2000) * 1000, 2500}),
    [](const auto& info) { return info.param.name; });

struct CancelledCase {
    const char* name;
    mpz_class numerator;
    mpz_class denominator;  // its prime factors among the primes
    std::vector<unsigned long> primes;
};

void PrintTo(const CancelledCase& c, std::ostream* out) {
    *out << c.name;
}

class SmallPrimes : public testing::TestWithParam<CancelledCase> {};

TEST_P(SmallPrimes, CancelTheCommonFactors) {
    const CancelledCase& c = GetParam();
    mpq_class expected(c.numerator, c.denominator);
    expected.canonicalize();
    EXPECT_EQ(CancelledFraction(c.numerator, c.denominator, c.primes), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, SmallPrimes,
    testing::Values(CancelledCase{"Coprime", 7, 24, {2, 3}},
                    CancelledCase{"SomeOfEach",
                                  -Power(2, 40) * Power(3, 2) * 11,
                                  Power(2, 30) * Power(3, 5) * Power(43, 2),
                                  {2, 3, 43}},
                    CancelledCase{"AllOfTheDenominator", Power(5, 900) * 17, Power(5, 800), {5}},
                    CancelledCase{"ManyDigits",
                                  Power(13, 3000) * Power(29, 100) + 0,
                                  Power(13, 2000) * Power(2, 77),
                                  {2, 13, 29}}),
    [](const auto& info) { return info.param.name; });

TEST(ExactDecimal, AddsAndMultipliesAtTheLowerExponent) {
    const ExactDecimal a{125, -2};  // 1,25
    const ExactDecimal b{-3, 4};    // −30000
    const ExactDecimal zero{0, -700};
    EXPECT_EQ(Fraction(a + b), mpq_class(-119995, 4));
    EXPECT_EQ(Fraction(a - b), mpq_class(120005, 4));
    EXPECT_EQ(Fraction(a * b), mpq_class(-37500));
    EXPECT_EQ(Fraction(7 * a), mpq_class(35, 4));
    EXPECT_EQ(Fraction(*OverCount(a, 50)), mpq_class(1, 40));
    EXPECT_EQ((a + zero).exponent, -2);
    EXPECT_EQ(Ratio(a, b), mpq_class(-1, 24000));
    EXPECT_THROW(Ratio(a, zero), std::invalid_argument);
}

struct CountCase {
    ExactDecimal value;
    unsigned long count;
    std::optional<mpq_class> quotient;  // nullopt: no decimal
};

class OverCountOf : public testing::TestWithParam<CountCase> {};

TEST_P(OverCountOf, IsADecimalOnlyForTheFactorsOfTen) {
    const std::optional<ExactDecimal> quotient = OverCount(GetParam().value, GetParam().count);
    ASSERT_EQ(quotient.has_value(), GetParam().quotient.has_value());
    if (quotient) {
        EXPECT_EQ(Fraction(*quotient), *GetParam().quotient);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Counts, OverCountOf,
    testing::Values(CountCase{{125, -2}, 50, mpq_class(1, 40)},
                    CountCase{{7, 3}, 1, mpq_class(7000)}, CountCase{{3, 0}, 4, mpq_class(3, 4)},
                    CountCase{{-1, -5}, 100'000, mpq_class(-1, 10'000'000'000)},
                    CountCase{{1, 0}, 1024, mpq_class(1, 1024)}, CountCase{{9, 0}, 3, std::nullopt},
                    CountCase{{7, 2}, 7, std::nullopt}, CountCase{{1, 0}, 99'999, std::nullopt}));

}  // namespace
