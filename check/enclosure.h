// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gmpxx.h>
#include <mpfi.h>

#include "solution/interval.h"

// An enclosure of a real number at a fixed precision: every operation encloses the exact
// result of the operation on every pair of values of its operands.
class Enclosure {
public:
    static constexpr mpfr_prec_t Bits = 128;

    Enclosure() = default;
    explicit Enclosure(const mpq_class& value);
    Enclosure(const mpq_class& low, const mpq_class& high);

    mpfi_ptr Get() { return value_.get(); }
    mpfi_srcptr Get() const { return value_.get(); }

    // Whether some value of the enclosure lies in [low, high]; never for an unbounded one.
    bool Meets(const mpq_class& low, const mpq_class& high) const;
    // Whether every value of the enclosure is above, or below, every value of the other.
    bool Above(const Enclosure& other) const;
    bool Below(const Enclosure& other) const { return other.Above(*this); }

    friend Enclosure operator+(const Enclosure& a, const Enclosure& b);
    friend Enclosure operator-(const Enclosure& a, const Enclosure& b);
    friend Enclosure operator*(const Enclosure& a, const Enclosure& b);
    friend Enclosure operator/(const Enclosure& a, const Enclosure& b);
    friend Enclosure operator-(const Enclosure& a);
    friend Enclosure Sqrt(const Enclosure& a);
    friend Enclosure Square(const Enclosure& a);
    friend Enclosure Log(const Enclosure& a);
    friend Enclosure Tanh(const Enclosure& a);
    friend Enclosure Abs(const Enclosure& a);

private:
    Interval value_{Bits};
};

// Small whole numbers and fractions of the formulas (n, n − 1, ½).
Enclosure Exact(long numerator, long denominator = 1);
