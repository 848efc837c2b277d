// SPDX-License-Identifier: GPL-3.0-or-later
#include "pair_cells.h"

#include <algorithm>

#include "sample_file/line_rules.h"
#include "sample_file/pasted_block.h"
#include "sample_file/text_encoding.h"
#include "stats/sample_table.h"

namespace {

std::string_view TrimmedSpaces(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void AddCell(LineCells& cells, std::string_view cell) {
    if (cells.count < 3) cells.cells[cells.count] = cell;
    cells.count = std::min<std::size_t>(cells.count + 1, 3);
}

LineCells SplitAt(std::string_view line, char separator) {
    LineCells cells;
    for (;;) {
        const std::size_t at = line.find(separator);
        AddCell(cells, TrimmedSpaces(line.substr(0, at)));
        if (at == std::string_view::npos || cells.count == 3) return cells;
        line.remove_prefix(at + 1);
    }
}

LineCells SplitAtSpaces(std::string_view line) {
    LineCells cells;
    for (line = TrimmedSpaces(line); !line.empty() && cells.count < 3;) {
        const std::size_t end = std::min(line.find(' '), line.size());
        AddCell(cells, line.substr(0, end));
        line = TrimmedSpaces(line.substr(end));
    }
    return cells;
}

// UTF-8 that is known valid, to UTF-16.
std::u16string Utf16Of(std::string_view utf8) {
    std::u16string text;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto first = static_cast<unsigned char>(utf8[at]);
        const std::size_t length = first < 0x80 ? 1 : first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? first : first & (0x7F >> length);
        for (std::size_t i = 1; i < length; ++i) {
            code = (code << 6) | (static_cast<unsigned char>(utf8[at + i]) & 0x3F);
        }
        if (code < 0x10000) {
            text.push_back(static_cast<char16_t>(code));
        } else {
            text.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            text.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        }
        at += length;
    }
    return text;
}

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0; });
}

// The grid's Windows-1251 bytes of a cell without its digit groups; empty when anything but
// ASCII is left, which the grid's parser never takes.
bool JoinedAsciiCell(std::string_view cell, Encoding encoding, std::string& joined) {
    const std::u16string wide =
        Utf16Of(encoding == Encoding::Utf8 ? std::string(cell) : FromWindows1251(cell));
    bool removed = false;
    const std::u16string groupsJoined = WithoutGroupSeparators(wide, removed);
    if (std::any_of(groupsJoined.begin(), groupsJoined.end(), [](char16_t c) { return c > 0x7F; }))
        return false;
    joined.assign(groupsJoined.begin(), groupsJoined.end());
    return true;
}

bool IsNumber(std::string_view text) {
    try {
        ParseNumber(text);
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

}  // namespace

bool KeepsCommaRule(std::string_view line) {
    return std::count(line.begin(), line.end(), ',') == 1 &&
           line.find_first_of(";\t") == std::string_view::npos;
}

bool IsBlankLine(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

LineCells SplitLine(std::string_view line, Separation separation) {
    if (separation == Separation::Csv) {
        if (KeepsCommaRule(line)) return SplitAt(line, ',');
        LineCells whole;
        AddCell(whole, TrimmedSpaces(line));
        return whole;
    }
    if (line.find('\t') != std::string_view::npos) return SplitAt(line, '\t');
    if (line.find(';') != std::string_view::npos) return SplitAt(line, ';');
    return SplitAtSpaces(line);
}

CellReading ReadCell(std::string_view cell, Encoding encoding) {
    CellReading reading{CellReading::Kind::NotANumber, {}};
    if (IsAscii(cell)) {
        bool removed = false;
        const std::u16string joined =
            WithoutGroupSeparators(std::u16string(cell.begin(), cell.end()), removed);
        reading.text.assign(joined.begin(), joined.end());
    } else if (!JoinedAsciiCell(cell, encoding, reading.text)) {
        return reading;
    }
    ApplyPointRule(reading.text);
    if (!IsNumber(reading.text)) return reading;
    reading.kind = reading.text.size() > MaxCellTextBytes ? CellReading::Kind::TooLong
                                                          : CellReading::Kind::Number;
    return reading;
}

std::string Utf8Text(std::string_view bytes, Encoding encoding) {
    return encoding == Encoding::Utf8 ? std::string(bytes) : FromWindows1251(bytes);
}
