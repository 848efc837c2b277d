// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

// 00BBGGRR: red in the lowest byte.
using Colour = std::uint32_t;

inline constexpr Colour clRed = 0x0000FF;
inline constexpr Colour clGreen = 0x008000;
inline constexpr Colour clBlue = 0xFF0000;
inline constexpr Colour clWhite = 0xFFFFFF;
inline constexpr Colour clCream = 0xF0FBFF;
inline constexpr Colour clMoneyGreen = 0xC0DCC0;
