// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "stats/errors.h"

// The failures of reading a table of pairs; each message is Russian, in UTF-8.

class PairTableInUtf16 : public Error {
public:
    PairTableInUtf16();
};

// A line that is no pair, names its number and, shown safely, what it holds.
class PairLineError : public Error {
public:
    static PairLineError NotANumber(std::uint64_t line, char column, std::string_view shown);
    static PairLineError OneValue(std::uint64_t line, std::string_view shown);
    static PairLineError MoreThanTwoValues(std::uint64_t line, std::string_view shown);
    static PairLineError BlankInside(std::uint64_t line);
    static PairLineError LineTooLong(std::uint64_t line);
    static PairLineError CellTooLong(std::uint64_t line, char column);

    std::uint64_t Line() const { return line_; }

private:
    PairLineError(std::uint64_t line, const std::string& message);

    std::uint64_t line_;
};

class NoPairsInHeadings : public Error {
public:
    NoPairsInHeadings();
};

class TooManyPairs : public Error {
public:
    TooManyPairs();
};

class TooFewPairs : public Error {
public:
    explicit TooFewPairs(std::size_t pairs);
    std::size_t Pairs() const { return pairs_; }

private:
    std::size_t pairs_;
};

// A text from the file as a message may show it: at most a few dozen characters, the control
// characters replaced, so that a binary file's bytes neither flood nor garble the message.
std::string ShownText(std::string_view utf8);
