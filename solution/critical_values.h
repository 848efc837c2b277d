// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gmpxx.h>
#include <mpfi.h>

#include "solution/decimal.h"

// Student's t with any `freedom` ≥ 1 degrees of freedom and the standard normal law, as proved
// enclosures.

// Encloses A(t) = P(|T| < t) = 2·F(t) − 1 for T ~ t(k), t ≥ 0, by the closed form of an integer
// k: with θ = arctg(t/√k), s = sin θ and c = cos θ, for even k
// A = s·(1 + c²/2 + 1·3·c⁴/(2·4) + … + 1·3···(k − 3)·c^(k−2)/(2·4···(k − 2))), for odd k
// A = (2/π)·(θ + s·c·(1 + 2·c²/3 + … + 2·4···(k − 3)·c^(k−3)/(3·5···(k − 2)))), A = 2θ/π for
// k = 1. Where that sum is long and t small against √k, as at the critical values of a large k,
// by the series of the incomplete beta function in s² instead. `out` keeps its precision.
void EncloseStudentA(mpfi_ptr out, mpfi_srcptr t, int freedom);

// The two-sided p = 1 − A(|T|) of the T of a sample correlation r: there s = |r| and
// c² = 1 − r². Encloses it from enclosures of x = 1 − r² in (0, 1] and of |r|, without the
// cancellation of the difference (a sample of long cells with r near 1 has p = 5,4·10^-195347).
// `out` keeps its precision.
void EncloseStudentP(mpfi_ptr out, mpfi_srcptr oneMinusSquare, mpfi_srcptr magnitude, int freedom);
// p exactly, for a rational |r| < 1 of which StudentPMayBeDecimal holds.
mpq_class StudentPOfRational(const mpq_class& magnitude, int freedom);
// Whether p of a rational |r| < 1 may be a decimal fraction, so a rounding boundary. Otherwise
// p lies off every boundary, and its enclosures decide its rounding as for an irrational value.
bool StudentPMayBeDecimal(const mpq_class& magnitude, int freedom);

// The two-sided critical value t(1 − α/2; k), and the normal quantile u(1 − α/2), for
// α = 0,05 (atOnePercent false) or 0,01, enclosed at `bits` of precision or better.
void EncloseStudentCritical(mpfi_ptr out, int freedom, bool atOnePercent, mpfr_prec_t bits);
void EncloseNormalCritical(mpfi_ptr out, bool atOnePercent, mpfr_prec_t bits);
// t(1 − α/2; k) as EncloseStudentCritical, but worked out anew at each call: what the first
// sample of each k costs.
void WorkOutStudentCritical(mpfi_ptr out, int freedom, bool atOnePercent, mpfr_prec_t bits);
// The normal quantile u(1 − α/2) for any two-sided 10⁻¹⁶ < α < 1, enclosed at `bits` of
// precision or better; unlike the two above, worked out anew at each call.
void EncloseNormalQuantile(mpfi_ptr out, const mpq_class& alpha, mpfr_prec_t bits);

// u(1 − α/2) correctly rounded to `digits`, as the interval for ρ uses it.
RoundedDecimal RoundedNormalCritical(bool atOnePercent, int digits);
