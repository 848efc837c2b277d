// SPDX-License-Identifier: GPL-3.0-or-later
#include "critical_values.h"

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <stdexcept>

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

mpq_class StudentPolynomial(const mpq_class& cosineSquared) {
    mpq_class sum = 1;
    for (int k = LastTerm; k >= 1; --k) sum = sum * cosineSquared * (2 * k - 1) / (2 * k) + 1;
    return sum;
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
