// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gmpxx.h>
#include <mpfi.h>

// An MPFI interval that frees itself; a copy has the precision and the ends of its original.
class Interval {
public:
    explicit Interval(mpfr_prec_t bits) { mpfi_init2(value_, bits); }
    ~Interval() { mpfi_clear(value_); }
    Interval(const Interval& other) : Interval(mpfi_get_prec(other.value_)) {
        mpfi_set(value_, other.value_);
    }
    Interval& operator=(const Interval& other) {
        if (this == &other) return *this;
        mpfi_set_prec(value_, mpfi_get_prec(other.value_));
        mpfi_set(value_, other.value_);
        return *this;
    }

    mpfi_ptr get() { return value_; }
    mpfi_srcptr get() const { return value_; }

private:
    mpfi_t value_;
};

// An MPFR number that frees itself.
class Real {
public:
    explicit Real(mpfr_prec_t bits) { mpfr_init2(value_, bits); }
    ~Real() { mpfr_clear(value_); }
    Real(const Real&) = delete;
    Real& operator=(const Real&) = delete;

    mpfr_ptr get() { return value_; }
    mpfr_srcptr get() const { return value_; }

private:
    mpfr_t value_;
};

// The ends of an interval, exactly.
inline mpq_class LeftEnd(mpfi_srcptr interval) {
    mpq_class end;
    mpfr_get_q(end.get_mpq_t(), &interval->left);
    return end;
}
inline mpq_class RightEnd(mpfi_srcptr interval) {
    mpq_class end;
    mpfr_get_q(end.get_mpq_t(), &interval->right);
    return end;
}
