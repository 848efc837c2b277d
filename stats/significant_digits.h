// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>

#include "extended.h"

// A positive finite magnitude rounded to 18 significant decimal digits, to nearest with ties
// to even: magnitude ~ 0.D1 D2 ... D18 x 10^exponent with D1 != '0'.
struct SignificantDigits {
    std::array<char, 18> digits;
    int exponent;
};

SignificantDigits EighteenDigits(long double magnitude);
