// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gmpxx.h>

#include <map>
#include <string>

#include "solution/quantity.h"
#include "stats/sample_table.h"

// The worked solution's values worked out apart from the product code: the sums and every
// rational quantity exactly with GMP, the rest with Boost.Multiprecision at 50 digits, given
// back as rationals of 45 significant digits.
using OracleValues = std::map<Quantity, mpq_class>;
OracleValues Oracle(const SampleTable& table);

// Functions of the oracle's values, at 50 digits, as 45-digit rationals.
mpq_class OracleSqrt(const mpq_class& value);
mpq_class OracleTanh(const mpq_class& value);
mpq_class OracleAtanh(const mpq_class& value);
// The two-sided p of T with 48 degrees of freedom.
mpq_class OracleStudentP(const mpq_class& t);
// u(p) of the standard normal law, p a decimal text such as "0.975": a double
// would move them in the 17th digit.
mpq_class NormalQuantile(const char* p);

// `value` rounded to `digits` significant digits, halves away from zero, as a student writes
// it: every digit kept («25,50»), a comma, an exponent («1,275E4») when the number would need
// zeros to fill places.
std::string Written(const mpq_class& value, int digits);
