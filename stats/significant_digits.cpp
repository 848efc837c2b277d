// SPDX-License-Identifier: GPL-3.0-or-later

#include "significant_digits.h"

#include <locale.h>

#include <cstdio>
#include <cstdlib>

#include "classic_locale.h"

SignificantDigits EighteenDigits(long double magnitude) {
    // The C library rounds exactly, honouring the rounding mode; the "C" locale fixes the
    // layout "D.DDDDDDDDDDDDDDDDDe[+-]X" whatever locale the process runs under.
    char buffer[32];
    const locale_t previous = uselocale(ClassicLocale());
    std::snprintf(buffer, sizeof buffer, "%.17Le", magnitude);
    uselocale(previous);

    SignificantDigits result;
    result.digits[0] = buffer[0];
    for (int i = 1; i < 18; ++i) result.digits[i] = buffer[i + 1];
    result.exponent = std::atoi(buffer + 20) + 1;
    return result;
}
