// SPDX-License-Identifier: GPL-3.0-or-later

// Any bytes as a table of pairs: no crash, no stray allocation, and either pairs every one of
// which the grid's parser takes, on consecutive lines, or a failure whose message is valid UTF-8
// without a control character. The fuzz build reads in chunks of a few bytes and lowers the cell
// text limit, so that short inputs cross many chunk borders and reach the limits.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pair_table/pair_table.h"
#include "require.h"
#include "sample_file/text_encoding.h"
#include "stats/number_text.h"

namespace {

class MemoryFile {
public:
    explicit MemoryFile(std::string_view bytes) : fd_(memfd_create("pairs", MFD_CLOEXEC)) {
        Require(fd_ >= 0 && write(fd_, bytes.data(), bytes.size()) == ssize_t(bytes.size()),
                "the input is stored as a file");
    }
    ~MemoryFile() { close(fd_); }
    std::string Path() const { return "/proc/self/fd/" + std::to_string(fd_); }

private:
    int fd_;
};

bool HasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetDecimalMark(',');
    const MemoryFile file(std::string_view(reinterpret_cast<const char*>(data), size));
    try {
        const PairTable table = ReadPairTable(file.Path());
        Require(table.Size() >= FewestPairs && table.Size() <= MostPairs,
                "a size within the limits");
        for (std::size_t i = 0; i < table.Size(); ++i) {
            Require(table.X(i).size() <= MaxCellTextBytes && table.Y(i).size() <= MaxCellTextBytes,
                    "cells within the limit");
            ParseNumber(table.X(i));
            ParseNumber(table.Y(i));
            Require(i == 0 || table.Line(i) == table.Line(i - 1) + 1, "consecutive lines");
        }
    } catch (const Error& error) {
        Require(IsValidUtf8(error.Message()) && !HasControlCharacter(error.Message()),
                "a message safe to show");
    }
    return 0;
}
