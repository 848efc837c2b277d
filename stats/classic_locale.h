// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <locale.h>

// The "C" locale for number conversions, which must not follow the process locale that Qt
// sets from the environment (a Russian one reads and writes ",").
locale_t ClassicLocale();
