// SPDX-License-Identifier: GPL-3.0-or-later

#include "number_text.h"

#include <emmintrin.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "classic_locale.h"
#include "significant_digits.h"

namespace {

// Read by the import's reading thread too, and changed by the settings' re-read meanwhile.
std::atomic<char> decimalMark = ',';

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Sixteen bytes at a time, so that a long cell text is read at memory speed.
constexpr std::size_t BlockSize = sizeof(__m128i);

__m128i Block(const char* from) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
}

bool IsEveryByte(__m128i bytes) {
    return _mm_movemask_epi8(bytes) == 0xFFFF;
}

// A byte minus '0' is at most 9, unsigned, exactly for '0' to '9'.
bool BlockOfDigits(const char* from) {
    const __m128i offsets = _mm_sub_epi8(Block(from), _mm_set1_epi8('0'));
    const __m128i beyondNine = _mm_subs_epu8(offsets, _mm_set1_epi8(9));
    return IsEveryByte(_mm_cmpeq_epi8(beyondNine, _mm_setzero_si128()));
}

bool AllZeros(std::string_view digits) {
    std::size_t i = 0;
    for (; digits.size() - i >= BlockSize; i += BlockSize) {
        if (!IsEveryByte(_mm_cmpeq_epi8(Block(digits.data() + i), _mm_set1_epi8('0'))))
            return false;
    }
    return digits.find_first_not_of('0', i) == std::string_view::npos;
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
        while (text_.size() - pos_ >= BlockSize && BlockOfDigits(text_.data() + pos_))
            pos_ += BlockSize;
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
long double RoundedValue(std::string_view leading, std::string_view trailing, long long scale) {
    std::string canonical = "0";
    canonical.append(leading).append(trailing);
    canonical.append("e").append(std::to_string(scale));

    std::fenv_t environment;
    std::feholdexcept(&environment);
    const long double magnitude = strtold_l(canonical.c_str(), nullptr, ClassicLocale());
    std::fesetenv(&environment);
    return magnitude;
}

long double CorrectlyRoundedValue(const NumberSyntax& number) {
    return RoundedValue(number.integerDigits, number.fractionDigits, number.Scale());
}

// A text with more significant digits than this is rounded from its first ones: its value lies
// from those digits to those digits plus one in their last place, and where both ends round to
// the same extended number, rounding is monotonic, so the value rounds to it too. Only a value
// that close to the middle between two extended numbers needs all of its digits.
constexpr std::size_t LeadingDigitCount = 40;

// The digits after the leading zeros, as two runs: what is left of the integer digits, then the
// fraction digits.
struct SignificantRuns {
    std::string_view first;
    std::string_view second;

    std::size_t size() const { return first.size() + second.size(); }
    std::string Head(std::size_t count) const {
        std::string head(first.substr(0, count));
        head.append(second.substr(0, count - head.size()));
        return head;
    }
    bool ZerosFrom(std::size_t position) const {
        if (position >= first.size()) return AllZeros(second.substr(position - first.size()));
        return AllZeros(first.substr(position)) && AllZeros(second);
    }
};

SignificantRuns Significant(const NumberSyntax& number) {
    const std::size_t integerZeros =
        std::min(number.integerDigits.find_first_not_of('0'), number.integerDigits.size());
    if (integerZeros < number.integerDigits.size())
        return {number.integerDigits.substr(integerZeros), number.fractionDigits};
    const std::size_t fractionZeros =
        std::min(number.fractionDigits.find_first_not_of('0'), number.fractionDigits.size());
    return {{}, number.fractionDigits.substr(fractionZeros)};
}

// The decimal digits of one more in the last place: "199" gives "200", "99" gives "100".
std::string NextUp(std::string digits) {
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        if (*digit != '9') {
            ++*digit;
            return digits;
        }
        *digit = '0';
    }
    return "1" + digits;
}

std::optional<long double> LeadingDigitsValue(const NumberSyntax& number) {
    const SignificantRuns digits = Significant(number);
    if (digits.size() <= LeadingDigitCount) return std::nullopt;
    const std::string head = digits.Head(LeadingDigitCount);
    const long long headScale =
        number.Scale() + static_cast<long long>(digits.size() - LeadingDigitCount);
    const long double low = RoundedValue(head, {}, headScale);
    if (digits.ZerosFrom(LeadingDigitCount)) return low;
    if (RoundedValue(NextUp(head), {}, headScale) == low) return low;
    return std::nullopt;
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

// None for a text that is no number, or one beyond the extended range.
std::optional<long double> NumberValue(std::string_view text, char mark) {
    NumberSyntax number;
    if (!ScanNumber(text, mark, number)) return std::nullopt;
    std::optional<long double> magnitude = ExactDomainValue(number);
    if (!magnitude) magnitude = LeadingDigitsValue(number);
    if (!magnitude) magnitude = CorrectlyRoundedValue(number);
    if (std::isinf(*magnitude)) return std::nullopt;
    return number.negative ? -*magnitude : *magnitude;
}

}  // namespace

char DecimalMark() {
    return decimalMark;
}
void SetDecimalMark(char mark) {
    decimalMark = mark;
}

long double ParseNumber(std::string_view text) {
    const std::optional<long double> value = NumberValue(text, decimalMark);
    if (!value) throw EConvertError(text);
    return *value;
}

bool IsNumberWithMark(std::string_view text, char mark) {
    return NumberValue(text, mark).has_value();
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
