// SPDX-License-Identifier: GPL-3.0-or-later
#include "solution/decimal.h"

#include <gtest/gtest.h>

namespace {

struct ShownCase {
    const char* value;  // a rational as GMP reads it
    int digits;
    const char* shown;
    const char* scientific;
};

class RoundingCase : public testing::TestWithParam<ShownCase> {};

TEST_P(RoundingCase, RoundsHalvesAwayFromZeroAndShowsTheWindowStyle) {
    const ShownCase& c = GetParam();
    const RoundedDecimal rounded = RoundRational(mpq_class(c.value), c.digits);
    EXPECT_EQ(ShowNumber(rounded, ','), c.shown);
    EXPECT_EQ(ScientificText(rounded, c.digits), c.scientific);
}

INSTANTIATE_TEST_SUITE_P(Values, RoundingCase,
                         testing::Values(ShownCase{"51/2", 4, "25,5", "2.550e+01"},
                                         ShownCase{"0", 4, "0", "0.000e+00"},
                                         ShownCase{"-12345/1", 4, "-1,235E4", "-1.235e+04"},
                                         ShownCase{"19999/2", 4, "1E4", "1.000e+04"},
                                         ShownCase{"99999/10", 5, "9999,9", "9.9999e+03"},
                                         ShownCase{"1/3", 10, "0,3333333333", "3.333333333e-01"},
                                         ShownCase{"-2/3", 2, "-0,67", "-6.7e-01"},
                                         ShownCase{"1/10000", 4, "0,0001", "1.000e-04"},
                                         ShownCase{"9999/100000000", 4, "9,999E-5", "9.999e-05"},
                                         ShownCase{"99995/1000000000", 4, "0,0001", "1.000e-04"},
                                         ShownCase{"1200", 4, "1200", "1.200e+03"},
                                         ShownCase{"1/8", 2, "0,13", "1.3e-01"},
                                         ShownCase{"-1/8", 2, "-0,13", "-1.3e-01"}));

TEST(RoundRational, ReachesFarExponentsExactly) {
    mpz_class big;
    mpz_ui_pow_ui(big.get_mpz_t(), 10, 4999);
    const RoundedDecimal tiny = RoundRational(mpq_class(mpz_class(25), big), 2);
    EXPECT_EQ(ShowNumber(tiny, ','), "2,5E-4998");
    const RoundedDecimal huge = RoundRational(mpq_class(big * 7), 3);
    EXPECT_EQ(ShowNumber(huge, '.'), "7E4999");
}

// Fractions too large to be rounded exactly at every step: an enclosure decides, unless the
// value lies on or next to a rounding boundary, where the exact rounding does.
struct LargeCase {
    const char* name;
    mpq_class value;
    int digits;
    const char* shown;
};

void PrintTo(const LargeCase& c, std::ostream* out) {
    *out << c.name;
}

mpz_class TenTo(unsigned long exponent) {
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, exponent);
    return power;
}

mpq_class Over(const mpz_class& numerator, const mpz_class& denominator) {
    mpq_class value(numerator, denominator);
    value.canonicalize();
    return value;
}

class LargeRounding : public testing::TestWithParam<LargeCase> {};

TEST_P(LargeRounding, IsExact) {
    const LargeCase& c = GetParam();
    EXPECT_EQ(ShowNumber(RoundRational(c.value, c.digits), ','), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Values, LargeRounding,
    testing::Values(
        LargeCase{"HalfAwayFromZero", mpq_class(12345 * TenTo(3000)), 4, "1,235E3004"},
        LargeCase{"NegativeHalfAwayFromZero", mpq_class(-12345 * TenTo(3000)), 4, "-1,235E3004"},
        LargeCase{"JustBelowTheHalf", mpq_class(12345 * TenTo(3000) - 1), 4, "1,234E3004"},
        LargeCase{"HalfOfATinyValue", Over(12345, TenTo(3004)), 4, "1,235E-3000"},
        LargeCase{"JustAboveTheHalfOfATinyValue", Over(12345 * TenTo(2000) + 1, TenTo(5004)), 4,
                  "1,235E-3000"},
        LargeCase{"JustBelowTheHalfOfATinyValue", Over(12345 * TenTo(2000) - 1, TenTo(5004)), 4,
                  "1,234E-3000"},
        LargeCase{"CarryIntoTheNextPower", Over(TenTo(2000) - 1, TenTo(2000)), 4, "1"},
        LargeCase{"ThirdOfAPowerOfTen", Over(TenTo(4000), mpz_class(3)), 10, "3,333333333E3999"},
        LargeCase{"SevenNinthsOfATinyValue", Over(mpz_class(7), 9 * TenTo(4000)), 3, "7,78E-4001"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
