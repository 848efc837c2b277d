// SPDX-License-Identifier: GPL-3.0-or-later
#include "quantiles.h"

#include <mpfr.h>

namespace {

// Bisection on Φ(u) = ½·(1 + erf(u/√2)) = p, which is increasing. MPFR rounds erf correctly,
// so at a working precision well above Enclosure::Bits the bracket holds u once it is widened by
// far more than the few units of the working precision that Φ's evaluation can be off.
Enclosure Quantile(const mpq_class& probability) {
    constexpr mpfr_prec_t WorkingBits = Enclosure::Bits + 64;
    mpfr_t low, high, middle, phi, margin;
    mpfr_inits2(WorkingBits, low, high, middle, phi, margin, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_ui(low, 0, MPFR_RNDN);
    mpfr_set_ui(high, 10, MPFR_RNDN);
    for (int step = 0; step < Enclosure::Bits + 16; ++step) {
        mpfr_add(middle, low, high, MPFR_RNDN);
        mpfr_div_2ui(middle, middle, 1, MPFR_RNDN);
        mpfr_sqrt_ui(phi, 2, MPFR_RNDN);
        mpfr_div(phi, middle, phi, MPFR_RNDN);
        mpfr_erf(phi, phi, MPFR_RNDN);
        mpfr_add_ui(phi, phi, 1, MPFR_RNDN);
        mpfr_div_2ui(phi, phi, 1, MPFR_RNDN);
        mpfr_set(mpfr_cmp_q(phi, probability.get_mpq_t()) < 0 ? low : high, middle, MPFR_RNDN);
    }
    mpfr_set_ui_2exp(margin, 1, -(WorkingBits - 40), MPFR_RNDU);
    mpfr_sub(low, low, margin, MPFR_RNDD);
    mpfr_add(high, high, margin, MPFR_RNDU);
    Enclosure result;
    mpfi_interv_fr(result.Get(), low, high);
    mpfr_clears(low, high, middle, phi, margin, static_cast<mpfr_ptr>(nullptr));
    return result;
}

}  // namespace

const Enclosure& NormalQuantile975() {
    static const Enclosure quantile = Quantile(mpq_class(39, 40));
    return quantile;
}
const Enclosure& NormalQuantile995() {
    static const Enclosure quantile = Quantile(mpq_class(199, 200));
    return quantile;
}
const Enclosure& NormalQuantile95() {
    static const Enclosure quantile = Quantile(mpq_class(19, 20));
    return quantile;
}
