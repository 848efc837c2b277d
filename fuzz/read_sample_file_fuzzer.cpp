// Any bytes as an imported file: no crash, no stray allocation, and exactly the cells that the
// reading rules give, in the order a line-by-line reader sets them.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "require.h"
#include "sample_file/sample_file.h"

namespace {

struct Cell {
    int column;
    int row;
    std::string text;
    bool operator==(const Cell&) const = default;
};

constexpr char CtrlZ = 26;

// No CR stays in a field: one before LF is part of the line end, a lone one is left out.
std::string WithoutCr(std::string_view text) {
    std::string field(text);
    std::erase(field, '\r');
    return field;
}

void ApplyPointRule(std::string& field) {
    const size_t point = field.find('.');
    if (point != std::string::npos) field[point] = ',';
}

// The reading rules applied to the whole file at once, the plainest way there is.
std::vector<Cell> ReferenceCells(std::string_view file) {
    std::vector<Cell> cells;
    int dataLines = 0;
    while (!file.empty() && file.front() != CtrlZ) {
        const size_t lineEnd = file.find('\n');
        const std::string_view line = file.substr(0, lineEnd);
        file.remove_prefix(lineEnd == std::string_view::npos ? file.size() : lineEnd + 1);
        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos || ++dataLines > SampleSize) continue;
        std::string x = WithoutCr(line.substr(0, tab));
        std::string y = WithoutCr(line.substr(tab + 1));
        ApplyPointRule(x);
        ApplyPointRule(y);
        cells.push_back({SampleTable::ColumnX, dataLines, x});
        cells.push_back({SampleTable::ColumnY, dataLines, y});
    }
    return cells;
}

// The reader works in 64 KiB chunks. An input whose first byte has the high bit set is put
// behind a run of its second byte that ends just past the first chunk border, so that lines,
// fields, CR LF pairs and Ctrl-Z marks of the input straddle it.
constexpr size_t ChunkSize = 64 * 1024;

std::string FileBytes(const uint8_t* data, size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    if (size < 2 || data[0] < 0x80) return std::string(bytes, size);
    std::string file(ChunkSize - 1 - (data[0] & 0x7F), static_cast<char>(data[1]));
    return file.append(bytes + 2, size - 2);
}

// A file in memory, opened by its name like any file the user picks.
class MemoryFile {
public:
    explicit MemoryFile(const std::string& bytes) : fd_(memfd_create("sample", MFD_CLOEXEC)) {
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
    const std::string bytes = FileBytes(data, size);
    const MemoryFile file(bytes);
    std::vector<Cell> cells;
    ReadSampleFile(file.Path(), [&](int column, int row, std::string_view text) {
        cells.push_back({column, row, std::string(text)});
    });
    Require(cells == ReferenceCells(bytes), "the cells of the reading rules");
    return 0;
}
