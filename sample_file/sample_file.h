#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "file_io_error.h"
#include "stats/sample_table.h"

// Writes the 53 lines of the sample file with CR LF ends; throws FileIoError. An existing file
// (or the file a symbolic link leads to) keeps its owner, group, mode, ACL, extended attributes
// and links, and on failure its old bytes (see ReplaceFile).
void WriteSampleFile(const std::string& path, const SampleTable& table);

// Sets one grid cell: column 1 (x) or 2 (y), row 1..50.
using CellSetter = std::function<void(int column, int row, std::string_view text)>;

// Reads a regular file to its end; each data line k <= 50 goes to row k as soon as it is read,
// later data lines are read but not kept. A directory, pipe or device is refused before the first
// read (codes 21 and 3). Throws FileIoError; cells set before it stay set.
void ReadSampleFile(const std::string& path, const CellSetter& setCell);
