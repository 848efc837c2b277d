// SPDX-License-Identifier: GPL-3.0-or-later

#include "pasted_block.h"

#include "line_rules.h"
#include "stats/sample_table.h"

namespace {

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

bool IsGroupSeparator(char16_t c) {
    return c == u' ' || c == u'\u00A0' || c == u'\u202F';
}

size_t DigitsAt(std::u16string_view text, size_t from) {
    size_t end = from;
    while (end < text.size() && IsDigit(text[end])) ++end;
    return end - from;
}

// Whether the digits at `from` may begin a grouped number: not a fraction's digits, and not
// digits that follow a separator after other digits ("12 34 567" is no grouped number).
bool MayBeginGroups(std::u16string_view cell, size_t from) {
    if (from == 0) return true;
    const char16_t before = cell[from - 1];
    if (before == u',' || before == u'.') return false;
    return !(IsGroupSeparator(before) && from >= 2 && IsDigit(cell[from - 2]));
}

// The end of the grouped number whose digits begin at `from`, or `from` when they are none.
size_t GroupedNumberEnd(std::u16string_view cell, size_t from) {
    const size_t firstGroup = DigitsAt(cell, from);
    if (firstGroup > 3 || !MayBeginGroups(cell, from)) return from;
    size_t end = from + firstGroup;
    bool grouped = false;
    while (end + 4 <= cell.size() && IsGroupSeparator(cell[end]) && DigitsAt(cell, end + 1) == 3) {
        end += 4;
        grouped = true;
    }
    // A separator with more digits after it: the groups are not a number's.
    if (end + 1 < cell.size() && IsGroupSeparator(cell[end]) && IsDigit(cell[end + 1])) {
        return from;
    }
    return grouped ? end : from;
}

// A character takes at most two UTF-16 code units, and the separators taken out are at most a
// quarter of what a cell holds: a cell of more units than this is past the limit whatever it is.
constexpr size_t MaxCellUnits = 2 * MaxCellTextBytes;

std::string CellText(std::u16string_view cell, const CellBytes& toBytes, PastedBlock& block) {
    if (cell.size() > MaxCellUnits) {
        block.cellPastTheLimit = true;
        return {};
    }
    bool removed = false;
    std::string bytes = toBytes(WithoutGroupSeparators(cell, removed));
    if (bytes.size() > MaxCellTextBytes) {
        block.cellPastTheLimit = true;
        return {};
    }
    block.groupSeparatorsRemoved = block.groupSeparatorsRemoved || removed;
    ApplyPointRule(bytes);
    return bytes;
}

std::vector<std::string> SplitCells(std::u16string_view line, bool table, size_t maxCells,
                                    const CellBytes& toBytes, PastedBlock& block) {
    std::vector<std::string> cells;
    while (cells.size() < maxCells) {
        const size_t tab = table ? line.find(u'\t') : std::u16string_view::npos;
        cells.push_back(CellText(line.substr(0, tab), toBytes, block));
        if (tab == std::u16string_view::npos) break;
        line.remove_prefix(tab + 1);
    }
    return cells;
}

// The lines of a block, of which only the first ones that fit are kept (both those with a TAB
// and all, since whether the block is a table is known only at its end) and the rest counted.
struct BlockLines {
    std::vector<std::u16string_view> all;
    std::vector<std::u16string_view> withTab;
    size_t count = 0;
    size_t countWithTab = 0;
};

BlockLines SplitLines(std::u16string_view text, size_t maxLines) {
    BlockLines lines;
    const char16_t* at = text.data();
    const char16_t* const end = at + text.size();
    while (at != end && *at != CtrlZ) {
        const char16_t* const lineStart = at;
        bool hasTab = false;
        // Most characters are above every control character that matters here.
        for (; at != end; ++at) {
            if (*at > u'\r') continue;
            if (*at == u'\n' || *at == u'\r') break;
            if (*at == u'\t') hasTab = true;
        }
        const std::u16string_view line(lineStart, static_cast<size_t>(at - lineStart));
        if (at != end) at += (*at == u'\r' && at + 1 != end && at[1] == u'\n') ? 2 : 1;
        ++lines.count;
        if (lines.all.size() < maxLines) lines.all.push_back(line);
        if (!hasTab) continue;
        ++lines.countWithTab;
        if (lines.withTab.size() < maxLines) lines.withTab.push_back(line);
    }
    return lines;
}

}  // namespace

std::u16string WithoutGroupSeparators(std::u16string_view cell, bool& removed) {
    std::u16string joined;
    joined.reserve(cell.size());
    for (size_t at = 0; at < cell.size();) {
        const size_t end = IsDigit(cell[at]) ? GroupedNumberEnd(cell, at) : at;
        if (end == at) {
            const size_t digits = DigitsAt(cell, at);
            const size_t next = at + (digits == 0 ? 1 : digits);
            joined.append(cell.substr(at, next - at));
            at = next;
            continue;
        }
        for (; at < end; ++at) {
            if (!IsGroupSeparator(cell[at])) joined.push_back(cell[at]);
        }
        removed = true;
    }
    return joined;
}

PastedBlock ReadPastedBlock(std::u16string_view text, size_t maxLines, size_t maxCells,
                            const CellBytes& toBytes) {
    const BlockLines lines = SplitLines(text, maxLines);
    const bool table = lines.countWithTab > 0;
    PastedBlock block;
    block.dataLineCount = table ? lines.countWithTab : lines.count;
    for (const std::u16string_view line : table ? lines.withTab : lines.all) {
        block.lines.push_back(SplitCells(line, table, maxCells, toBytes, block));
    }
    if (block.cellPastTheLimit) block.lines.clear();
    return block;
}
