// SPDX-License-Identifier: GPL-3.0-or-later

// Any finite 80-bit value, subnormals and both zeros included: FormatResult never throws and
// writes at most 12 characters in the label's layout, "0" for zeros and subnormals, and the text
// reads back as the input rounded to four significant digits.
#include <mpfr.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "float_environment_check.h"
#include "require.h"
#include "stats/float_env.h"
#include "stats/number_text.h"

namespace {

// Sign and exponent in the top 16 bits, the significand with its explicit leading bit below.
// The bit pattern is made canonical: no infinity or NaN exponent, and the leading bit set
// exactly for the normal exponents, as the floating-point unit itself stores every value.
long double ValueFromBits(const uint8_t* data, size_t size) {
    uint8_t bits[10] = {};
    std::memcpy(bits, data, size < sizeof bits ? size : sizeof bits);
    uint64_t significand;
    std::memcpy(&significand, bits, sizeof significand);
    uint16_t signAndExponent;
    std::memcpy(&signAndExponent, bits + 8, sizeof signAndExponent);
    const uint16_t sign = signAndExponent & 0x8000;
    const uint16_t exponent = (signAndExponent & 0x7FFF) % 0x7FFF;
    const uint64_t leadingBit = uint64_t{1} << 63;
    significand = exponent == 0 ? significand & ~leadingBit : significand | leadingBit;
    signAndExponent = sign | exponent;

    long double value = 0;
    std::memcpy(&value, &significand, sizeof significand);
    std::memcpy(reinterpret_cast<char*>(&value) + 8, &signAndExponent, sizeof signAndExponent);
    return value;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// [-] digits [mark digits] [E [-] digits]: at most four significant digits, no trailing zero
// after the mark, a scientific mantissa of one leading digit, an exponent without padding or 0.
void CheckLayout(const std::string& text, char mark, bool negative) {
    size_t i = 0;
    Require((text[0] == '-') == negative, "a minus sign exactly for negative values");
    if (negative) ++i;
    const size_t exponentLetter = text.find('E');
    const std::string mantissa = text.substr(i, exponentLetter - i);
    const size_t markAt = mantissa.find(mark);
    const std::string integer = mantissa.substr(0, markAt);
    const std::string fraction = markAt == std::string::npos ? "" : mantissa.substr(markAt + 1);
    Require(!integer.empty() && (integer == "0" || integer[0] != '0'), "an integer part");
    Require(markAt == std::string::npos || (!fraction.empty() && fraction.back() != '0'),
            "no trailing zero after the mark");
    std::string digits = integer + fraction;
    for (const char c : digits) Require(IsDigit(c), "only digits around the mark");
    digits.erase(0, digits.find_first_not_of('0'));
    digits.erase(digits.find_last_not_of('0') + 1);
    Require(!digits.empty() && digits.size() <= 4, "one to four significant digits");
    if (exponentLetter == std::string::npos) return;
    Require(integer.size() == 1 && integer != "0", "one leading digit before the exponent");
    std::string exponent = text.substr(exponentLetter + 1);
    if (!exponent.empty() && exponent[0] == '-') exponent.erase(0, 1);
    Require(!exponent.empty() && exponent[0] != '0', "an exponent without padding, never 0");
    for (const char c : exponent) Require(IsDigit(c), "only digits in the exponent");
}

// 10^power / 2, rounded up.
void HalfPowerOfTen(mpfr_t result, long power) {
    mpfr_set_si(result, power, MPFR_RNDN);
    mpfr_exp10(result, result, MPFR_RNDU);
    mpfr_div_ui(result, result, 2, MPFR_RNDU);
}

// |shown - value| <= half a unit of the fourth significant digit, plus half a unit of the 18th
// (halves are judged on the 18-digit form), plus the 64-bit rounding of the shown value when it
// is read back.
void CheckRounding(long double value, long double shown) {
    mpfr_t exact, difference, bound, term;
    mpfr_inits2(256, exact, difference, bound, term, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_ld(exact, value, MPFR_RNDN);
    mpfr_set_ld(difference, shown, MPFR_RNDN);
    mpfr_sub(difference, difference, exact, MPFR_RNDN);
    mpfr_abs(difference, difference, MPFR_RNDN);
    mpfr_abs(exact, exact, MPFR_RNDN);
    // exact lies in [10^(E-1), 10^E).
    mpfr_log10(term, exact, MPFR_RNDD);
    const long decimalExponent = mpfr_get_si(term, MPFR_RNDD) + 1;
    HalfPowerOfTen(bound, decimalExponent - 4);
    HalfPowerOfTen(term, decimalExponent - 18);
    mpfr_add(bound, bound, term, MPFR_RNDU);
    mpfr_mul_2si(term, exact, -62, MPFR_RNDU);
    mpfr_add(bound, bound, term, MPFR_RNDU);
    Require(mpfr_lessequal_p(difference, bound), "the text is the value to four digits");
    mpfr_clears(exact, difference, bound, term, static_cast<mpfr_ptr>(nullptr));
}

// Fixed notation exactly for rounded magnitudes in [0.0001, 10000).
void CheckNotation(const std::string& text, long double shown) {
    const long double magnitude = std::fabs(shown);
    const bool fixed = magnitude >= 1e-4L && magnitude < 1e4L;
    Require(fixed == (text.find('E') == std::string::npos), "fixed notation in its range only");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    InitFloatEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const long double value = ValueFromBits(data, size);
    // An eleventh byte "." switches the mark to a point.
    const char mark = size > 10 && data[10] == '.' ? '.' : ',';
    SetDecimalMark(mark);
    std::string text;
    {
        const FloatEnvironmentCheck check;
        text = FormatResult(value);
    }
    Require(text.size() <= 12, "at most 12 characters");
    if (std::fpclassify(value) != FP_NORMAL) {
        Require(text == "0", "zeros and subnormals show 0");
        return 0;
    }
    CheckLayout(text, mark, std::signbit(value));
    try {
        const long double shown = ParseNumber(text);
        CheckRounding(value, shown);
        CheckNotation(text, shown);
    } catch (const EConvertError&) {
        // Four digits of the largest values give 1,19E4932, which lies beyond them.
        Require(std::fabs(value) >= 1.1895e4932L, "the text reads back");
    }
    return 0;
}
