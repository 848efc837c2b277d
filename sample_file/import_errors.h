// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>

#include "stats/errors.h"

// A data line that goes to a row holds a field longer than MaxCellTextBytes. The import stops
// before that line; the rows before it keep their new texts. The user's text is composed where
// the box is shown, from DataLine() and Limit(); a terminal message names FileLine(), the line
// an editor shows.
class FieldTooLongError : public Error {
public:
    FieldTooLongError(int dataLine, std::uint64_t fileLine, std::size_t limit);
    int DataLine() const { return dataLine_; }
    std::uint64_t FileLine() const { return fileLine_; }
    std::size_t Limit() const { return limit_; }

private:
    int dataLine_;
    std::uint64_t fileLine_;
    std::size_t limit_;
};

// The import was stopped on request; the rows set before stay, as after a read failure.
class ImportCancelled : public Error {
public:
    ImportCancelled() : Error("Import cancelled") {}
};
