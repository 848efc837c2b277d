// SPDX-License-Identifier: GPL-3.0-or-later

// Any bytes as a pasted block: no crash, and exactly the cells that the block rules give. The
// first byte picks how many lines and cells fit, as the current cell of the grid does.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "require.h"
#include "sample_file/pasted_block.h"

namespace {

constexpr char CtrlZ = 26;

std::string Cell(std::string_view text) {
    std::string cell(text);
    std::erase(cell, '\r');
    const size_t point = cell.find('.');
    if (point != std::string::npos) cell[point] = ',';
    return cell;
}

// The rules applied line by line, the plainest way there is.
PastedBlock ReferenceBlock(std::string_view text, size_t maxLines, size_t maxCells) {
    std::vector<std::string_view> lines;
    while (!text.empty() && text.front() != CtrlZ) {
        const size_t lineEnd = text.find('\n');
        lines.push_back(text.substr(0, lineEnd));
        text.remove_prefix(lineEnd == std::string_view::npos ? text.size() : lineEnd + 1);
    }
    bool table = false;
    for (const std::string_view line : lines) table = table || line.find('\t') != line.npos;
    PastedBlock block;
    for (std::string_view line : lines) {
        if (table && line.find('\t') == line.npos) continue;
        ++block.dataLineCount;
        if (block.lines.size() == maxLines) continue;
        std::vector<std::string>& cells = block.lines.emplace_back();
        while (cells.size() < maxCells) {
            const size_t tab = table ? line.find('\t') : line.npos;
            cells.push_back(Cell(line.substr(0, tab)));
            if (tab == line.npos) break;
            line.remove_prefix(tab + 1);
        }
    }
    return block;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t maxLines = data[0] % 51;
    const size_t maxCells = 1 + data[0] / 128;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const PastedBlock block = ReadPastedBlock(text, maxLines, maxCells);
    const PastedBlock reference = ReferenceBlock(text, maxLines, maxCells);
    Require(block.lines == reference.lines, "the cells of the block rules");
    Require(block.dataLineCount == reference.dataLineCount, "every data line counted");
    return 0;
}
