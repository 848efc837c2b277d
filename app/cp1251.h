// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "stats/errors.h"

// Windows-1251, the code page of every text the core and the sample files hold. The table is
// a bijection over all 256 bytes (0x98, undefined in the code page, stands for U+0098), so cell
// texts survive display and editing byte for byte.
QString FromCp1251(std::string_view bytes);

// A character without a Windows-1251 form becomes "?".
std::string ToCp1251(QStringView text);

// The cell texts and the sample file's bytes for the terminal, whose output is UTF-8.
std::string Utf8FromCp1251(std::string_view bytes);

// The error's message, decoded as its type says (stats/errors.h).
QString ErrorText(const Error& error);
std::string Utf8ErrorText(const Error& error);
