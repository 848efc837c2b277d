// SPDX-License-Identifier: GPL-3.0-or-later

#include "sample_file.h"

#include <fcntl.h>

#include <cerrno>

#include "file_io/file_descriptor.h"
#include "file_io/regular_file.h"
#include "file_io/replacement_file.h"
#include "file_io/system_calls.h"
#include "sample_file_reader.h"

namespace {

// The heading in Windows-1251, written as bytes because this source is UTF-8:
// "Значения двумерной выборки по ТВиМС:" CR LF
// "(можно выделить все значения и вставить в Excel)" CR LF
// " " CR LF
constexpr std::string_view Heading =
    "\xC7\xED\xE0\xF7\xE5\xED\xE8\xFF \xE4\xE2\xF3\xEC\xE5\xF0\xED\xEE\xE9 "
    "\xE2\xFB\xE1\xEE\xF0\xEA\xE8 \xEF\xEE \xD2\xC2\xE8\xCC\xD1:\r\n"
    "(\xEC\xEE\xE6\xED\xEE \xE2\xFB\xE4\xE5\xEB\xE8\xF2\xFC \xE2\xF1\xE5 "
    "\xE7\xED\xE0\xF7\xE5\xED\xE8\xFF \xE8 \xE2\xF1\xF2\xE0\xE2\xE8\xF2\xFC \xE2 "
    "Excel)\r\n"
    " \r\n";

std::string SampleFileBytes(const SampleTable& table) {
    std::string bytes(Heading);
    for (int row = 1; row <= SampleSize; ++row) {
        bytes.append(table.X(row)).append("\t").append(table.Y(row)).append("\r\n");
    }
    return bytes;
}

}  // namespace

void WriteSampleFile(const std::string& path, const SampleTable& table) {
    ReplaceFile(path, SampleFileBytes(table));
}

// O_NONBLOCK keeps the open from waiting for a pipe's writer and O_NOCTTY keeps a terminal from
// becoming ours. The flag stays afterwards: a kernel file under /proc that fstat() calls regular
// may have nothing to read for ever (/proc/kmsg), and then its read answers EAGAIN and the reader
// waits where a stop reaches it. A true regular file ignores the flag.
void ReadSampleFile(const std::string& path, const CellSetter& setCell,
                    const ReadControl& control) {
    FileDescriptor file(
        systemCalls.open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0));
    if (file.Get() < 0) throw FileIoError::FromErrno(errno, path);
    const off_t size = RegularFileInfo(file.Get(), path).st_size;
    SampleFileReader(file.Get(), path, static_cast<std::uint64_t>(size), setCell, control)
        .ReadAll();
    if (file.Close() != 0) throw FileIoError::FromErrno(errno, path);
}

SampleTable ReadSampleTable(const std::string& path) {
    return ReadSampleFileTable(path).table;
}

SampleFileTable ReadSampleFileTable(const std::string& path) {
    SampleFileTable read;
    const ReadControl control{.rowLine = [&read](int row, std::uint64_t line) {
        read.pairs = row;
        read.lines.at(static_cast<std::size_t>(row - 1)) = line;
    }};
    ReadSampleFile(
        path,
        [&read](int column, int row, std::string_view text) {
            read.table.SetCell(column, row, std::string(text));
        },
        control);
    return read;
}
