// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// How the program tells the two encodings its users save text in apart: bytes that are valid
// UTF-8 are UTF-8, anything else is Windows-1251. UTF-16 is no text it reads.

inline constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

// Notepad saves «Unicode» as UTF-16 with a byte order mark, either way round.
bool StartsWithUtf16ByteOrderMark(std::string_view bytes);

// Overlong forms, surrogates and values beyond U+10FFFF are not valid.
bool IsValidUtf8(std::string_view text);

// The text in UTF-8; the one byte Windows-1251 leaves undefined (0x98) becomes U+FFFD.
std::string FromWindows1251(std::string_view bytes);
