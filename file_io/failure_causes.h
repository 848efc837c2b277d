// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

#include "file_io_error.h"

// The cause of a file failure in Russian, for the commands that speak Russian throughout: the
// terminal's --steps, --check and --report, and the worked solution's and the answer check's
// windows. The main window's boxes keep FileIoError's own message ("File not found", "I/O error
// 21"), which is the text they have always shown.
std::string RussianCause(const FileIoError& error);

// «sample2d: NAME: cause», the terminal's line for a file that failed; `shownName` as the
// terminal shows file names.
std::string FileFailureMessage(std::string_view shownName, const FileIoError& error);
