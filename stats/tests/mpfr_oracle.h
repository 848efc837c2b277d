// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <mpfr.h>

#include <optional>
#include <string>

#include "stats/significant_digits.h"

// MPFR emulating the extended format: 64-bit significand, its exponent range and its
// subnormals. The exponent range is MPFR's global state, so it is restored on destruction.
class ExtendedOracle {
public:
    ExtendedOracle();
    ~ExtendedOracle();
    ExtendedOracle(const ExtendedOracle&) = delete;
    ExtendedOracle& operator=(const ExtendedOracle&) = delete;

    // The extended number nearest to digits x 10^scale, ties to even; none on overflow.
    std::optional<long double> Nearest(const std::string& digits, long long scale);

    // |value| rounded to nearest at 18 significant digits, ties to even.
    SignificantDigits EighteenDigits(long double value);

private:
    mpfr_t number_;
    mpfr_exp_t savedEmin_;
    mpfr_exp_t savedEmax_;
};
