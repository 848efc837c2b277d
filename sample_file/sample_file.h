// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <string_view>

#include "file_io/file_io_error.h"
#include "import_errors.h"
#include "stats/sample_table.h"

// Writes the 53 lines of the sample file with CR LF ends; throws FileIoError. An existing file
// (or the file a symbolic link leads to) keeps its owner, group, mode, ACL, extended attributes
// and links, and on failure its old bytes (see ReplaceFile).
void WriteSampleFile(const std::string& path, const SampleTable& table);

// Sets one grid cell: column 1 (x) or 2 (y), row 1..50.
using CellSetter = std::function<void(int column, int row, std::string_view text)>;

// How another thread follows an import and stops it, and where the rows stood in the file.
struct ReadControl {
    // Once a stop is requested the import ends with ImportCancelled, also while it waits for a
    // file that blocks.
    std::stop_token stop = {};
    // Called on the reading thread after every chunk read (up to 64 KiB), so it should only
    // note the figures. fileSize is the size at the open: 0 for a kernel file that does not
    // know its size, and bytesRead passes it when the file grows meanwhile.
    std::function<void(std::uint64_t bytesRead, std::uint64_t fileSize)> progress = {};
    // Called on the reading thread once row `row` is set, with the file's line it came from
    // (the first line is 1), for a message that points at the line in an editor.
    std::function<void(int row, std::uint64_t line)> rowLine = {};
};

// Reads a regular file to its end; each data line k <= 50 goes to row k as soon as it is read,
// later data lines are read but not kept. A directory, pipe or device is refused before the first
// read (codes 21 and 3). A field of data line k <= 50 longer than MaxCellTextBytes ends the
// import with FieldTooLongError before row k is set; no more than that many bytes of a field are
// ever held. Throws FileIoError, FieldTooLongError or ImportCancelled; cells set before stay set.
void ReadSampleFile(const std::string& path, const CellSetter& setCell,
                    const ReadControl& control = {});

// The sample that the import reads from the file into an empty grid, for the commands that have
// no grid. Throws as ReadSampleFile does.
SampleTable ReadSampleTable(const std::string& path);

// The same with the file's line of each row read, for the commands that point at a cell.
struct SampleFileTable {
    SampleTable table;
    // The data lines read into rows, 0..SampleSize; the later rows are empty.
    int pairs = 0;
    // lines[row - 1]: the file's line of row 1..pairs, counted from 1.
    std::array<std::uint64_t, SampleSize> lines{};
};
SampleFileTable ReadSampleFileTable(const std::string& path);
