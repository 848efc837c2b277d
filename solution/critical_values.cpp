// SPDX-License-Identifier: GPL-3.0-or-later
#include "critical_values.h"

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "solution/exact_decimal.h"
#include "solution/exact_memory.h"
#include "solution/interval.h"
#include "solution/refinement.h"

namespace {

// The polynomial of A has the terms c^(2k) for k = 0 … 23.
constexpr int LastTerm = DegreesOfFreedom / 2 - 1;

mpq_class Alpha(bool atOnePercent) {
    return atOnePercent ? mpq_class(1, 100) : mpq_class(5, 100);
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

void ComputeStudentCritical(mpfi_ptr out, bool atOnePercent, mpfr_prec_t bits) {
    const Evaluation a = [](mpfi_ptr value, mpfr_srcptr t) {
        Interval point(mpfr_get_prec(t));
        mpfi_set_fr(point.get(), t);
        EncloseStudentA(value, point.get());
    };
    const double guess = atOnePercent ? 2.682204026950 : 2.010634757624;
    ProvedRoot(out, a, 1 - Alpha(atOnePercent), guess, true, bits);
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

void ComputeNormalCritical(mpfi_ptr out, bool atOnePercent, mpfr_prec_t bits) {
    EncloseNormalQuantile(out, Alpha(atOnePercent), bits);
}

// The constants do not depend on the sample: each is computed once at the highest precision
// asked for so far.
class ConstantCache {
public:
    using Computation = void (*)(mpfi_ptr, bool, mpfr_prec_t);
    explicit ConstantCache(Computation compute) : compute_(compute) {}

    void Get(mpfi_ptr out, bool atOnePercent, mpfr_prec_t bits) {
        std::lock_guard lock(mutex_);
        std::unique_ptr<Interval>& known = known_[atOnePercent ? 1 : 0];
        if (!known || mpfi_get_prec(known->get()) < bits) {
            const mpfr_prec_t precision =
                known ? std::max(bits, 2 * mpfi_get_prec(known->get())) : std::max(bits, 192L);
            auto computed = std::make_unique<Interval>(precision);
            compute_(computed->get(), atOnePercent, precision);
            known = std::move(computed);
        }
        mpfi_set(out, known->get());
    }

private:
    Computation compute_;
    std::mutex mutex_;
    std::array<std::unique_ptr<Interval>, 2> known_;
};

ConstantCache studentCritical(ComputeStudentCritical);
ConstantCache normalCritical(ComputeNormalCritical);

// P(x) = Σ c_k·x^k with c_k = 1·3···(2k − 1)/(2·4···2k) = C(2k, k)/4^k, and the polynomial G
// of x²⁴·G(x) = 1 − (1 − x)·P(x)²: as (1 − x)·(Σ_{k≥0} c_k·x^k)² = 1, the terms of 1 − (1 − x)·P²
// below x²⁴ vanish, and the 24 coefficients of G turn out positive.
struct StudentPolynomials {
    std::array<mpq_class, LastTerm + 1> p;
    std::array<mpq_class, LastTerm + 1> g;
};

const StudentPolynomials& Polynomials() {
    static const StudentPolynomials polynomials = [] {
        StudentPolynomials result;
        result.p[0] = 1;
        for (int k = 1; k <= LastTerm; ++k) result.p[k] = result.p[k - 1] * (2 * k - 1) / (2 * k);
        // The coefficients of P², then those of −(1 − x)·P² from x²⁴ on.
        std::array<mpq_class, 2 * LastTerm + 2> square;
        for (int i = 0; i <= LastTerm; ++i) {
            for (int j = 0; j <= LastTerm; ++j) square[i + j] += result.p[i] * result.p[j];
        }
        for (int k = 0; k <= LastTerm; ++k) {
            result.g[k] = square[LastTerm + k] - square[LastTerm + 1 + k];
        }
        return result;
    }();
    return polynomials;
}

// Σ coefficients[k]·x^k by Horner's rule.
template <std::size_t N>
void EnclosePolynomial(mpfi_ptr out, const std::array<mpq_class, N>& coefficients, mpfi_srcptr x) {
    mpfi_set_q(out, coefficients[N - 1].get_mpq_t());
    for (std::size_t k = N - 1; k-- > 0;) {
        mpfi_mul(out, out, x);
        mpfi_add_q(out, out, coefficients[k].get_mpq_t());
    }
}

// The exact p's numbers run to 47 times the length of the denominator of |r|; for denominators of
// a thousand to 27000 digits it took some 500 bytes per byte of it.
constexpr std::size_t BytesPerDenominatorByte = 1024;

// The primes of 2·C(46, 23) = 2⁵·3³·5²·13·29·31·37·41·43.
const std::vector<unsigned long> StudentPPrimes = {2, 3, 5, 13, 29, 31, 37, 41, 43};

}  // namespace

void EncloseStudentA(mpfi_ptr out, mpfi_srcptr t) {
    const mpfr_prec_t work = mpfi_get_prec(out) + 16;
    Interval t2(work), root(work), c2(work), sum(work), s(work);
    mpfi_sqr(t2.get(), t);
    mpfi_add_ui(t2.get(), t2.get(), DegreesOfFreedom);
    mpfi_ui_div(c2.get(), DegreesOfFreedom, t2.get());
    mpfi_sqrt(root.get(), t2.get());
    mpfi_div(s.get(), t, root.get());
    mpfi_set_ui(sum.get(), 1);
    for (int k = LastTerm; k >= 1; --k) {
        mpfi_mul(sum.get(), sum.get(), c2.get());
        mpfi_mul_ui(sum.get(), sum.get(), 2 * k - 1);
        mpfi_div_ui(sum.get(), sum.get(), 2 * k);
        mpfi_add_ui(sum.get(), sum.get(), 1);
    }
    mpfi_mul(out, s.get(), sum.get());
}

// With every coefficient positive and x in (0, 1], each step adds positive terms: the
// enclosure stays within a few units of its last place however small x²⁴ is.
void EncloseStudentP(mpfi_ptr out, mpfi_srcptr oneMinusSquare, mpfi_srcptr magnitude) {
    const mpfr_prec_t work = mpfi_get_prec(out) + 16;
    Interval tail(work), fourth(work), head(work);
    // x²⁴ = (x⁸·x⁴)².
    mpfi_sqr(fourth.get(), oneMinusSquare);
    mpfi_sqr(fourth.get(), fourth.get());
    mpfi_sqr(tail.get(), fourth.get());
    mpfi_mul(tail.get(), tail.get(), fourth.get());
    mpfi_sqr(tail.get(), tail.get());
    EnclosePolynomial(head.get(), Polynomials().g, oneMinusSquare);
    mpfi_mul(tail.get(), tail.get(), head.get());
    EnclosePolynomial(head.get(), Polynomials().p, oneMinusSquare);
    mpfi_mul(head.get(), head.get(), magnitude);
    mpfi_add_ui(head.get(), head.get(), 1);
    mpfi_div(out, tail.get(), head.get());
}

// With s = u/v, w = v² − u² and z = v²: s·P(w/z) = u·H/(4²³·v⁴⁷) with the integer
// H = Σ C(2k, k)·4^(23−k)·w^k·z^(23−k). A prime q of v divides u·H only by the term k = 23,
// u·C(46, 23)·(−u²)²³ mod q, so never unless it divides C(46, 23): the numerator
// 4²³·v⁴⁷ − u·H and the denominator have no common prime but those of 2·C(46, 23).
mpq_class StudentPOfRational(const mpq_class& magnitude) {
    const mpz_class& u = magnitude.get_num();
    const mpz_class& v = magnitude.get_den();
    RequireMemory(BytesPerDenominatorByte * mpz_sizeinbase(v.get_mpz_t(), 256));
    const mpz_class z = v * v;
    const mpz_class w = z - u * u;
    const auto coefficient = [](int k) -> mpz_class {
        mpz_class binomial;
        mpz_bin_uiui(binomial.get_mpz_t(), 2 * k, k);
        return binomial << (2 * (LastTerm - k));
    };
    mpz_class h = coefficient(LastTerm);
    mpz_class zPower = 1;
    for (int k = LastTerm - 1; k >= 0; --k) {
        zPower *= z;
        h = h * w + coefficient(k) * zPower;
    }
    const mpz_class denominator = (zPower * v) << (2 * LastTerm);
    return CancelledFraction(denominator - u * h, denominator, StudentPPrimes);
}

bool StudentPMayBeDecimal(const mpq_class& magnitude) {
    mpz_class rest = magnitude.get_den();
    for (const unsigned long p : StudentPPrimes) {
        mpz_remove(rest.get_mpz_t(), rest.get_mpz_t(), mpz_class(p).get_mpz_t());
    }
    return rest == 1;
}

void EncloseStudentCritical(mpfi_ptr out, bool atOnePercent, mpfr_prec_t bits) {
    studentCritical.Get(out, atOnePercent, bits);
}

void EncloseNormalCritical(mpfi_ptr out, bool atOnePercent, mpfr_prec_t bits) {
    normalCritical.Get(out, atOnePercent, bits);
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
