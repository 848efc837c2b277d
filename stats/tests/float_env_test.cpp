// SPDX-License-Identifier: GPL-3.0-or-later

#include "stats/float_env.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>

namespace {

std::uint16_t ControlWord() {
    std::uint16_t word = 0;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

// 53-bit precision and rounding toward zero, as another runtime might have left them.
void LoadForeignControlWord() {
    const std::uint16_t word = 0x0E7F;
    asm volatile("fldcw %0" : : "m"(word) : "memory");
}

TEST(FloatEnvironment, RestoresExtendedPrecisionAndRoundingToNearest) {
    LoadForeignControlWord();
    std::feraiseexcept(FE_OVERFLOW);
    InitFloatEnvironment();
    EXPECT_EQ(ControlWord(), 0x037F);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);

    // Only a 64-bit significand keeps 1 + 2^-63; nearest rounding takes 2/3 up.
    volatile long double tiny = 0x1p-63L;
    volatile long double three = 3;
    EXPECT_NE(1 + tiny, 1);
    EXPECT_EQ(2 / three, 0xa.aaaaaaaaaaaaaabp-4L);
}

}  // namespace
