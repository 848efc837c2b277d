// SPDX-License-Identifier: GPL-3.0-or-later
#include "enclosure.h"

Enclosure::Enclosure() {
    mpfi_init2(value_, Bits);
}

Enclosure::Enclosure(const mpq_class& value) : Enclosure() {
    mpfi_set_q(value_, value.get_mpq_t());
}

Enclosure::Enclosure(const mpq_class& low, const mpq_class& high) : Enclosure() {
    mpfi_interv_q(value_, low.get_mpq_t(), high.get_mpq_t());
}

Enclosure::Enclosure(const Enclosure& other) : Enclosure() {
    mpfi_set(value_, other.value_);
}

Enclosure& Enclosure::operator=(const Enclosure& other) {
    mpfi_set(value_, other.value_);
    return *this;
}

Enclosure::~Enclosure() {
    mpfi_clear(value_);
}

bool Enclosure::Meets(const mpq_class& low, const mpq_class& high) const {
    // A quotient by an enclosure of zero is unbounded and would explain any value.
    if (mpfi_nan_p(value_) || !mpfi_bounded_p(value_)) return false;
    return mpfr_cmp_q(&value_->left, high.get_mpq_t()) <= 0 &&
           mpfr_cmp_q(&value_->right, low.get_mpq_t()) >= 0;
}

bool Enclosure::Above(const Enclosure& other) const {
    if (mpfi_nan_p(value_) || mpfi_nan_p(other.value_)) return false;
    return mpfr_cmp(&value_->left, &other.value_->right) > 0;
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
