// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <limits>

// Every value of the program is an 80-bit extended number; the shown digits depend on it.
static_assert(std::numeric_limits<long double>::digits == 64,
              "Sample2D needs long double in the 80-bit extended format (64-bit significand); "
              "build with g++ on x86 or x86-64");
