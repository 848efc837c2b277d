// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Extended arithmetic that raises the program's typed errors instead of producing an
// infinity or a NaN. Operands are always finite, so an infinite result means overflow and
// a NaN means an invalid operation. The error is thrown before the caller stores anything.

#include <cmath>

#include "errors.h"
#include "extended.h"

inline long double CheckedResult(long double result) {
    if (std::isnan(result)) throw EInvalidOp();
    if (std::isinf(result)) throw EOverflow();
    return result;
}

inline long double CheckedAdd(long double a, long double b) { return CheckedResult(a + b); }
inline long double CheckedSub(long double a, long double b) { return CheckedResult(a - b); }
inline long double CheckedMul(long double a, long double b) { return CheckedResult(a * b); }

inline long double CheckedDiv(long double a, long double b) {
    if (b == 0) {
        if (a == 0) throw EInvalidOp();
        throw EZeroDivide();
    }
    return CheckedResult(a / b);
}

inline long double CheckedSqrt(long double a) {
    if (a < 0) throw EInvalidOp();
    return std::sqrt(a);
}

// The chart takes doubles; a value beyond the double range must not become an infinity.
inline double NarrowToDouble(long double value) {
    const double narrowed = static_cast<double>(value);
    if (std::isinf(narrowed)) throw EOverflow();
    return narrowed;
}
