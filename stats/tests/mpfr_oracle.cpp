// SPDX-License-Identifier: GPL-3.0-or-later

#include "mpfr_oracle.h"

#include <algorithm>

namespace {

// MPFR writes x = 0.1b... x 2^exp: the largest finite extended value has exp 16384, the
// smallest subnormal 2^-16445 has exp -16444.
constexpr mpfr_exp_t ExtendedEmin = -16444;
constexpr mpfr_exp_t ExtendedEmax = 16384;
constexpr mpfr_prec_t ExtendedPrecision = 64;

}  // namespace

ExtendedOracle::ExtendedOracle() : savedEmin_(mpfr_get_emin()), savedEmax_(mpfr_get_emax()) {
    mpfr_set_emin(ExtendedEmin);
    mpfr_set_emax(ExtendedEmax);
    mpfr_init2(number_, ExtendedPrecision);
}

ExtendedOracle::~ExtendedOracle() {
    mpfr_clear(number_);
    mpfr_set_emin(savedEmin_);
    mpfr_set_emax(savedEmax_);
}

std::optional<long double> ExtendedOracle::Nearest(const std::string& digits, long long scale) {
    // No decimal point in the text: MPFR would take it from the process locale.
    const std::string text = digits + "e" + std::to_string(scale);
    // mpfr_strtofr, unlike mpfr_set_str, returns the ternary value that the subnormal
    // rounding needs to avoid rounding twice.
    int ternary = mpfr_strtofr(number_, text.c_str(), nullptr, 10, MPFR_RNDN);
    ternary = mpfr_check_range(number_, ternary, MPFR_RNDN);
    mpfr_subnormalize(number_, ternary, MPFR_RNDN);
    if (mpfr_inf_p(number_)) return std::nullopt;
    return mpfr_get_ld(number_, MPFR_RNDN);
}

SignificantDigits ExtendedOracle::EighteenDigits(long double value) {
    mpfr_set_ld(number_, value, MPFR_RNDN);
    mpfr_abs(number_, number_, MPFR_RNDN);
    mpfr_exp_t exponent = 0;
    char* text = mpfr_get_str(nullptr, &exponent, 10, 18, number_, MPFR_RNDN);
    SignificantDigits result;
    std::copy_n(text, 18, result.digits.begin());
    result.exponent = static_cast<int>(exponent);
    mpfr_free_str(text);
    return result;
}
