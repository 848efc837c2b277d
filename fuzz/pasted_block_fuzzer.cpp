// SPDX-License-Identifier: GPL-3.0-or-later

// Any text as a pasted block: no crash, and exactly the cells that the block rules give. The
// first byte picks how many lines and cells fit, as the current cell of the grid does; every
// further byte is a UTF-16 code unit of the same value (0xA0 the no-break space), except 0xFF,
// which stands for U+202F, the narrow no-break space that also parts digit groups.
#include <cstddef>
#include <cstdint>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "require.h"
#include "sample_file/pasted_block.h"
#include "stats/sample_table.h"

namespace {

constexpr char16_t CtrlZ = 26;

std::string Narrowed(std::u16string_view cell) {
    std::string bytes;
    for (const char16_t unit : cell) bytes.push_back(unit < 256 ? static_cast<char>(unit) : '?');
    return bytes;
}

bool IsGroupSeparator(char16_t unit) {
    return unit == u' ' || unit == u'\u00A0' || unit == u'\u202F';
}

// The cell drawn in the characters that decide about digit groups: digits, "s" for a
// separator, the two decimal separators and "o" for anything else.
std::string Shape(std::u16string_view cell) {
    std::string shape;
    for (const char16_t unit : cell) {
        if (unit >= u'0' && unit <= u'9') {
            shape.push_back(static_cast<char>(unit));
        } else if (IsGroupSeparator(unit)) {
            shape.push_back('s');
        } else if (unit == u',' || unit == u'.') {
            shape.push_back(static_cast<char>(unit));
        } else {
            shape.push_back('o');
        }
    }
    return shape;
}

// A grouped number: one to three digits that begin no fraction and follow no separated digits,
// then groups of three, with neither a digit nor a separated digit after them.
const std::regex GroupedNumber("(^|^s|[^0-9.,s]|[^0-9]s)([0-9]{1,3}(s[0-9]{3})+)(?![0-9]|s[0-9])");

std::u16string WithoutGroupSeparators(std::u16string_view cell, bool& removed) {
    const std::string shape = Shape(cell);
    std::vector<bool> dropped(cell.size());
    for (auto match = std::sregex_iterator(shape.begin(), shape.end(), GroupedNumber);
         match != std::sregex_iterator(); ++match) {
        const size_t from = static_cast<size_t>(match->position(2));
        for (size_t at = from; at < from + static_cast<size_t>(match->length(2)); ++at) {
            if (shape[at] == 's') dropped[at] = removed = true;
        }
    }
    std::u16string joined;
    for (size_t at = 0; at < cell.size(); ++at) {
        if (!dropped[at]) joined.push_back(cell[at]);
    }
    return joined;
}

struct Reference {
    PastedBlock block;
    bool groupsJoined = false;
};

void AddCell(std::vector<std::string>& cells, std::u16string_view text, Reference& reference) {
    bool removed = false;
    std::string cell = Narrowed(WithoutGroupSeparators(text, removed));
    if (cell.size() > MaxCellTextBytes) reference.block.cellPastTheLimit = true;
    reference.groupsJoined = reference.groupsJoined || removed;
    const size_t point = cell.find('.');
    if (point != std::string::npos) cell[point] = ',';
    cells.push_back(cell);
}

// The lines at LF, CR LF or a lone CR, up to a Ctrl-Z at a line start.
std::vector<std::u16string_view> Lines(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    while (!text.empty() && text.front() != CtrlZ) {
        const size_t lineEnd = text.find_first_of(u"\r\n");
        lines.push_back(text.substr(0, lineEnd));
        if (lineEnd == std::u16string_view::npos) break;
        const bool crLf = text.substr(lineEnd, 2) == u"\r\n";
        text.remove_prefix(lineEnd + (crLf ? 2 : 1));
    }
    return lines;
}

// The rules applied line by line, the plainest way there is.
Reference ReferenceBlock(std::u16string_view text, size_t maxLines, size_t maxCells) {
    const std::vector<std::u16string_view> lines = Lines(text);
    bool table = false;
    for (const std::u16string_view line : lines) table = table || line.find(u'\t') != line.npos;
    Reference reference;
    PastedBlock& block = reference.block;
    for (std::u16string_view line : lines) {
        if (table && line.find(u'\t') == line.npos) continue;
        ++block.dataLineCount;
        if (block.lines.size() == maxLines) continue;
        std::vector<std::string>& cells = block.lines.emplace_back();
        while (cells.size() < maxCells) {
            const size_t tab = table ? line.find(u'\t') : line.npos;
            AddCell(cells, line.substr(0, tab), reference);
            if (tab == line.npos) break;
            line.remove_prefix(tab + 1);
        }
    }
    if (block.cellPastTheLimit) block.lines.clear();
    return reference;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t maxLines = data[0] % 51;
    const size_t maxCells = 1 + data[0] / 128;
    std::u16string text;
    for (size_t at = 1; at < size; ++at) text.push_back(data[at] == 0xFF ? u'\u202F' : data[at]);
    const PastedBlock block = ReadPastedBlock(text, maxLines, maxCells, Narrowed);
    const Reference reference = ReferenceBlock(text, maxLines, maxCells);
    Require(block.cellPastTheLimit == reference.block.cellPastTheLimit, "the cell limit");
    Require(block.lines == reference.block.lines, "the cells of the block rules");
    Require(block.dataLineCount == reference.block.dataLineCount, "every data line counted");
    Require(block.cellPastTheLimit || block.groupSeparatorsRemoved == reference.groupsJoined,
            "joined digit groups told");
    return 0;
}
