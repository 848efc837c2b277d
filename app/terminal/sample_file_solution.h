// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "solution/worked_solution.h"
#include "stats/errors.h"
#include "stats/sample_table.h"

// The worked solution of a sample file for the terminal commands that need one (--steps,
// --check, --report), or why there is none, in words a student can act on. The file is the
// program's own sample file of 50 pairs, read as the import reads it, or a table of 3 to
// 100 000 pairs (see ReadPairTable).

// The file gives no solution. The message is Russian UTF-8 without the file's name, which every
// command puts in its own place: the file's cause («нет такого файла»), or where the first cell
// that is no number stands and what it holds («строка 5, x: «17,1» — не число»), a cell's
// control characters shown as "?".
class SampleFileFailure : public Error {
public:
    using Error::Error;
};

struct SolvedSampleFile {
    // The grid's 50 rows for a sample of 50 pairs, which the main window would calculate; empty
    // for any other n.
    SampleTable table;
    // Every pair's cell texts, row 1 first.
    std::vector<CellTextPair> pairs;
    WorkedSolution solution;
};

// Reads the file as the import does and works out its solution. A file that the import leaves
// short of 50 rows without a wrong cell, or that holds more than 50 pairs, is read as a table of
// pairs instead. The forecast is made at the point given. Throws SampleFileFailure (or
// std::bad_alloc).
SolvedSampleFile SolveSampleFile(const std::string& fileName, const ForecastPoint& forecast = {});
