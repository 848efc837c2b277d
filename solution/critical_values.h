// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gmpxx.h>
#include <mpfi.h>

#include "solution/decimal.h"

// Student's t with 48 degrees of freedom (the sample's 50 − 2) and the standard normal law,
// as proved enclosures.

inline constexpr int DegreesOfFreedom = 48;

// Encloses A(t) = P(|T| < t) = 2·F(t) − 1 for T ~ t(48), by the closed form of an even number
// of degrees of freedom: with c² = 48/(48 + t²) and s = t/√(48 + t²),
// A = s·(1 + c²/2 + 1·3·c⁴/(2·4) + … + 1·3···45·c⁴⁶/(2·4···46)). `out` keeps its precision.
void EncloseStudentA(mpfi_ptr out, mpfi_srcptr t);

// The two-sided p = 1 − A(|T|) of the T of a sample correlation r: there s = |r| and
// c² = 1 − r², so p = 1 − |r|·P(1 − r²) with P the polynomial above. Encloses it from
// enclosures of x = 1 − r² in (0, 1] and of |r|, without the cancellation of the difference
// (a sample of long cells with r near 1 has p = 5,4·10^-195347). `out` keeps its precision.
void EncloseStudentP(mpfi_ptr out, mpfi_srcptr oneMinusSquare, mpfi_srcptr magnitude);
// p exactly, for a rational |r| < 1.
mpq_class StudentPOfRational(const mpq_class& magnitude);
// Whether p of a rational |r| < 1 may be a decimal fraction, so a rounding boundary: only when
// the denominator of |r| has no prime factor but 2 and those of C(46, 23). Otherwise p lies
// off every boundary, and its enclosures decide its rounding as for an irrational value.
bool StudentPMayBeDecimal(const mpq_class& magnitude);

// The two-sided critical value t(1 − α/2; 48), and the normal quantile u(1 − α/2), for
// α = 0,05 (atOnePercent false) or 0,01, enclosed at `bits` of precision or better.
void EncloseStudentCritical(mpfi_ptr out, bool atOnePercent, mpfr_prec_t bits);
void EncloseNormalCritical(mpfi_ptr out, bool atOnePercent, mpfr_prec_t bits);
// The normal quantile u(1 − α/2) for any two-sided 10⁻¹⁶ < α < 1, enclosed at `bits` of
// precision or better; unlike the two above, worked out anew at each call.
void EncloseNormalQuantile(mpfi_ptr out, const mpq_class& alpha, mpfr_prec_t bits);

// u(1 − α/2) correctly rounded to `digits`, as the interval for ρ uses it.
RoundedDecimal RoundedNormalCritical(bool atOnePercent, int digits);
