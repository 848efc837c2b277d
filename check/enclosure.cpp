// SPDX-License-Identifier: GPL-3.0-or-later
#include "enclosure.h"

Enclosure::Enclosure(const mpq_class& value) {
    mpfi_set_q(Get(), value.get_mpq_t());
}

Enclosure::Enclosure(const mpq_class& low, const mpq_class& high) {
    mpfi_interv_q(Get(), low.get_mpq_t(), high.get_mpq_t());
}

bool Enclosure::Meets(const mpq_class& low, const mpq_class& high) const {
    // A quotient by an enclosure of zero is unbounded and would explain any value.
    if (mpfi_nan_p(Get()) || !mpfi_bounded_p(Get())) return false;
    return mpfr_cmp_q(&Get()->left, high.get_mpq_t()) <= 0 &&
           mpfr_cmp_q(&Get()->right, low.get_mpq_t()) >= 0;
}

bool Enclosure::Above(const Enclosure& other) const {
    if (mpfi_nan_p(Get()) || mpfi_nan_p(other.Get())) return false;
    return mpfr_cmp(&Get()->left, &other.Get()->right) > 0;
}

namespace {

template <typename Operation>
Enclosure Binary(const Enclosure& a, const Enclosure& b, Operation operation) {
    Enclosure result;
    operation(result.Get(), a.Get(), b.Get());
    return result;
}

template <typename Operation>
Enclosure Unary(const Enclosure& a, Operation operation) {
    Enclosure result;
    operation(result.Get(), a.Get());
    return result;
}

}  // namespace

Enclosure operator+(const Enclosure& a, const Enclosure& b) {
    return Binary(a, b, mpfi_add);
}
Enclosure operator-(const Enclosure& a, const Enclosure& b) {
    return Binary(a, b, mpfi_sub);
}
Enclosure operator*(const Enclosure& a, const Enclosure& b) {
    return Binary(a, b, mpfi_mul);
}
Enclosure operator/(const Enclosure& a, const Enclosure& b) {
    return Binary(a, b, mpfi_div);
}
Enclosure operator-(const Enclosure& a) {
    return Unary(a, mpfi_neg);
}
Enclosure Sqrt(const Enclosure& a) {
    return Unary(a, mpfi_sqrt);
}
Enclosure Square(const Enclosure& a) {
    return Unary(a, mpfi_sqr);
}
Enclosure Log(const Enclosure& a) {
    return Unary(a, mpfi_log);
}
Enclosure Tanh(const Enclosure& a) {
    return Unary(a, mpfi_tanh);
}
Enclosure Abs(const Enclosure& a) {
    return Unary(a, mpfi_abs);
}

Enclosure Exact(long numerator, long denominator) {
    mpq_class value(numerator, denominator);
    value.canonicalize();
    return Enclosure(value);
}
