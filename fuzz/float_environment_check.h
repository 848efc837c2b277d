// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cfenv>
#include <cstdint>

#include "require.h"

// A conversion must leave the floating-point unit as it found it and raise no fault flag of its
// own: a left-over flag or a changed precision would surface in a later, unrelated computation.
class FloatEnvironmentCheck {
public:
    FloatEnvironmentCheck() : controlWord_(ControlWord()) { std::feclearexcept(FE_ALL_EXCEPT); }
    ~FloatEnvironmentCheck() {
        Require(ControlWord() == controlWord_, "the control word is restored");
        Require(!std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), "no fault flag");
    }
    FloatEnvironmentCheck(const FloatEnvironmentCheck&) = delete;
    FloatEnvironmentCheck& operator=(const FloatEnvironmentCheck&) = delete;

private:
    static std::uint16_t ControlWord() {
        std::uint16_t word;
        asm volatile("fnstcw %0" : "=m"(word));
        return word;
    }

    std::uint16_t controlWord_;
};
