#include "sample_file.h"

#include <fcntl.h>

#include <cerrno>

#include "file_descriptor.h"
#include "replacement_file.h"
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
    ReplacementFile file(path);
    file.Write(SampleFileBytes(table));
    file.Commit();
}

void ReadSampleFile(const std::string& path, const CellSetter& setCell) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) throw FileIoError::FromErrno(errno, path);
    SampleFileReader(file.Get(), path, setCell).ReadAll();
    if (file.Close() != 0) throw FileIoError::FromErrno(errno, path);
}
