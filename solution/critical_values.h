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

// The polynomial factor of A at c² = 1 − r², exactly: for T of a sample correlation r,
// s = |r| and c² = 1 − r², so the p-value 1 − |r|·P(1 − r²) is a root of rationals.
mpq_class StudentPolynomial(const mpq_class& cosineSquared);

// The two-sided critical value t(1 − α/2; 48), and the normal quantile u(1 − α/2), for
// α = 0,05 (atOnePercent false) or 0,01, enclosed at `bits` of precision or better.
void EncloseStudentCritical(mpfi_ptr out, bool atOnePercent, mpfr_prec_t bits);
void EncloseNormalCritical(mpfi_ptr out, bool atOnePercent, mpfr_prec_t bits);
// The normal quantile u(1 − α/2) for any two-sided 10⁻¹⁶ < α < 1, enclosed at `bits` of
// precision or better; unlike the two above, worked out anew at each call.
void EncloseNormalQuantile(mpfi_ptr out, const mpq_class& alpha, mpfr_prec_t bits);

// u(1 − α/2) correctly rounded to `digits`, as the interval for ρ uses it.
RoundedDecimal RoundedNormalCritical(bool atOnePercent, int digits);
