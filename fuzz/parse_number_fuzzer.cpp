// SPDX-License-Identifier: GPL-3.0-or-later

// Any bytes as a cell text, with "," or "." as the decimal mark: either a value, exactly the
// nearest extended number inside the exact domain, or EConvertError with the exact message.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "float_environment_check.h"
#include "require.h"
#include "stats/float_env.h"
#include "stats/number_text.h"
#include "stats/tests/mpfr_oracle.h"

namespace {

// What the accepted syntax makes of a text: sign, all mantissa digits, value digits x 10^scale.
struct Reading {
    bool negative = false;
    std::string digits;
    long long scale = 0;
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The syntax read step by step, written apart from the program's scanner.
std::optional<Reading> ReadText(std::string_view text, char mark) {
    size_t i = 0;
    const auto skipSpaces = [&] {
        while (i < text.size() && text[i] == ' ') ++i;
    };
    const auto at = [&](char c) { return i < text.size() && text[i] == c; };
    const auto atDigit = [&] { return i < text.size() && IsDigit(text[i]); };

    Reading reading;
    skipSpaces();
    if (at('+') || at('-')) reading.negative = text[i++] == '-';
    bool mantissa = false;
    for (; atDigit(); ++i, mantissa = true) reading.digits += text[i];
    if (at(mark)) {
        mantissa = true;
        for (++i; atDigit(); ++i, --reading.scale) reading.digits += text[i];
    }
    if (!mantissa) return std::nullopt;
    if (at('E') || at('e')) {
        ++i;
        bool negativeExponent = false;
        if (at('+') || at('-')) negativeExponent = text[i++] == '-';
        long long exponent = 0;
        for (; atDigit() && exponent < 500; ++i) exponent = exponent * 10 + (text[i] - '0');
        reading.scale += negativeExponent ? -exponent : exponent;
    }
    skipSpaces();
    if (i != text.size()) return std::nullopt;
    return reading;
}

std::string WithoutLeadingZeros(const std::string& digits) {
    const size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? "" : digits.substr(first);
}

bool InExactDomain(const std::string& significant, long long scale) {
    return significant.size() <= 19 && scale >= -27 && scale <= 27;
}

// Outside the exact domain the last bits may differ by a few units.
constexpr int AllowedUlps = 4;

bool WithinUlps(long double actual, long double expected) {
    long double step = expected;
    for (int i = 0; i <= AllowedUlps; ++i) {
        if (actual == step) return true;
        step = std::nextafter(step, actual);
    }
    return false;
}

bool SameValue(long double a, long double b) {
    return a == b && std::signbit(a) == std::signbit(b);
}

void CheckMessage(const EConvertError& error, std::string_view text) {
    const std::string expected = "'" + std::string(text) + "' is not a valid floating point value";
    // The text may hold NUL bytes, so the whole stored message is compared, not up to a NUL.
    Require(std::memcmp(error.what(), expected.c_str(), expected.size() + 1) == 0,
            "the message repeats the text");
}

// Shortest is not needed: 21 significant digits bring every extended value back exactly.
std::string CanonicalSpelling(long double value, char mark) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.20LE", value);
    std::string text = buffer;
    text[text.find('.')] = mark;
    return text;
}

// The oracle's verdict on a text the syntax accepts: the value, or none when it overflows.
struct Expected {
    std::optional<long double> value;
    bool exact;
};

Expected ExpectedValue(const Reading& reading) {
    static ExtendedOracle oracle;
    const std::string significant = WithoutLeadingZeros(reading.digits);
    const long double zero = reading.negative ? -0.0L : 0.0L;
    if (significant.empty()) return {zero, true};
    std::optional<long double> nearest = oracle.Nearest(significant, reading.scale);
    if (nearest && reading.negative) *nearest = -*nearest;
    return {nearest, InExactDomain(significant, reading.scale)};
}

bool NearOverflow(long double value) {
    return WithinUlps(std::fabs(value), LDBL_MAX);
}

// An overflow is told apart from a huge value only inside the exact domain, where none occurs.
bool Agrees(const std::optional<long double>& value, const Expected& expected) {
    if (!expected.value) return !expected.exact && (!value || NearOverflow(*value));
    if (!value) return !expected.exact && NearOverflow(*expected.value);
    return expected.exact ? SameValue(*value, *expected.value)
                          : WithinUlps(*value, *expected.value);
}

bool ParsesWithMark(std::string_view text, char mark) {
    SetDecimalMark(mark);
    try {
        ParseNumber(text);
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    InitFloatEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks the mark ("." for a point, "," for anything else), so seeds read
    // as the mark followed by the text.
    const char mark = data[0] == '.' ? '.' : ',';
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    SetDecimalMark(mark);
    const std::optional<Reading> reading = ReadText(text, mark);
    std::optional<long double> value;
    {
        const FloatEnvironmentCheck check;
        try {
            value = ParseNumber(text);
        } catch (const EConvertError& error) {
            CheckMessage(error, text);
        }
    }
    Require(IsNumberWithMark(text, mark) == value.has_value(),
            "IsNumberWithMark answers as ParseNumber with that mark");
    // And with the other mark, asked while DecimalMark() is still this one.
    const char otherMark = mark == '.' ? ',' : '.';
    const bool otherMarkNumber = IsNumberWithMark(text, otherMark);
    Require(otherMarkNumber == ParsesWithMark(text, otherMark),
            "IsNumberWithMark follows the mark given, not DecimalMark()");
    SetDecimalMark(mark);
    if (!reading) {
        Require(!value, "a text outside the syntax is rejected");
        return 0;
    }
    Require(Agrees(value, ExpectedValue(*reading)), "the value is the oracle's");
    if (value) {
        Require(SameValue(ParseNumber(CanonicalSpelling(*value, mark)), *value),
                "the canonical spelling reads back as the same value");
    }
    return 0;
}
