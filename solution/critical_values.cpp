// SPDX-License-Identifier: GPL-3.0-or-later
#include "critical_values.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <numbers>
#include <stdexcept>
#include <utility>
#include <vector>

#include "solution/exact_decimal.h"
#include "solution/exact_memory.h"
#include "solution/interval.h"
#include "solution/refinement.h"

namespace {

// Up to this many degrees of freedom A always takes its closed form, of at most 50 terms.
// Beyond, the series of the incomplete beta function in s² is shorter wherever t² ≤ k/8,
// which holds at both critical values: its terms grow while n < t²/2 or so and then fall faster
// than 9⁻ⁿ, some 60 terms at t ≈ 2,6 whatever k is, against the closed form's k/2.
constexpr int LongestClosedForm = 100;

bool SeriesIsShorter(int freedom, double tSquare) {
    return freedom > LongestClosedForm && 8 * tSquare <= freedom;
}

mpq_class Alpha(bool atOnePercent) {
    return atOnePercent ? mpq_class(1, 100) : mpq_class(5, 100);
}

// sin²θ, cos²θ and sin θ of the angle θ in [0, π/2) of A.
struct Angle {
    explicit Angle(mpfr_prec_t bits) : sine2(bits), cosine2(bits), sine(bits) {}
    Interval sine2, cosine2, sine;
};

// With d = k + t²: sin²θ = t²/d, cos²θ = k/d, sin θ = t/√d.
Angle AngleOfT(mpfi_srcptr t, int freedom, mpfr_prec_t bits) {
    Angle angle(bits);
    Interval d(bits), root(bits);
    mpfi_sqr(d.get(), t);
    mpfi_add_ui(d.get(), d.get(), freedom);
    mpfi_ui_div(angle.cosine2.get(), freedom, d.get());
    mpfi_sqrt(root.get(), d.get());
    mpfi_div(angle.sine.get(), t, root.get());
    mpfi_sqr(angle.sine2.get(), t);
    mpfi_div(angle.sine2.get(), angle.sine2.get(), d.get());
    return angle;
}

// The sum of the closed form, Σ_{j < k/2} a_j·x^j with a_0 = 1 and
// a_j/a_(j−1) = (2j − 1)/(2j) for even k, 2j/(2j + 1) for odd k, by Horner's rule; 0 for k = 1.
void EncloseClosedSum(mpfi_ptr out, mpfi_srcptr x, int freedom) {
    const int terms = freedom / 2;
    const int parity = freedom % 2;
    mpfi_set_ui(out, terms == 0 ? 0 : 1);
    for (int j = terms - 1; j >= 1; --j) {
        mpfi_mul(out, out, x);
        mpfi_mul_ui(out, out, 2 * j - 1 + parity);
        mpfi_div_ui(out, out, 2 * j + parity);
        mpfi_add_ui(out, out, 1);
    }
}

void EncloseClosedA(mpfi_ptr out, const Angle& angle, int freedom, mpfr_prec_t work) {
    Interval sum(work);
    EncloseClosedSum(sum.get(), angle.cosine2.get(), freedom);
    if (freedom % 2 == 0) {
        mpfi_mul(out, angle.sine.get(), sum.get());
        return;
    }
    // (2/π)·(θ + s·c·sum) with θ = arctg(s/c).
    Interval cosine(work), theta(work), pi(work);
    mpfi_sqrt(cosine.get(), angle.cosine2.get());
    mpfi_div(theta.get(), angle.sine.get(), cosine.get());
    mpfi_atan(theta.get(), theta.get());
    mpfi_mul(sum.get(), sum.get(), cosine.get());
    mpfi_mul(sum.get(), sum.get(), angle.sine.get());
    mpfi_add(out, theta.get(), sum.get());
    mpfi_const_pi(pi.get());
    mpfi_div(out, out, pi.get());
    mpfi_mul_2ui(out, out, 1);
}

// x^n for x ≥ 0, by squaring.
void EnclosePower(mpfi_ptr out, mpfi_srcptr x, unsigned long n) {
    Interval square(mpfi_get_prec(out));
    mpfi_set(square.get(), x);
    mpfi_set_ui(out, 1);
    for (; n != 0; n /= 2) {
        if (n % 2 != 0) mpfi_mul(out, out, square.get());
        if (n > 1) mpfi_sqr(square.get(), square.get());
    }
}

// ln Γ(x) at a positive x exact at `bits`: MPFR rounds it correctly in each direction.
void EncloseLogGamma(mpfi_ptr out, double x) {
    Real at(mpfi_get_prec(out));
    mpfr_set_d(at.get(), x, MPFR_RNDN);
    mpfr_lngamma(&out->left, at.get(), MPFR_RNDD);
    mpfr_lngamma(&out->right, at.get(), MPFR_RNDU);
}

// The factor of both series of the incomplete beta function:
// s·x^(k/2)·Γ((k + 1)/2)/(√π·Γ(k/2 + 1)) with x = cos²θ.
void EnclosePrefactor(mpfi_ptr out, const Angle& angle, int freedom) {
    const mpfr_prec_t work = mpfi_get_prec(out);
    // ln Γ of some 10⁵ has 17 bits before the point, which the difference cancels.
    Interval gammas(work + 32), other(work + 32), power(work);
    EncloseLogGamma(gammas.get(), (freedom + 1) / 2.0);
    EncloseLogGamma(other.get(), freedom / 2.0 + 1);
    mpfi_sub(gammas.get(), gammas.get(), other.get());
    mpfi_exp(gammas.get(), gammas.get());
    mpfi_const_pi(other.get());
    mpfi_sqrt(other.get(), other.get());
    mpfi_div(gammas.get(), gammas.get(), other.get());
    EnclosePower(power.get(), angle.cosine2.get(), static_cast<unsigned long>(freedom / 2));
    if (freedom % 2 != 0) {
        mpfi_sqrt(other.get(), angle.cosine2.get());
        mpfi_mul(power.get(), power.get(), other.get());
    }
    mpfi_mul(out, gammas.get(), power.get());
    mpfi_mul(out, out, angle.sine.get());
}

// Σ_n T_n with T_0 = 1 and T_(n+1) = T_n·z·(a + 2n)/(b + 2n), for 0 ≤ z < 1. The ratios fall
// towards z if a > b and stay below z otherwise, so z·max(1, (a + 2n)/(b + 2n)) bounds every
// later one, and the rest after T_n is at most T_n·ρ/(1 − ρ) once that bound ρ is below 1.
void EncloseHypergeometric(mpfi_ptr out, mpfi_srcptr z, unsigned long a, unsigned long b) {
    const mpfr_prec_t work = mpfi_get_prec(out);
    Interval term(work), ratio(work);
    Real bound(work), rest(work), scale(work);
    mpfi_set_ui(term.get(), 1);
    mpfi_set_ui(out, 1);
    for (unsigned long n = 0;; ++n) {
        mpfi_mul_ui(ratio.get(), z, a + 2 * n);
        mpfi_div_ui(ratio.get(), ratio.get(), b + 2 * n);
        mpfr_set(bound.get(), &ratio.get()->right, MPFR_RNDU);
        mpfr_max(bound.get(), bound.get(), &z->right, MPFR_RNDU);
        if (mpfr_cmp_ui(bound.get(), 1) < 0) {
            // rest = T_n·ρ/(1 − ρ), rounded up.
            mpfr_ui_sub(scale.get(), 1, bound.get(), MPFR_RNDD);
            mpfr_div(rest.get(), bound.get(), scale.get(), MPFR_RNDU);
            mpfr_mul(rest.get(), rest.get(), &term.get()->right, MPFR_RNDU);
            mpfr_mul_2si(scale.get(), &out->left, -work, MPFR_RNDD);
            if (mpfr_cmp(rest.get(), scale.get()) <= 0) {
                mpfr_add(&out->right, &out->right, rest.get(), MPFR_RNDU);
                return;
            }
        }
        mpfi_mul(term.get(), term.get(), ratio.get());
        mpfi_add(out, out, term.get());
    }
}

// A = I_(s²)(1/2, k/2) = 2·s·x^(k/2)·Γ((k + 1)/2)/(√π·Γ(k/2))·Σ_n ((k + 1)/2)_n/(3/2)_n·s^(2n).
void EncloseSeriesA(mpfi_ptr out, const Angle& angle, int freedom, mpfr_prec_t work) {
    Interval factor(work), sum(work);
    EnclosePrefactor(factor.get(), angle, freedom);
    EncloseHypergeometric(sum.get(), angle.sine2.get(), freedom + 1, 3);
    mpfi_mul(factor.get(), factor.get(), sum.get());
    mpfi_mul_ui(out, factor.get(), freedom);
}

void EncloseAOfAngle(mpfi_ptr out, const Angle& angle, int freedom, mpfr_prec_t work) {
    const double sine2 = mpfr_get_d(&angle.sine2.get()->right, MPFR_RNDU);
    const double cosine2 = mpfr_get_d(&angle.cosine2.get()->left, MPFR_RNDD);
    if (cosine2 > 0 && SeriesIsShorter(freedom, freedom * sine2 / cosine2)) {
        EncloseSeriesA(out, angle, freedom, work);
    } else {
        EncloseClosedA(out, angle, freedom, work);
    }
}

// The same two ways in doubles, for where the root finder starts.
double ApproximateA(double t, int freedom) {
    const double d = freedom + t * t;
    const double sine = t / std::sqrt(d), cosine2 = freedom / d, sine2 = t * t / d;
    if (SeriesIsShorter(freedom, t * t)) {
        double term = 1, sum = 1;
        for (int n = 0; term > sum * 1e-18; ++n) {
            term *= sine2 * (freedom + 1 + 2 * n) / (3 + 2 * n);
            sum += term;
        }
        const double logFactor = std::lgamma((freedom + 1) / 2.0) - std::lgamma(freedom / 2.0) +
                                 freedom / 2.0 * std::log(cosine2);
        return 2 * sine * std::exp(logFactor) / std::sqrt(std::numbers::pi) * sum;
    }
    const int parity = freedom % 2;
    double sum = freedom / 2 == 0 ? 0 : 1;
    for (int j = freedom / 2 - 1; j >= 1; --j) {
        sum = 1 + sum * cosine2 * (2 * j - 1 + parity) / (2 * j + parity);
    }
    if (parity == 0) return sine * sum;
    const double cosine = std::sqrt(cosine2);
    return 2 / std::numbers::pi * (std::atan(t / std::sqrt(freedom)) + sine * cosine * sum);
}

// Bisection in doubles, to their last bit, of [0, 64], which holds t(1 − α/2; k) for every k
// at both α: the largest, t(0,995; 1), is 63,66.
double StudentCriticalGuess(int freedom, double target) {
    double low = 0, high = 64;
    for (int halving = 0; halving < std::numeric_limits<double>::digits; ++halving) {
        const double middle = (low + high) / 2;
        (ApproximateA(middle, freedom) < target ? low : high) = middle;
    }
    return low;
}

// Encloses g at a point.
using Evaluation = std::function<void(mpfi_ptr out, mpfr_srcptr point)>;

// Makes x the root of g(x) = target by the secant method from `guess`, at `work` bits.
void ApproximateRoot(mpfr_ptr x, const Evaluation& g, const mpq_class& target, double guess,
                     mpfr_prec_t work) {
    Interval value(work);
    Real previous(work), fPrevious(work), f(work), step(work), slope(work);
    const auto residual = [&](mpfr_ptr into, mpfr_srcptr at) {
        g(value.get(), at);
        mpfi_mid(into, value.get());
        mpfr_sub_q(into, into, target.get_mpq_t(), MPFR_RNDN);
    };
    mpfr_set_d(previous.get(), guess, MPFR_RNDN);
    mpfr_set_d(x, guess * (1 + 1e-9), MPFR_RNDN);
    residual(fPrevious.get(), previous.get());
    residual(f.get(), x);
    for (int i = 0; i < 100 && !mpfr_equal_p(f.get(), fPrevious.get()); ++i) {
        mpfr_sub(step.get(), x, previous.get(), MPFR_RNDN);
        mpfr_sub(slope.get(), f.get(), fPrevious.get(), MPFR_RNDN);
        mpfr_div(step.get(), step.get(), slope.get(), MPFR_RNDN);
        mpfr_mul(step.get(), step.get(), f.get(), MPFR_RNDN);
        mpfr_set(previous.get(), x, MPFR_RNDN);
        mpfr_swap(fPrevious.get(), f.get());
        mpfr_sub(x, x, step.get(), MPFR_RNDN);
        if (mpfr_zero_p(step.get()) || mpfr_get_exp(step.get()) < mpfr_get_exp(x) - work + 8) break;
        residual(f.get(), x);
    }
}

// Encloses the root of a strictly monotone g(x) = target: the approximation is only a
// candidate; the enclosure is proved by evaluating g on both ends of a bracket around it.
void ProvedRoot(mpfi_ptr out, const Evaluation& g, const mpq_class& target, double guess,
                bool increasing, mpfr_prec_t bits) {
    const mpfr_prec_t work = bits + 32;
    Real x(work), delta(work), low(work), high(work);
    Interval value(work);
    ApproximateRoot(x.get(), g, target, guess, work);
    mpfr_abs(delta.get(), x.get(), MPFR_RNDU);
    mpfr_mul_2si(delta.get(), delta.get(), -static_cast<long>(bits) - 4, MPFR_RNDU);
    const auto side = [&](mpfr_srcptr at) {
        g(value.get(), at);
        if (mpfr_cmp_q(&value.get()->right, target.get_mpq_t()) < 0) return increasing ? -1 : 1;
        if (mpfr_cmp_q(&value.get()->left, target.get_mpq_t()) > 0) return increasing ? 1 : -1;
        return 0;
    };
    for (int widening = 0; widening < 64; ++widening) {
        mpfr_sub(low.get(), x.get(), delta.get(), MPFR_RNDD);
        mpfr_add(high.get(), x.get(), delta.get(), MPFR_RNDU);
        if (side(low.get()) < 0 && side(high.get()) > 0) {
            mpfi_interv_fr(out, low.get(), high.get());
            return;
        }
        mpfr_mul_2si(delta.get(), delta.get(), 4, MPFR_RNDU);
    }
    throw std::logic_error("no bracket around the quantile");
}

void EncloseErfc(mpfi_ptr out, mpfr_srcptr w) {
    // MPFR rounds erfc correctly in each direction, so the two roundings enclose it.
    mpfr_erfc(&out->left, w, MPFR_RNDD);
    mpfr_erfc(&out->right, w, MPFR_RNDU);
}

// Where the root finder starts on erfc(w) = α: bisection in doubles, to their last bit, of
// [0, 6], which holds w for every α above erfc(6) ≈ 2·10⁻¹⁷.
double ErfcRootGuess(double alpha) {
    double low = 0, high = 6;
    for (int halving = 0; halving < std::numeric_limits<double>::digits; ++halving) {
        const double middle = (low + high) / 2;
        (std::erfc(middle) > alpha ? low : high) = middle;
    }
    return low;
}

// The constants do not depend on the sample but on k at most: each is computed once at the
// highest precision asked for so far.
class ConstantCache {
public:
    using Computation = void (*)(mpfi_ptr, int, bool, mpfr_prec_t);
    explicit ConstantCache(Computation compute) : compute_(compute) {}

    void Get(mpfi_ptr out, int freedom, bool atOnePercent, mpfr_prec_t bits) {
        std::lock_guard lock(mutex_);
        std::unique_ptr<Interval>& known = known_[{freedom, atOnePercent}];
        if (!known || mpfi_get_prec(known->get()) < bits) {
            const mpfr_prec_t precision =
                known ? std::max(bits, 2 * mpfi_get_prec(known->get())) : std::max(bits, 192L);
            auto computed = std::make_unique<Interval>(precision);
            compute_(computed->get(), freedom, atOnePercent, precision);
            known = std::move(computed);
        }
        mpfi_set(out, known->get());
    }

private:
    Computation compute_;
    std::mutex mutex_;
    std::map<std::pair<int, bool>, std::unique_ptr<Interval>> known_;
};

ConstantCache studentCritical(WorkOutStudentCritical);
ConstantCache normalCritical([](mpfi_ptr out, int, bool atOnePercent, mpfr_prec_t bits) {
    EncloseNormalQuantile(out, Alpha(atOnePercent), bits);
});

// Guard bits of the enclosures of A and p over their result's precision.
constexpr mpfr_prec_t GuardBits = 16;

// p = 1 − A = I_x(k/2, 1/2) = prefactor·Σ_n ((k + 1)/2)_n/(k/2 + 1)_n·x^n: every term positive,
// so the enclosure keeps its relative width however small p is; long only where x nears 1.
void EncloseTailP(mpfi_ptr out, const Angle& angle, int freedom, mpfr_prec_t work) {
    Interval factor(work), sum(work);
    EnclosePrefactor(factor.get(), angle, freedom);
    EncloseHypergeometric(sum.get(), angle.cosine2.get(), freedom + 1, freedom + 2);
    mpfi_mul(out, factor.get(), sum.get());
}

// 1 − A, at as many more bits as the difference cancels: from a first estimate `lostBits` on,
// until the enclosure of p is off 0 by more than its rounding error.
void EncloseComplementP(mpfi_ptr out, mpfi_srcptr oneMinusSquare, mpfi_srcptr magnitude,
                        int freedom, mpfr_prec_t lostBits) {
    const mpfr_prec_t bits = mpfi_get_prec(out) + GuardBits;
    const Interval p = RefineUntilDecided(bits + lostBits + GuardBits, [&](mpfr_prec_t work) {
        Angle angle(work);
        mpfi_set(angle.cosine2.get(), oneMinusSquare);
        mpfi_set(angle.sine.get(), magnitude);
        mpfi_sqr(angle.sine2.get(), magnitude);
        Interval complement(work);
        EncloseAOfAngle(complement.get(), angle, freedom, work);
        mpfi_ui_sub(complement.get(), 1, complement.get());
        std::optional<Interval> decided;
        if (mpfr_sgn(&complement.get()->left) > 0 &&
            mpfr_get_exp(&complement.get()->left) > bits - work) {
            decided = complement;
        }
        return decided;
    });
    mpfi_set(out, p.get());
}

// The way to p, by estimates in doubles: the tail's terms fall as xⁿ; the closed form has
// k/2, the series of A some t² + bits/3, at as many more bits as 1 − A cancels, at least
// −log₂ of the tail's bound prefactor/(1 − x) of p.
struct WayToP {
    bool tail = false;
    mpfr_prec_t lostBits = 0;
};

WayToP ChooseWayToP(double x, double s, int freedom, mpfr_prec_t bits) {
    if (x >= 1 || s <= 0) return {};
    const double tSquare = freedom * s * s / x;
    const double tailTerms = static_cast<double>(bits) * std::numbers::ln2 / -std::log(x);
    const double aTerms = SeriesIsShorter(freedom, tSquare)
                              ? tSquare + static_cast<double>(bits) / 3
                              : static_cast<double>(freedom / 2);
    const double logP = std::log(s) + freedom / 2.0 * std::log(x) +
                        std::lgamma((freedom + 1) / 2.0) - std::lgamma(freedom / 2.0 + 1) -
                        std::log(std::numbers::pi) / 2 - std::log1p(-x);
    const double lostBits = std::max(0.0, -logP / std::numbers::ln2);
    return {
        tailTerms * static_cast<double>(bits) <= aTerms * (static_cast<double>(bits) + lostBits),
        static_cast<mpfr_prec_t>(lostBits)};
}

// The primes of which p's denominator may keep some: 2 and 5, which a decimal fraction's may.
const std::vector<unsigned long> DecimalPrimes = {2, 5};

// The exact p's numbers run to k − 1 times the length of the denominator of |r|; for k = 48
// and denominators of a thousand to 27000 digits it took some 500 bytes per byte of it, some 11
// per byte and degree.
constexpr std::size_t BytesPerDenominatorByteAndDegree = 22;

}  // namespace

namespace {

// The primes of 2·C(k − 2, k/2 − 1) for even k, with that of C(2n, n) as Legendre counts them:
// Σ_i (⌊2n/q^i⌋ − 2·⌊n/q^i⌋), each term 0 or 1.
std::vector<unsigned long> PrimesOfTwiceLastBinomial(int freedom) {
    const unsigned long n = static_cast<unsigned long>(freedom / 2 - 1);
    std::vector<unsigned long> primes = {2};
    std::vector<bool> composite(2 * n + 1, false);
    for (unsigned long q = 3; q <= 2 * n; q += 2) {
        if (composite[q]) continue;
        for (unsigned long multiple = q * q; multiple <= 2 * n; multiple += 2 * q) {
            composite[multiple] = true;
        }
        bool divides = false;
        for (unsigned long power = q; power <= 2 * n && !divides; power *= q) {
            divides = 2 * n / power - 2 * (n / power) == 1;
        }
        if (divides) primes.push_back(q);
    }
    return primes;
}

}  // namespace

void EncloseStudentA(mpfi_ptr out, mpfi_srcptr t, int freedom) {
    const mpfr_prec_t work = mpfi_get_prec(out) + GuardBits;
    EncloseAOfAngle(out, AngleOfT(t, freedom, work), freedom, work);
}

void EncloseStudentP(mpfi_ptr out, mpfi_srcptr oneMinusSquare, mpfi_srcptr magnitude, int freedom) {
    const mpfr_prec_t work = mpfi_get_prec(out) + GuardBits;
    const double x = mpfr_get_d(&oneMinusSquare->right, MPFR_RNDU);
    const double s = mpfr_get_d(&magnitude->left, MPFR_RNDD);
    const WayToP way = ChooseWayToP(x, s, freedom, work);
    if (!way.tail) {
        EncloseComplementP(out, oneMinusSquare, magnitude, freedom, way.lostBits);
        return;
    }
    // x^(k/2) rounds some 2·log₂ k times.
    const mpfr_prec_t tailWork = work + static_cast<mpfr_prec_t>(std::log2(freedom)) + 1;
    Angle angle(tailWork);
    mpfi_set(angle.cosine2.get(), oneMinusSquare);
    mpfi_set(angle.sine.get(), magnitude);
    mpfi_sqr(angle.sine2.get(), magnitude);
    EncloseTailP(out, angle, freedom, tailWork);
}

// For even k, with s = u/v, w = v² − u², z = v² and m = k/2: s·P(w/z) = u·H/(4^(m−1)·v^(2m−1))
// with the integer H = Σ_{j<m} C(2j, j)·4^(m−1−j)·w^j·z^(m−1−j). A prime q of v divides u·H only
// by the term j = m − 1, u·C(2m − 2, m − 1)·(−u²)^(m−1) mod q, so never unless it divides
// C(2m − 2, m − 1): the numerator 4^(m−1)·v^(2m−1) − u·H and the denominator have no common
// prime but those of 2·C(2m − 2, m − 1). For odd k only r = 0 gets here, with p = 1.
mpq_class StudentPOfRational(const mpq_class& magnitude, int freedom) {
    if (magnitude == 0) return 1;
    if (freedom % 2 != 0) throw std::logic_error("p of an odd k and r ≠ 0 is irrational");
    const int lastTerm = freedom / 2 - 1;
    const mpz_class& u = magnitude.get_num();
    const mpz_class& v = magnitude.get_den();
    RequireMemory(BytesPerDenominatorByteAndDegree * static_cast<std::size_t>(freedom - 1) *
                  mpz_sizeinbase(v.get_mpz_t(), 256));
    const mpz_class z = v * v;
    const mpz_class w = z - u * u;
    const auto coefficient = [lastTerm](int j) -> mpz_class {
        mpz_class binomial;
        mpz_bin_uiui(binomial.get_mpz_t(), 2 * j, j);
        return binomial << (2 * (lastTerm - j));
    };
    mpz_class h = coefficient(lastTerm);
    mpz_class zPower = 1;
    for (int j = lastTerm - 1; j >= 0; --j) {
        zPower *= z;
        h = h * w + coefficient(j) * zPower;
    }
    const mpz_class denominator = (zPower * v) << (2 * lastTerm);
    return CancelledFraction(denominator - u * h, denominator, PrimesOfTwiceLastBinomial(freedom));
}

// For even k, p's denominator keeps every prime of that of |r| but those of 2·C(k − 2, k/2 − 1)
// (see StudentPOfRational), so p may be a decimal fraction only when the denominator of |r| has
// no other prime factor but 5. For odd k, p = 1 − (2/π)·(θ + s·c·Q(c²)) with sin θ = |r|: were
// it rational for r ≠ 0, e^(i·(θ − π·(1 − p)/2)) = (c + i·s)·e^(−iπ(1 − p)/2) would be algebraic
// at the algebraic nonzero −s·c·Q, against Lindemann–Weierstrass; s·c·Q vanishes only for k = 1,
// where p = 1 − 2θ/π is rational by Niven's theorem only at |r| = 1/2, p = 2/3, no decimal.
bool StudentPMayBeDecimal(const mpq_class& magnitude, int freedom) {
    if (magnitude == 0) return true;
    if (freedom % 2 != 0) return false;
    mpz_class rest = magnitude.get_den();
    std::vector<unsigned long> primes = PrimesOfTwiceLastBinomial(freedom);
    primes.insert(primes.end(), DecimalPrimes.begin(), DecimalPrimes.end());
    for (const unsigned long p : primes) {
        mpz_remove(rest.get_mpz_t(), rest.get_mpz_t(), mpz_class(p).get_mpz_t());
    }
    return rest == 1;
}

void EncloseStudentCritical(mpfi_ptr out, int freedom, bool atOnePercent, mpfr_prec_t bits) {
    studentCritical.Get(out, freedom, atOnePercent, bits);
}

void EncloseNormalCritical(mpfi_ptr out, bool atOnePercent, mpfr_prec_t bits) {
    normalCritical.Get(out, 0, atOnePercent, bits);
}

void WorkOutStudentCritical(mpfi_ptr out, int freedom, bool atOnePercent, mpfr_prec_t bits) {
    const Evaluation a = [freedom](mpfi_ptr value, mpfr_srcptr t) {
        Interval point(mpfr_get_prec(t));
        mpfi_set_fr(point.get(), t);
        EncloseStudentA(value, point.get(), freedom);
    };
    const mpq_class target = 1 - Alpha(atOnePercent);
    ProvedRoot(out, a, target, StudentCriticalGuess(freedom, target.get_d()), true, bits);
}

// u(1 − α/2) = √2·w with erfc(w) = α.
void EncloseNormalQuantile(mpfi_ptr out, const mpq_class& alpha, mpfr_prec_t bits) {
    Interval w(bits + 8), root2(bits + 8);
    ProvedRoot(w.get(), EncloseErfc, alpha, ErfcRootGuess(alpha.get_d()), false, bits + 8);
    mpfi_set_ui(root2.get(), 2);
    mpfi_sqrt(root2.get(), root2.get());
    mpfi_mul(out, w.get(), root2.get());
}

RoundedDecimal RoundedNormalCritical(bool atOnePercent, int digits) {
    return RoundIrrational(digits, [atOnePercent](mpfi_ptr out, mpfr_prec_t bits) {
        EncloseNormalCritical(out, atOnePercent, bits);
    });
}
