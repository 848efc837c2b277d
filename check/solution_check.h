// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "check/check_items.h"
#include "check/enclosure.h"
#include "solution/quantity.h"
#include "solution/worked_solution.h"

enum class Grade {
    Right,               // the exact value or the solution's rounding of it; the right words
    TableValue,          // a printed table's value of a critical point
    RightGivenRounding,  // what the student's own rounded earlier values give
    TooCoarse,           // near, with fewer than two significant digits
    AlmostRight,         // off by a unit of the last digit; a link's level or direction alone
    Wrong,               // also when it follows from a wrong earlier value: see carriedFrom
    NotANumber,          // no number where one is due
    NotUnderstood,       // words that say nothing the check knows
};

struct Verdict {
    Grade grade;
    std::string explanation;  // why, in Russian; may be empty
    // The significant digits the value was read with, to show the exact value alike.
    int digits = 0;
    // Where the error began, when the value is wrong only because an earlier one is.
    std::optional<Quantity> carriedFrom = std::nullopt;

    bool Accepted() const {
        return grade == Grade::Right || grade == Grade::TableValue ||
               grade == Grade::RightGivenRounding;
    }
    // What every view says of it for a sample of n pairs, a symbol of Student's law with its
    // k = n − 2: «верно», «неверно, но следует из вашего значения t_кр(0,05; 10)», …
    std::string Words(std::size_t n) const;
};

struct SheetVerdict {
    std::vector<std::optional<Verdict>> items;  // by CheckItems() index, empty where unanswered
    int answered = 0;
    int accepted = 0;
    std::optional<std::size_t> firstWrong;  // the first «неверно» in the worked order
    std::string summary;  // «Верно 11 из 14; первая ошибка: s²x», «Ответов нет: ничего не принято»
    std::size_t sampleSize = 0;  // the pairs of the sample judged against

    // Nothing is accepted of a sheet without answers.
    bool AllAccepted() const { return answered > 0 && accepted == answered; }
};

struct ParsedAnswers;

// Judges a student's values against one worked solution, which must outlive it.
class SolutionCheck {
public:
    explicit SolutionCheck(const WorkedSolution& solution);

    SheetVerdict Judge(const AnswerSheet& sheet) const;
    // The parsed file's sheet; the summary names the lines skipped for a name of no quantity.
    SheetVerdict Judge(const ParsedAnswers& answers) const;
    // The exact value at the digits of the verdict (four when it read none), its zeros kept, as
    // plain Unicode text with DecimalMark(): «0,8831110», «−1,000·10⁹»; or the words.
    std::string ExactText(std::size_t item, const Verdict& verdict) const;

    const WorkedSolution& Solution() const { return solution_; }
    const Enclosure& ExactEnclosure(Quantity q) const;

private:
    const WorkedSolution& solution_;
    std::vector<Enclosure> exact_;
};
