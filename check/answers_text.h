// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "stats/errors.h"
#include "stats/sample_table.h"

// A student's answers file holds a few dozen short lines; anything far larger is no such file,
// and is refused before it is read.
inline constexpr std::size_t MaxAnswersFileBytes = 1024 * 1024;
// A line may be as long as a cell's text, no longer; as long as the users' cells in the fuzz
// build too, whose shorter cells would keep every long value away from the judge.
inline constexpr std::size_t MaxAnswerLineBytes = UsersMaxCellTextBytes;

class AnswersFileTooLarge : public Error {
public:
    AnswersFileTooLarge();
};

class AnswerLineTooLong : public Error {
public:
    explicit AnswerLineTooLong(int line);
};

// Notepad saves «Unicode» as UTF-16 with a byte order mark: a text the check does not read.
class AnswersFileInUtf16 : public Error {
public:
    AnswersFileInUtf16();
};

// The bytes of a regular file of at most MaxAnswersFileBytes; throws FileIoError or
// AnswersFileTooLarge. A directory, pipe or device is refused before the first read.
std::string ReadAnswersFile(const std::string& path);

// The text in UTF-8: the bytes as they are when they are valid UTF-8 (a byte order mark
// dropped), otherwise read as Windows-1251. Throws AnswersFileInUtf16 for bytes that begin with
// a UTF-16 byte order mark.
std::string DecodeAnswersText(std::string_view bytes);

// One line `name = value`, both trimmed.
struct AnswerLine {
    int line;
    std::string name;
    std::string value;
};

struct LineProblem {
    int line;
    std::string message;  // Russian, UTF-8
};

struct AnswerLines {
    std::vector<AnswerLine> lines;
    std::vector<LineProblem> problems;
};

// Splits a file's bytes at LF or CR LF and decodes them (DecodeAnswersText); blank lines and
// lines whose first non-blank character is "#" are skipped, a line without "=" or without a
// name is a problem. A line `name < bound` without "=", as R prints a tiny p («p-value <
// 2.2e-16»), keeps «< bound» as its value. Throws AnswerLineTooLong for a line of more than
// MaxAnswerLineBytes of the file, whatever its text takes in UTF-8, and AnswersFileInUtf16.
AnswerLines SplitAnswerLines(std::string_view bytes);
