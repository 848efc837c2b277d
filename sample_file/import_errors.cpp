// SPDX-License-Identifier: GPL-3.0-or-later

#include "import_errors.h"

#include <string>

FieldTooLongError::FieldTooLongError(int dataLine, std::uint64_t fileLine, std::size_t limit)
    : Error("Data line " + std::to_string(dataLine) + " holds a field longer than " +
            std::to_string(limit) + " bytes"),
      dataLine_(dataLine),
      fileLine_(fileLine),
      limit_(limit) {}
