// SPDX-License-Identifier: GPL-3.0-or-later

#include "errors.h"

EConvertError::EConvertError(std::string_view text)
    : Error("'" + std::string(text) + "' is not a valid floating point value"), text_(text) {}
