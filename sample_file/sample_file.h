#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "file_io_error.h"
#include "stats/sample_table.h"

// Writes the 53 lines of the sample file; throws FileIoError. An existing file is replaced
// only once every byte of the new one is written.
void WriteSampleFile(const std::string& path, const SampleTable& table);

// Sets one grid cell: column 1 (x) or 2 (y), row 1..50.
using CellSetter = std::function<void(int column, int row, std::string_view text)>;

// Reads any text file; each data line k <= 50 goes to row k as soon as it is read.
// Throws FileIoError.
void ReadSampleFile(const std::string& path, const CellSetter& setCell);
