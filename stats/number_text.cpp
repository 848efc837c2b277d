#include "number_text.h"

#include <locale.h>

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

char decimalMark = ',';

// Conversions must not follow the process locale, which Qt sets from the environment.
locale_t ClassicLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

struct NumberSyntax {
    bool negative = false;
    std::string_view integerDigits;
    std::string_view fractionDigits;
    bool exponentNegative = false;
    int exponent = 0;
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
    // Digits are taken only while the exponent read so far is below 500.
    int ExponentDigits() {
        int value = 0;
        while (value < 500 && !AtEnd() && IsDigit(text_[pos_])) value = value * 10 + (text_[pos_++] - '0');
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
        number.exponentNegative = scanner.Accept('-');
        if (!number.exponentNegative) scanner.Accept('+');
        number.exponent = scanner.ExponentDigits();
    }
    scanner.SkipSpaces();
    return scanner.AtEnd();
}

long double CorrectlyRounded(const NumberSyntax& number) {
    std::string canonical;
    canonical.reserve(number.integerDigits.size() + number.fractionDigits.size() + 24);
    canonical.append("0");
    canonical.append(number.integerDigits);
    canonical.append(number.fractionDigits);
    const long long exponent = (number.exponentNegative ? -number.exponent : number.exponent) -
                               static_cast<long long>(number.fractionDigits.size());
    canonical.append("e").append(std::to_string(exponent));

    std::fenv_t environment;
    std::feholdexcept(&environment);
    const long double magnitude = strtold_l(canonical.c_str(), nullptr, ClassicLocale());
    std::fesetenv(&environment);
    return magnitude;
}

}  // namespace

char DecimalMark() { return decimalMark; }
void SetDecimalMark(char mark) { decimalMark = mark; }

long double ParseNumber(std::string_view text) {
    NumberSyntax number;
    if (!ScanNumber(text, decimalMark, number)) throw EConvertError(text);
    const long double magnitude = CorrectlyRounded(number);
    if (std::isinf(magnitude)) throw EConvertError(text);
    return number.negative ? -magnitude : magnitude;
}

namespace {

// The 18 significant digits of |value| and the exponent E with |value| ~ 0.D1..D18 * 10^E.
struct DecimalDigits {
    char digits[18];
    int exponent;
};

DecimalDigits EighteenDigits(long double magnitude) {
    char buffer[48];
    const locale_t previous = uselocale(ClassicLocale());
    std::snprintf(buffer, sizeof buffer, "%.17Le", magnitude);
    uselocale(previous);
    // buffer holds "D.DDDDDDDDDDDDDDDDDe[+-]X"
    DecimalDigits result;
    result.digits[0] = buffer[0];
    for (int i = 1; i < 18; ++i) result.digits[i] = buffer[i + 1];
    result.exponent = std::atoi(buffer + 20) + 1;
    return result;
}

}  // namespace

std::string FormatResult(long double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0 || std::fpclassify(value) == FP_SUBNORMAL) return "0";

    const DecimalDigits decimal = EighteenDigits(std::fabs(value));
    int rounded = 0;
    for (int i = 0; i < 4; ++i) rounded = rounded * 10 + (decimal.digits[i] - '0');
    int exponent = decimal.exponent;
    if (decimal.digits[4] >= '5' && ++rounded == 10000) {
        rounded = 1000;
        ++exponent;
    }
    std::string digits = std::to_string(rounded);
    while (digits.back() == '0') digits.pop_back();

    std::string text = value < 0 ? "-" : "";
    const int count = static_cast<int>(digits.size());
    if (exponent >= 1 && exponent <= 4) {
        text.append(digits, 0, std::min(count, exponent));
        if (count < exponent) text.append(exponent - count, '0');
        if (count > exponent) text.append(1, decimalMark).append(digits, exponent);
    } else if (exponent <= 0 && exponent >= -3) {
        text.append("0").append(1, decimalMark).append(-exponent, '0').append(digits);
    } else {
        text.append(1, digits[0]);
        if (count > 1) text.append(1, decimalMark).append(digits, 1);
        text.append("E").append(std::to_string(exponent - 1));
    }
    return text;
}
