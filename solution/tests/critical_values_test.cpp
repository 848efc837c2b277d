// SPDX-License-Identifier: GPL-3.0-or-later
#include "solution/critical_values.h"

#include <gtest/gtest.h>

#include "solution/interval.h"
#include "solution/tests/oracle.h"

namespace {

mpq_class OneMinusPowerOfTen(unsigned long exponent) {
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, exponent);
    return 1 - mpq_class(mpz_class(1), power);
}

// The enclosure of p from |r| rational, at `bits`.
Interval PEnclosure(const mpq_class& magnitude, mpfr_prec_t bits) {
    Interval oneMinusSquare(bits + 32), root(bits + 32), p(bits);
    mpfi_set_q(oneMinusSquare.get(), mpq_class(1 - magnitude * magnitude).get_mpq_t());
    mpfi_set_q(root.get(), magnitude.get_mpq_t());
    EncloseStudentP(p.get(), oneMinusSquare.get(), root.get());
    return p;
}

// |r| = k/√(48 + k²) gives T = k: r = 1/7, 1/2 and 11/13 are rational with T = 1, 4 and 11, so
// the exact p of the closed form meets Boost.Math's p of T.
struct RationalTCase {
    mpq_class magnitude;
    long t;
};

class StudentPOfRationalR : public testing::TestWithParam<RationalTCase> {};

TEST_P(StudentPOfRationalR, IsBoostsPAndInsideItsEnclosure) {
    const RationalTCase& c = GetParam();
    const mpq_class exact = StudentPOfRational(c.magnitude);
    const RoundedDecimal reference = RoundRational(OracleStudentP(c.t), 30);
    EXPECT_EQ(RoundRational(exact, 30), reference);
    const Interval p = PEnclosure(c.magnitude, 128);
    EXPECT_LE(LeftEnd(p.get()), exact);
    EXPECT_GE(RightEnd(p.get()), exact);
}

INSTANTIATE_TEST_SUITE_P(Values, StudentPOfRationalR,
                         testing::Values(RationalTCase{mpq_class(1, 7), 1},
                                         RationalTCase{mpq_class(1, 2), 4},
                                         RationalTCase{mpq_class(11, 13), 11}));

// The enclosure keeps its relative width however small p gets: r near 1 leaves p far below
// 10^-1000, where 1 − |r|·P(1 − r²) would lose every digit.
class StudentPNearOne : public testing::TestWithParam<mpq_class> {};

TEST_P(StudentPNearOne, StaysWithinAFewUnitsOfItsLastPlace) {
    const mpq_class& magnitude = GetParam();
    const mpq_class exact = StudentPOfRational(magnitude);
    const Interval p = PEnclosure(magnitude, 64);
    EXPECT_LE(LeftEnd(p.get()), exact);
    EXPECT_GE(RightEnd(p.get()), exact);
    mpq_class relativeWidth = (RightEnd(p.get()) - LeftEnd(p.get())) / exact;
    EXPECT_LT(relativeWidth, mpq_class(1, mpz_class(1) << 56));
}

INSTANTIATE_TEST_SUITE_P(Values, StudentPNearOne,
                         testing::Values(mpq_class(0), mpq_class(1, 1000), mpq_class(3, 5),
                                         OneMinusPowerOfTen(60), OneMinusPowerOfTen(300)));

struct DecimalCase {
    mpq_class magnitude;
    bool mayBeDecimal;
};

class PAsDecimal : public testing::TestWithParam<DecimalCase> {};

TEST_P(PAsDecimal, OnlyForDenominatorsOfThePrimesOfTwiceC4623) {
    EXPECT_EQ(StudentPMayBeDecimal(GetParam().magnitude), GetParam().mayBeDecimal);
}

INSTANTIATE_TEST_SUITE_P(Values, PAsDecimal,
                         testing::Values(DecimalCase{mpq_class(0), true},
                                         DecimalCase{mpq_class(1, 2), true},
                                         DecimalCase{mpq_class(7, 2 * 3 * 5 * 13 * 29 * 31), true},
                                         DecimalCase{mpq_class(1, 37 * 41 * 43), true},
                                         DecimalCase{mpq_class(3, 7), false},
                                         DecimalCase{mpq_class(2, 47), false},
                                         DecimalCase{mpq_class(1, 2 * 3 * 11), false}));

}  // namespace
