// SPDX-License-Identifier: GPL-3.0-or-later

#include "classic_locale.h"

locale_t ClassicLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}
