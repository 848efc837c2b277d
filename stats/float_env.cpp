// SPDX-License-Identifier: GPL-3.0-or-later

#include "float_env.h"

#include <cfenv>
#include <cstdint>

namespace {

// Precision control 11 (64-bit significand), rounding control 00 (nearest, ties to even),
// all six exception masks set.
constexpr std::uint16_t ExtendedNearestMasked = 0x037F;

}  // namespace

void InitFloatEnvironment() {
    // fninit empties the register stack and drops pending faults of a failed computation.
    asm volatile("fninit\n\tfldcw %0" : : "m"(ExtendedNearestMasked) : "memory");
    std::feclearexcept(FE_ALL_EXCEPT);
}
