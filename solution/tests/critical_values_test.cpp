// SPDX-License-Identifier: GPL-3.0-or-later
#include "solution/critical_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solution/interval.h"
#include "solution/refinement.h"
#include "solution/tests/oracle.h"

namespace {

mpq_class OneMinusPowerOfTen(unsigned long exponent) {
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, exponent);
    return 1 - mpq_class(mpz_class(1), power);
}

// The enclosure of p from |r| rational, at `bits`.
Interval PEnclosure(const mpq_class& magnitude, mpfr_prec_t bits, int freedom = 48) {
    Interval oneMinusSquare(bits + 32), root(bits + 32), p(bits);
    mpfi_set_q(oneMinusSquare.get(), mpq_class(1 - magnitude * magnitude).get_mpq_t());
    mpfi_set_q(root.get(), magnitude.get_mpq_t());
    EncloseStudentP(p.get(), oneMinusSquare.get(), root.get(), freedom);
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
    const mpq_class exact = StudentPOfRational(c.magnitude, 48);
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
    const mpq_class exact = StudentPOfRational(magnitude, 48);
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
    EXPECT_EQ(StudentPMayBeDecimal(GetParam().magnitude, 48), GetParam().mayBeDecimal);
}

INSTANTIATE_TEST_SUITE_P(Values, PAsDecimal,
                         testing::Values(DecimalCase{mpq_class(0), true},
                                         DecimalCase{mpq_class(1, 2), true},
                                         DecimalCase{mpq_class(7, 2 * 3 * 5 * 13 * 29 * 31), true},
                                         DecimalCase{mpq_class(1, 37 * 41 * 43), true},
                                         DecimalCase{mpq_class(3, 7), false},
                                         DecimalCase{mpq_class(2, 47), false},
                                         DecimalCase{mpq_class(1, 2 * 3 * 11), false}));

// Other even k: the exact p of a rational |r| is Boost's, and inside its enclosure.
struct RationalRCase {
    int freedom;
    mpq_class magnitude;
};

class StudentPOfRationalROfAnyEvenK : public testing::TestWithParam<RationalRCase> {};

TEST_P(StudentPOfRationalROfAnyEvenK, IsBoostsPAndInsideItsEnclosure) {
    const RationalRCase& c = GetParam();
    const mpq_class exact = StudentPOfRational(c.magnitude, c.freedom);
    EXPECT_EQ(RoundRational(exact, 30),
              RoundRational(OracleStudentPOfCorrelation(c.freedom, c.magnitude), 30));
    const Interval p = PEnclosure(c.magnitude, 128, c.freedom);
    EXPECT_LE(LeftEnd(p.get()), exact);
    EXPECT_GE(RightEnd(p.get()), exact);
}

INSTANTIATE_TEST_SUITE_P(Values, StudentPOfRationalROfAnyEvenK,
                         testing::Values(RationalRCase{2, mpq_class(1, 5)},
                                         RationalRCase{4, mpq_class(2, 3)},
                                         RationalRCase{10, mpq_class(1, 7)},
                                         RationalRCase{100, mpq_class(3, 5)},
                                         RationalRCase{1000, mpq_class(1, 2)},
                                         RationalRCase{1000, mpq_class(999, 1000)}));

TEST(StudentPOfRationalR, IsOneAtRZeroForOddAndEvenK) {
    for (const int freedom : {1, 2, 3, 99997, 99998}) {
        EXPECT_EQ(StudentPOfRational(mpq_class(0), freedom), 1) << freedom;
    }
}

// p of T for k from 1 to 99 998 and T from 10⁻³ to 10⁶, p from near 1 to 10⁻²⁰⁰⁰⁰ and below,
// correctly rounded to 30 digits from its enclosures against Boost.Math's.
struct TCase {
    int freedom;
    mpq_class t;
};

class StudentPOfAnyK : public testing::TestWithParam<TCase> {};

TEST_P(StudentPOfAnyK, RoundsAsBoostsP) {
    const TCase& c = GetParam();
    const mpq_class d = c.freedom + c.t * c.t;
    const RoundedDecimal rounded = RoundIrrational(30, [&](mpfi_ptr out, mpfr_prec_t bits) {
        Interval oneMinusSquare(bits + 32), magnitude(bits + 32);
        mpfi_set_q(oneMinusSquare.get(), mpq_class(c.freedom / d).get_mpq_t());
        mpfi_set_q(magnitude.get(), mpq_class(c.t * c.t / d).get_mpq_t());
        mpfi_sqrt(magnitude.get(), magnitude.get());
        EncloseStudentP(out, oneMinusSquare.get(), magnitude.get(), c.freedom);
    });
    EXPECT_EQ(rounded, RoundRational(OracleStudentP(c.freedom, c.t), 30));
}

INSTANTIATE_TEST_SUITE_P(Values, StudentPOfAnyK,
                         testing::Values(TCase{1, mpq_class(1, 2)}, TCase{1, mpq_class(1000000)},
                                         TCase{2, mpq_class(3)}, TCase{3, mpq_class(7, 3)},
                                         TCase{5, mpq_class(100)}, TCase{47, mpq_class(2)},
                                         TCase{48, mpq_class(11)}, TCase{49, mpq_class(40)},
                                         TCase{199, mpq_class(1, 1000)}, TCase{200, mpq_class(25)},
                                         TCase{1000, mpq_class(2)}, TCase{10000, mpq_class(30)},
                                         TCase{99997, mpq_class(3)}, TCase{99998, mpq_class(1, 10)},
                                         TCase{99998, mpq_class(2)}, TCase{99998, mpq_class(60)},
                                         TCase{99998, mpq_class(400)}));

struct DecimalOfKCase {
    int freedom;
    mpq_class magnitude;
    bool mayBeDecimal;
};

class PAsDecimalOfAnyK : public testing::TestWithParam<DecimalOfKCase> {};

// For even k, 2, 5 and the primes of C(k − 2, k/2 − 1): p = 1 − |r| for k = 2, 4/5 at r = 1/5;
// C(4, 2) = 6; the primes from k/2 to k − 2 divide C(99996, 49998), 100003 does not. For odd k
// only r = 0, where p = 1.
TEST_P(PAsDecimalOfAnyK, OnlyForDenominatorsOfTheseOrOddKAtZero) {
    EXPECT_EQ(StudentPMayBeDecimal(GetParam().magnitude, GetParam().freedom),
              GetParam().mayBeDecimal);
}

INSTANTIATE_TEST_SUITE_P(Values, PAsDecimalOfAnyK,
                         testing::Values(DecimalOfKCase{2, mpq_class(1, 5), true},
                                         DecimalOfKCase{2, mpq_class(1, 3), false},
                                         DecimalOfKCase{6, mpq_class(5, 12), true},
                                         DecimalOfKCase{6, mpq_class(1, 7), false},
                                         DecimalOfKCase{99998, mpq_class(1, 99991), true},
                                         DecimalOfKCase{99998, mpq_class(1, 100003), false},
                                         DecimalOfKCase{1, mpq_class(0), true},
                                         DecimalOfKCase{1, mpq_class(1, 2), false},
                                         DecimalOfKCase{3, mpq_class(3, 5), false},
                                         DecimalOfKCase{99997, mpq_class(1, 2), false}));

// t(1 − α/2; k) correctly rounded at the digits shown, against Boost.Math's, for every k of a
// range at α = 5 % and 1 %.
struct FreedomRange {
    int first;
    int last;
};

class StudentCritical : public testing::TestWithParam<FreedomRange> {};

TEST_P(StudentCritical, RoundsAsBoostsQuantileAtEveryShownDigits) {
    for (int freedom = GetParam().first; freedom <= GetParam().last; ++freedom) {
        for (const bool atOnePercent : {false, true}) {
            for (const int digits : {2, 4, 10, 15}) {
                const RoundedDecimal rounded =
                    RoundIrrational(digits, [&](mpfi_ptr out, mpfr_prec_t bits) {
                        EncloseStudentCritical(out, freedom, atOnePercent, bits);
                    });
                EXPECT_EQ(rounded.digits, OracleStudentQuantile(freedom, atOnePercent, digits))
                    << "k = " << freedom << (atOnePercent ? ", 1 %" : ", 5 %") << ", " << digits
                    << " digits";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Values, StudentCritical,
                         testing::Values(FreedomRange{1, 200}, FreedomRange{1000, 1000},
                                         FreedomRange{10000, 10000}, FreedomRange{99998, 99998}));

}  // namespace
