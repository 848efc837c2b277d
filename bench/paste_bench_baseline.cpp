// SPDX-License-Identifier: GPL-3.0-or-later

#include "paste_bench_baseline.h"

#include <QList>
#include <cstring>
#include <string_view>

#include "app/cp1251.h"
#include "sample_file/line_rules.h"

namespace {

// Every character of the benchmark's text is ASCII, which the old table passed through.
std::string ToCp1251ByUcs4(const QString& text) {
    std::string bytes;
    for (const char32_t character : text.toUcs4()) {
        bytes.push_back(character < 0x80 ? static_cast<char>(character)
                                         : ToCp1251(QString::fromUcs4(&character, 1)).front());
    }
    return bytes;
}

void AppendWithoutCr(std::string& field, const char* from, const char* end) {
    for (const char* cr; (cr = FindByte(from, end, '\r')); from = cr + 1) field.append(from, cr);
    field.append(from, end);
}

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

BaselineBlock ReadBytes(std::string_view text, size_t maxLines, size_t maxCells) {
    if (text.empty()) return {};
    const char* from = text.data();
    const char* end = BlockEnd(from, from + text.size());
    const bool table = FindByte(from, end, '\t') != nullptr;
    BaselineBlock block;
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

}  // namespace

BaselineBlock BaselinePastedBlock(const QString& text, size_t maxLines, size_t maxCells) {
    return ReadBytes(ToCp1251ByUcs4(text), maxLines, maxCells);
}
