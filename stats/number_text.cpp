#include "number_text.h"

#include <locale.h>

#include <algorithm>
#include <array>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "classic_locale.h"
#include "significant_digits.h"

namespace {

char decimalMark = ',';

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A text that passed the syntax: its value is (integer digits, fraction digits) x 10^scale.
struct NumberSyntax {
    bool negative = false;
    std::string_view integerDigits;
    std::string_view fractionDigits;
    int exponent = 0;

    long long Scale() const { return exponent - static_cast<long long>(fractionDigits.size()); }
};

class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ == text_.size(); }
    bool Accept(char c) {
        if (AtEnd() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }
    void SkipSpaces() {
        while (Accept(' ')) {
        }
    }
    std::string_view Digits() {
        const std::size_t start = pos_;
        while (!AtEnd() && IsDigit(text_[pos_])) ++pos_;
        return text_.substr(start, pos_ - start);
    }
    // A digit is taken only while the exponent read so far is below 500, so a digit after
    // that is left over and fails the text.
    int ExponentDigits() {
        int value = 0;
        while (value < 500 && !AtEnd() && IsDigit(text_[pos_]))
            value = value * 10 + (text_[pos_++] - '0');
        return value;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

bool ScanNumber(std::string_view text, char mark, NumberSyntax& number) {
    Scanner scanner(text);
    scanner.SkipSpaces();
    number.negative = scanner.Accept('-');
    if (!number.negative) scanner.Accept('+');
    number.integerDigits = scanner.Digits();
    const bool hasMark = scanner.Accept(mark);
    if (hasMark) number.fractionDigits = scanner.Digits();
    if (number.integerDigits.empty() && !hasMark) return false;
    if (scanner.Accept('E') || scanner.Accept('e')) {
        const bool exponentNegative = scanner.Accept('-');
        if (!exponentNegative) scanner.Accept('+');
        number.exponent = scanner.ExponentDigits();
        if (exponentNegative) number.exponent = -number.exponent;
    }
    scanner.SkipSpaces();
    return scanner.AtEnd();
}

// Every 19-digit integer and every 10^k up to 10^27 (5^27 < 2^64) are exact extended
// numbers, so their product or quotient is rounded once: the nearest value, ties to even.
constexpr int MaxExactDigits = 19;
constexpr int MaxExactScale = 27;

constexpr std::array<long double, MaxExactScale + 1> ExactPowersOfTen = [] {
    std::array<long double, MaxExactScale + 1> powers{};
    long double power = 1;
    for (long double& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();

std::optional<long double> ExactDomainValue(const NumberSyntax& number) {
    std::uint64_t significand = 0;
    int significantDigits = 0;
    for (const std::string_view digits : {number.integerDigits, number.fractionDigits}) {
        for (const char digit : digits) {
            if (significantDigits == 0 && digit == '0') continue;
            if (++significantDigits > MaxExactDigits) return std::nullopt;
            significand = significand * 10 + static_cast<std::uint64_t>(digit - '0');
        }
    }
    if (significand == 0) return 0.0L;
    const long long scale = number.Scale();
    if (scale < -MaxExactScale || scale > MaxExactScale) return std::nullopt;
    const long double exact = static_cast<long double>(significand);
    return scale >= 0 ? exact * ExactPowersOfTen[scale] : exact / ExactPowersOfTen[-scale];
}

// The C library's conversion is correctly rounded at any length and exponent, subnormals
// included; its overflow, underflow and inexact flags are discarded with the held environment.
long double CorrectlyRoundedValue(const NumberSyntax& number) {
    std::string canonical = "0";
    canonical.append(number.integerDigits).append(number.fractionDigits);
    canonical.append("e").append(std::to_string(number.Scale()));

    std::fenv_t environment;
    std::feholdexcept(&environment);
    const long double magnitude = strtold_l(canonical.c_str(), nullptr, ClassicLocale());
    std::fesetenv(&environment);
    return magnitude;
}

// The text of a label: digits d1..dk (1 <= k <= 4, no trailing zero), magnitude 0.d1..dk x 10^E.
struct ShownDigits {
    std::string digits;
    int exponent;
};

// Halves round up, judged on the 18-digit form.
ShownDigits FourDigits(const SignificantDigits& decimal) {
    int rounded = 0;
    for (int i = 0; i < 4; ++i) rounded = rounded * 10 + (decimal.digits[i] - '0');
    int exponent = decimal.exponent;
    if (decimal.digits[4] >= '5' && ++rounded == 10000) {
        rounded = 1000;
        ++exponent;
    }
    std::string digits = std::to_string(rounded);
    while (digits.back() == '0') digits.pop_back();
    return {digits, exponent};
}

// For 1 <= E <= 4: the first E digits, padded with zeros, before the mark.
void AppendFixedLarge(std::string& text, const ShownDigits& shown) {
    const int count = static_cast<int>(shown.digits.size());
    text.append(shown.digits, 0, std::min(count, shown.exponent));
    if (count < shown.exponent) text.append(shown.exponent - count, '0');
    if (count > shown.exponent) text.append(1, decimalMark).append(shown.digits, shown.exponent);
}

// For -3 <= E <= 0: "0", the mark, -E zeros, the digits.
void AppendFixedSmall(std::string& text, const ShownDigits& shown) {
    text.append(1, '0').append(1, decimalMark).append(-shown.exponent, '0').append(shown.digits);
}

void AppendScientific(std::string& text, const ShownDigits& shown) {
    text.append(1, shown.digits[0]);
    if (shown.digits.size() > 1) text.append(1, decimalMark).append(shown.digits, 1);
    text.append(1, 'E').append(std::to_string(shown.exponent - 1));
}

}  // namespace

char DecimalMark() {
    return decimalMark;
}
void SetDecimalMark(char mark) {
    decimalMark = mark;
}

long double ParseNumber(std::string_view text) {
    NumberSyntax number;
    if (!ScanNumber(text, decimalMark, number)) throw EConvertError(text);
    const std::optional<long double> exact = ExactDomainValue(number);
    const long double magnitude = exact ? *exact : CorrectlyRoundedValue(number);
    if (std::isinf(magnitude)) throw EConvertError(text);
    return number.negative ? -magnitude : magnitude;
}

std::string FormatResult(long double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (!std::isnormal(value)) return "0";

    const ShownDigits shown = FourDigits(EighteenDigits(std::fabs(value)));
    std::string text = value < 0 ? "-" : "";
    if (shown.exponent >= 1 && shown.exponent <= 4)
        AppendFixedLarge(text, shown);
    else if (shown.exponent >= -3 && shown.exponent <= 0)
        AppendFixedSmall(text, shown);
    else
        AppendScientific(text, shown);
    return text;
}
