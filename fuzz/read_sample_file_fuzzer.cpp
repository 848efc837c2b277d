// SPDX-License-Identifier: GPL-3.0-or-later

// Any bytes as an imported file: no crash, no stray allocation, and exactly the cells that the
// reading rules give, in the order a line-by-line reader sets them. The fuzz build reads in
// chunks of a few bytes and lowers the cell text limit, so that short inputs cross many chunk
// borders and reach the limit.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "read_sample_file_reference.h"
#include "require.h"
#include "sample_file/sample_file.h"

namespace {

// A file in memory, opened by its name like any file the user picks.
class MemoryFile {
public:
    explicit MemoryFile(std::string_view bytes) : fd_(memfd_create("sample", MFD_CLOEXEC)) {
        Require(fd_ >= 0 && write(fd_, bytes.data(), bytes.size()) == ssize_t(bytes.size()),
                "the input is stored as a file");
    }
    ~MemoryFile() { close(fd_); }
    std::string Path() const { return "/proc/self/fd/" + std::to_string(fd_); }

private:
    int fd_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const MemoryFile file(bytes);
    Import import;
    std::uint64_t bytesRead = 0;
    const auto progress = [&](std::uint64_t read, std::uint64_t fileSize) {
        Require(read >= bytesRead && read <= size && fileSize == size, "progress within the file");
        bytesRead = read;
    };
    const auto rowLine = [&](int row, std::uint64_t line) {
        Require(row == static_cast<int>(import.rowLines.size()) + 1, "rows in order");
        import.rowLines.push_back(line);
    };
    const ReadControl control{.progress = progress, .rowLine = rowLine};
    try {
        ReadSampleFile(
            file.Path(),
            [&](int column, int row, std::string_view text) {
                import.cells.push_back({column, row, std::string(text)});
            },
            control);
    } catch (const FieldTooLongError& error) {
        Require(error.Limit() == MaxCellTextBytes, "the limit reported");
        import.tooLongLine = error.DataLine();
        import.tooLongFileLine = error.FileLine();
    }
    Require(import == ReferenceImport(bytes), "the cells of the reading rules");
    return 0;
}
