// SPDX-License-Identifier: GPL-3.0-or-later

#include "pasted_block.h"

#include "line_rules.h"

namespace {

// Where the block ends: its end, or a Ctrl-Z at a line start.
const char* BlockEnd(const char* start, const char* end) {
    for (const char *from = start, *mark; (mark = FindByte(from, end, CtrlZ)); from = mark + 1) {
        if (mark == start || mark[-1] == '\n') return mark;
    }
    return end;
}

std::vector<std::string> SplitCells(const char* from, const char* end, bool table,
                                    size_t maxCells) {
    std::vector<std::string> cells;
    while (cells.size() < maxCells) {
        const char* tab = table ? FindByte(from, end, '\t') : nullptr;
        const char* cellEnd = tab ? tab : end;
        std::string& cell = cells.emplace_back();
        AppendWithoutCr(cell, from, cellEnd);
        ApplyPointRule(cell);
        if (!tab) break;
        from = tab + 1;
    }
    return cells;
}

}  // namespace

PastedBlock ReadPastedBlock(std::string_view text, size_t maxLines, size_t maxCells) {
    if (text.empty()) return {};
    const char* from = text.data();
    const char* end = BlockEnd(from, from + text.size());
    const bool table = FindByte(from, end, '\t') != nullptr;
    PastedBlock block;
    while (from != end) {
        const char* lineEnd = FindByte(from, end, '\n');
        if (!lineEnd) lineEnd = end;
        if (!table || FindByte(from, lineEnd, '\t')) {
            ++block.dataLineCount;
            if (block.lines.size() < maxLines) {
                block.lines.push_back(SplitCells(from, lineEnd, table, maxCells));
            }
        }
        from = lineEnd == end ? end : lineEnd + 1;
    }
    return block;
}
