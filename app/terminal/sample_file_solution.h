// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "solution/worked_solution.h"
#include "stats/errors.h"
#include "stats/sample_table.h"

// The worked solution of a sample file for the terminal commands that need one (--steps,
// --check, --report), or why there is none, in words a student can act on.

// The file gives no solution. The message is Russian UTF-8 without the file's name, which every
// command puts in its own place: the file's cause («нет такого файла»), or where the first cell
// that is no number stands and what it holds («строка 5, x: «17,1» — не число»), a cell's
// control characters shown as "?".
class SampleFileFailure : public Error {
public:
    using Error::Error;
};

struct SolvedSampleFile {
    SampleTable table;
    WorkedSolution solution;
};

// Reads the file as the import does and works out its solution; throws SampleFileFailure (or
// std::bad_alloc).
SolvedSampleFile SolveSampleFile(const std::string& fileName);
