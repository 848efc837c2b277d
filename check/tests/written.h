// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gmpxx.h>

#include <string>

// `value` rounded to `digits` significant digits, halves away from zero, as a student writes
// it: every digit kept («25,50»), a comma, an exponent («1,275E4») when the number would need
// zeros to fill places.
std::string Written(const mpq_class& value, int digits);
