// SPDX-License-Identifier: GPL-3.0-or-later
#include "student_value.h"

#include <cstdlib>

namespace {

// An exponent beyond this is no value of a statistics exercise; it also bounds 10^e.
constexpr int MaxExponent = 999;

constexpr std::string_view GroupSeparators[] = {" ", "\u00A0", "\u202F"};
constexpr std::string_view Minus = "\u2212";

mpq_class PowerOfTen(int exponent) {
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(std::abs(exponent)));
    return exponent >= 0 ? mpq_class(power) : mpq_class(mpz_class(1), power);
}

// The length of a group separator at the start of `text`, or 0.
size_t SeparatorAt(std::string_view text) {
    for (std::string_view separator : GroupSeparators) {
        if (text.starts_with(separator)) return separator.size();
    }
    return 0;
}

std::string_view Trimmed(std::string_view text) {
    for (;;) {
        if (const size_t length = SeparatorAt(text)) {
            text.remove_prefix(length);
        } else if (!text.empty() && text.front() == '\t') {
            text.remove_prefix(1);
        } else {
            break;
        }
    }
    for (;;) {
        bool trimmed = false;
        for (std::string_view separator : GroupSeparators) {
            if (text.ends_with(separator)) {
                text.remove_suffix(separator.size());
                trimmed = true;
            }
        }
        if (!text.empty() && text.back() == '\t') {
            text.remove_suffix(1);
            trimmed = true;
        }
        if (!trimmed) return text;
    }
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads the mantissa: digits, group separators between two digits, one decimal mark.
struct Mantissa {
    std::string allDigits;
    int fractionDigits = 0;
    bool hasMark = false;
};

std::optional<Mantissa> ReadMantissa(std::string_view& text, DecimalMarks marks) {
    Mantissa mantissa;
    while (!text.empty()) {
        const char c = text.front();
        if (IsDigit(c)) {
            mantissa.allDigits += c;
            if (mantissa.hasMark) ++mantissa.fractionDigits;
            text.remove_prefix(1);
        } else if (c == '.' || (c == ',' && marks == DecimalMarks::CommaOrPoint)) {
            if (mantissa.hasMark) return std::nullopt;
            mantissa.hasMark = true;
            text.remove_prefix(1);
        } else if (const size_t length = SeparatorAt(text)) {
            // Only between two digits: «65 025», never «65 ,0» or a trailing space.
            const bool afterDigit = !mantissa.allDigits.empty() &&
                                    IsDigit(mantissa.allDigits.back()) &&
                                    !(mantissa.hasMark && mantissa.fractionDigits == 0);
            if (!afterDigit || text.size() <= length || !IsDigit(text[length])) return std::nullopt;
            text.remove_prefix(length);
        } else {
            break;
        }
    }
    if (mantissa.allDigits.empty()) return std::nullopt;
    return mantissa;
}

std::optional<int> ReadExponent(std::string_view text) {
    if (text.empty()) return 0;
    if (text.front() != 'E' && text.front() != 'e') return std::nullopt;
    text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    int exponent = 0;
    for (const char c : text) {
        if (!IsDigit(c)) return std::nullopt;
        exponent = exponent * 10 + (c - '0');
        if (exponent > MaxExponent) return std::nullopt;
    }
    return negative ? -exponent : exponent;
}

}  // namespace

DecimalMarks DecimalMarksFor(char decimalMark) {
    return decimalMark == ',' ? DecimalMarks::CommaOrPoint : DecimalMarks::PointOnly;
}

mpq_class StudentValue::Unit(int count) const {
    return PowerOfTen(lastDigitExponent + (MostDigits() - count));
}

std::optional<StudentValue> ParseStudentValue(std::string_view text, DecimalMarks marks) {
    text = Trimmed(text);
    bool negative = false;
    if (text.starts_with(Minus)) {
        negative = true;
        text.remove_prefix(Minus.size());
    } else if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const std::optional<Mantissa> mantissa = ReadMantissa(text, marks);
    if (!mantissa) return std::nullopt;
    const std::optional<int> exponent = ReadExponent(text);
    if (!exponent) return std::nullopt;

    StudentValue result;
    const size_t firstSignificant = mantissa->allDigits.find_first_not_of('0');
    if (firstSignificant != std::string::npos)
        result.digits = mantissa->allDigits.substr(firstSignificant);
    result.lastDigitExponent = *exponent - mantissa->fractionDigits;
    if (!mantissa->hasMark && !result.IsZero()) {
        result.ambiguousZeros =
            static_cast<int>(result.digits.size() - 1 - result.digits.find_last_not_of('0'));
    }
    const mpz_class integer(result.IsZero() ? std::string("0") : result.digits, 10);
    result.value = mpq_class(integer) * PowerOfTen(result.lastDigitExponent);
    if (negative) result.value = -result.value;
    return result;
}

std::optional<StudentValue> ParseStudentBound(std::string_view text, DecimalMarks marks) {
    text = Trimmed(text);
    if (!text.starts_with('<')) return std::nullopt;
    text.remove_prefix(1);
    return ParseStudentValue(text, marks);
}
