// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "check/answers_text.h"
#include "check/check_items.h"

struct ParsedAnswers {
    AnswerSheet sheet;
    // The lines that gave nothing, each with its number and why.
    std::vector<LineProblem> problems;
    // The names of those lines that name no quantity, as written: such a line is only skipped.
    std::vector<std::string> unknownNames;

    // Whether every line gave an answer or named no quantity: an answers file written for
    // another program may hold lines this check does not judge.
    bool NoProblemButUnknownNames() const { return problems.size() == unknownNames.size(); }
};

// The answers of a file's bytes (UTF-8 or Windows-1251, LF or CR LF). A line that names no
// quantity, holds no number, or names one given before, is a problem and is skipped; a number
// with a decimal comma is kept in any locale, for its verdict to tell where a comma is none.
// The problems name a symbol of Student's law with the k = n − 2 of the sample of n pairs the
// answers are for. Throws AnswerLineTooLong and AnswersFileInUtf16.
ParsedAnswers ParseAnswers(std::string_view bytes, std::size_t n);

// The sheet as an answers file in UTF-8, each answer under its verdict as a comment line when
// `verdicts` are given, the summary at the top.
struct SheetVerdict;
std::string AnswersFileText(const AnswerSheet& sheet, const SheetVerdict* verdicts);
