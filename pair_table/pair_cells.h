// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// How a line of a pair table parts into cells and how a cell becomes the grid's text.

enum class Encoding { Utf8, Windows1251 };

// The two ways a line may part: the locale's separators, or the comma of a CSV.
enum class Separation { Locale, Csv };

// Up to three cells, trimmed of spaces; three stands for "more than two".
struct LineCells {
    std::string_view cells[3];
    std::size_t count = 0;
};

// A line of exactly one comma and no semicolon or TAB: the lines a CSV of point decimals has.
bool KeepsCommaRule(std::string_view line);

bool IsBlankLine(std::string_view line);

// Locale: at TABs when the line has one, else at semicolons when it has one, else at runs of
// spaces. Csv: at the one comma of a line that keeps the comma rule; another line is one cell.
LineCells SplitLine(std::string_view line, Separation separation);

struct CellReading {
    enum class Kind { Number, NotANumber, TooLong } kind;
    // For a number: its text as a grid cell holds it.
    std::string text;
};

// A cell is a number when the grid's parser takes its text: digit groups joined as a pasted
// block's are, the point rule applied; longer than a cell may be, it is TooLong.
CellReading ReadCell(std::string_view cell, Encoding encoding);

// The text in UTF-8, for a message.
std::string Utf8Text(std::string_view bytes, Encoding encoding);
