// SPDX-License-Identifier: GPL-3.0-or-later
#include "solution/interval.h"

#include <gtest/gtest.h>

namespace {

struct CopyCase {
    mpfr_prec_t originalBits;
    mpfr_prec_t targetBits;  // of the interval assigned to
};

class IntervalCopy : public testing::TestWithParam<CopyCase> {};

// [1/3, 2/3] rounded outwards at the original's precision.
Interval Original(mpfr_prec_t bits) {
    Interval original(bits);
    mpfi_interv_q(original.get(), mpq_class(1, 3).get_mpq_t(), mpq_class(2, 3).get_mpq_t());
    return original;
}

void ExpectSame(const Interval& copy, const Interval& original) {
    EXPECT_EQ(mpfi_get_prec(copy.get()), mpfi_get_prec(original.get()));
    EXPECT_EQ(LeftEnd(copy.get()), LeftEnd(original.get()));
    EXPECT_EQ(RightEnd(copy.get()), RightEnd(original.get()));
}

TEST_P(IntervalCopy, KeepsThePrecisionAndTheEnds) {
    const Interval original = Original(GetParam().originalBits);
    const Interval constructed(original);
    ExpectSame(constructed, original);
    Interval assigned(GetParam().targetBits);
    assigned = original;
    ExpectSame(assigned, original);
    Interval& self = assigned;
    assigned = self;
    ExpectSame(assigned, original);
}

INSTANTIATE_TEST_SUITE_P(Precisions, IntervalCopy,
                         testing::Values(CopyCase{128, 128}, CopyCase{53, 4096},
                                         CopyCase{4096, 53}));

}  // namespace
