// SPDX-License-Identifier: GPL-3.0-or-later
#include "pair_table_errors.h"

#include "pair_table.h"

namespace {

// Enough to recognise a line; the whole of it is in the file.
constexpr std::size_t MaxShownCharacters = 40;
constexpr std::string_view ReplacementCharacter = "\uFFFD";

std::size_t Utf8Length(unsigned char first) {
    if (first < 0x80) return 1;
    if (first < 0xE0) return 2;
    return first < 0xF0 ? 3 : 4;
}

// C0, DEL and C1: a terminal or a box would act on them or show nothing.
bool IsControl(std::string_view character) {
    const auto first = static_cast<unsigned char>(character[0]);
    if (first < 0x20 || first == 0x7F) return true;
    return first == 0xC2 && character.size() == 2 &&
           static_cast<unsigned char>(character[1]) < 0xA0;
}

std::string LineName(std::uint64_t line) {
    return "Строка " + std::to_string(line);
}

}  // namespace

std::string ShownText(std::string_view utf8) {
    std::string shown;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < utf8.size(); ++characters) {
        if (characters == MaxShownCharacters) return shown + "…";
        const std::size_t length =
            std::min(Utf8Length(static_cast<unsigned char>(utf8[at])), utf8.size() - at);
        const std::string_view character = utf8.substr(at, length);
        if (character == "\t") {
            shown += ' ';
        } else if (IsControl(character)) {
            shown += ReplacementCharacter;
        } else {
            shown += character;
        }
        at += length;
    }
    return shown;
}

PairTableInUtf16::PairTableInUtf16()
    : Error(
          "Таблица пар записана в UTF-16: эта кодировка не поддерживается, сохраните её в "
          "UTF-8 или Windows-1251") {}

PairLineError::PairLineError(std::uint64_t line, const std::string& message)
    : Error(message), line_(line) {}

PairLineError PairLineError::NotANumber(std::uint64_t line, char column, std::string_view shown) {
    return {line, LineName(line) + ", " + column + ": «" + std::string(shown) + "» — не число"};
}

PairLineError PairLineError::OneValue(std::uint64_t line, std::string_view shown) {
    return {line, LineName(line) + ": «" + std::string(shown) +
                      "» — одно значение, а нужна пара x и y через TAB, «;» или пробел"};
}

PairLineError PairLineError::MoreThanTwoValues(std::uint64_t line, std::string_view shown) {
    return {line, LineName(line) + ": «" + std::string(shown) +
                      "» — больше двух значений, а нужна пара x и y"};
}

PairLineError PairLineError::BlankInside(std::uint64_t line) {
    return {line, LineName(line) + " пустая, а ниже неё таблица продолжается"};
}

PairLineError PairLineError::LineTooLong(std::uint64_t line) {
    return {line, LineName(line) + " длиннее " + std::to_string(MaxPairLineBytes) + " байт"};
}

PairLineError PairLineError::CellTooLong(std::uint64_t line, char column) {
    return {line, LineName(line) + ", " + column + ": число длиннее " +
                      std::to_string(MaxCellTextBytes) + " байт"};
}

NoPairsInHeadings::NoPairsInHeadings()
    : Error("В первых " + std::to_string(MaxHeadingLines) +
            " строках нет ни одной пары чисел: это не таблица пар") {}

TooManyPairs::TooManyPairs()
    : Error("В таблице больше " + std::to_string(MostPairs) +
            " пар чисел: столько программа не считает") {}

TooFewPairs::TooFewPairs(std::size_t pairs)
    : Error("В таблице пар чисел: " + std::to_string(pairs) + ", а нужно не меньше " +
            std::to_string(FewestPairs)),
      pairs_(pairs) {}
