// SPDX-License-Identifier: GPL-3.0-or-later
#include "solution/refinement.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

struct RefinementCase {
    mpfr_prec_t startBits;
    std::optional<mpfr_prec_t> decidedAt;  // never when empty
    std::vector<mpfr_prec_t> tried;        // the precisions of the attempts, in their order
};

class Refinement : public testing::TestWithParam<RefinementCase> {};

// The attempt decides at `decidedAt` bits and answers with the precision it was given.
TEST_P(Refinement, DoublesThePrecisionUntilDecidedOrThrowsAtTheBound) {
    const RefinementCase& c = GetParam();
    std::vector<mpfr_prec_t> tried;
    const auto attempt = [&](mpfr_prec_t bits) -> std::optional<mpfr_prec_t> {
        tried.push_back(bits);
        if (c.decidedAt && bits >= *c.decidedAt) return bits;
        return std::nullopt;
    };
    if (c.decidedAt) {
        EXPECT_EQ(RefineUntilDecided(c.startBits, attempt), *c.decidedAt);
    } else {
        EXPECT_THROW(RefineUntilDecided(c.startBits, attempt), RefinementUndecided);
    }
    EXPECT_EQ(tried, c.tried);
}

INSTANTIATE_TEST_SUITE_P(
    Precisions, Refinement,
    testing::Values(RefinementCase{64, 64, {64}}, RefinementCase{64, 512, {64, 128, 256, 512}},
                    RefinementCase{37, 296, {37, 74, 148, 296}},
                    RefinementCase{MostBits, MostBits, {MostBits}},
                    RefinementCase{64,
                                   std::nullopt,
                                   {64, 128, 256, 512, 1024, 2048, 4096, 8192, 16384, 32768, 65536,
                                    131072, 262144, 524288, MostBits}},
                    RefinementCase{40,
                                   std::nullopt,
                                   {40, 80, 160, 320, 640, 1280, 2560, 5120, 10240, 20480, 40960,
                                    81920, 163840, 327680, 655360}},
                    RefinementCase{MostBits + 1, std::nullopt, {}}));

struct RoundingCase {
    mpq_class value;
    int digits;
    std::optional<RoundedDecimal> rounded;  // undecided when empty
};

class Rounding : public testing::TestWithParam<RoundingCase> {};

// The enclosure at `bits` is the value widened by a unit of the last place on either side, as
// a proved enclosure of it may be: it never decides a value on a rounding boundary.
TEST_P(Rounding, RoundsTheEndsAlikeOrThrowsOnABoundary) {
    const RoundingCase& c = GetParam();
    const auto enclose = [&](mpfi_ptr out, mpfr_prec_t bits) {
        ASSERT_EQ(mpfi_get_prec(out), bits);
        mpfi_set_q(out, c.value.get_mpq_t());
        mpfr_nextbelow(&out->left);
        mpfr_nextabove(&out->right);
    };
    if (c.rounded) {
        EXPECT_EQ(RoundIrrational(c.digits, enclose), *c.rounded);
    } else {
        EXPECT_THROW(RoundIrrational(c.digits, enclose), RefinementUndecided);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Enclosures, Rounding,
    testing::Values(RoundingCase{mpq_class(1, 3), 3, RoundedDecimal{false, "333", 0}},
                    RoundingCase{mpq_class(2, 3), 4, RoundedDecimal{false, "6667", 0}},
                    RoundingCase{mpq_class(-22, 7), 5, RoundedDecimal{true, "31429", 1}},
                    RoundingCase{mpq_class(3, 20), 1, std::nullopt},
                    RoundingCase{mpq_class(-1, 8), 2, std::nullopt}));

}  // namespace
