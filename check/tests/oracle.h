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
// u(p) of the standard normal law and t(p; 48).
mpq_class NormalQuantile(double p);
mpq_class StudentQuantile48(double p);

// `value` rounded to `digits` significant digits, halves away from zero, as a student writes
// it: every digit kept («25,50»), a comma, an exponent («1,275E4») when the number would need
// zeros to fill places.
std::string Written(const mpq_class& value, int digits);
