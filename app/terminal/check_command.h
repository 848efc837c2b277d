// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <string>

#include "solution/worked_solution.h"

class TerminalOutput;

// --check: the sample read as the import reads it, the answers file judged against its worked
// solution (its forecast made at `forecast`), one line an answer on `out` in UTF-8 with five
// TAB-separated fields (name, the student's value, the verdict, the exact value at the student's
// digits when `show`, the explanation), then the summary; a control character from the file shows
// as "?" in them. A skipped line of the answers file is told on `err`. Returns 0 when every answer
// is accepted, 1 when any is not or a line was skipped, 2 when a file cannot be read or its sample
// does not calculate.
int RunCheckCommand(const std::string& sampleFile, const std::string& answersFile, bool show,
                    const ForecastPoint& forecast, TerminalOutput& out, std::FILE* err = stderr);
