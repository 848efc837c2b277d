// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// An axis label in the pattern "#,##0.###": digit grouping, at least one integer digit, at
// most three decimals, no trailing zeros. Beyond 18 integer digits the pattern gives way to
// 15 significant digits in scientific form ("1E300"), as such patterns do.
QString FormatAxisLabel(long double value, QChar decimal, const QString& grouping);
