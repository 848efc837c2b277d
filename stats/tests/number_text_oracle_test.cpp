// SPDX-License-Identifier: GPL-3.0-or-later

#include <gmp.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>

#include "mpfr_oracle.h"
#include "stats/number_text.h"
#include "stats/significant_digits.h"

namespace {

// A cell text and the exact decimal value it stands for: sign, digits x 10^scale.
struct GeneratedText {
    std::string text;
    bool negative;
    std::string digits;
    long long scale;
};

// Texts in every accepted shape: spaces, signs, leading zeros, the mark anywhere among the
// digits, either exponent letter, exponent signs and leading zeros.
class TextGenerator {
public:
    explicit TextGenerator(std::uint64_t seed) : random_(seed) {}

    GeneratedText Make(int significantDigits, long long scale) {
        GeneratedText generated{"", Chance(3), std::string(Uniform(0, 3), '0'), scale};
        generated.digits += static_cast<char>('1' + Uniform(0, 8));
        for (int i = 1; i < significantDigits; ++i)
            generated.digits += static_cast<char>('0' + Uniform(0, 9));

        const int length = static_cast<int>(generated.digits.size());
        const int fractionDigits = Uniform(0, length);
        const long long exponent = scale + fractionDigits;

        std::string& text = generated.text;
        text.append(Uniform(0, 1), ' ');
        if (generated.negative)
            text += '-';
        else if (Chance(4))
            text += '+';
        text.append(generated.digits, 0, length - fractionDigits);
        if (fractionDigits > 0 || Chance(4))
            text.append(1, ',').append(generated.digits, length - fractionDigits);
        if (exponent != 0 || Chance(4)) {
            text += Chance(2) ? 'E' : 'e';
            if (exponent < 0)
                text += '-';
            else if (Chance(3))
                text += '+';
            text.append(Uniform(0, 2), '0').append(std::to_string(std::llabs(exponent)));
        }
        text.append(Uniform(0, 1), ' ');
        return generated;
    }

    int Uniform(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }
    long long Uniform(long long low, long long high) {
        return std::uniform_int_distribution<long long>(low, high)(random_);
    }
    std::uint64_t Bits() { return random_(); }

private:
    bool Chance(int oneIn) { return Uniform(1, oneIn) == 1; }

    std::mt19937_64 random_;
};

std::string Show(long double value) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.21Lg", value);
    return buffer;
}

// Checks a whole batch and reports only the first few differences.
class OracleTest : public testing::Test {
protected:
    void SetUp() override { SetDecimalMark(','); }

    void ExpectNearest(const GeneratedText& generated) {
        std::optional<long double> expected = oracle_.Nearest(generated.digits, generated.scale);
        if (expected && generated.negative) *expected = -*expected;
        try {
            const long double actual = ParseNumber(generated.text);
            if (expected && actual == *expected && std::signbit(actual) == std::signbit(*expected))
                return;
            Report(generated.text, Show(actual), expected ? Show(*expected) : "EConvertError");
        } catch (const EConvertError&) {
            if (!expected) return;
            Report(generated.text, "EConvertError", Show(*expected));
        }
    }

    void ExpectEighteenDigits(long double value) {
        const SignificantDigits actual = EighteenDigits(value);
        const SignificantDigits expected = oracle_.EighteenDigits(value);
        if (actual.digits != expected.digits || actual.exponent != expected.exponent)
            Report(Show(value), Text(actual), Text(expected));
        const std::string shown = FormatResult(value);
        if (shown.size() > 12 || shown.find_first_of("123456789") == std::string::npos)
            Report(Show(value), shown, "a text of at most 12 characters with a non-zero digit");
    }

    void Report(const std::string& input, const std::string& actual, const std::string& expected) {
        if (++failures_ <= 10)
            ADD_FAILURE() << input << ": " << actual << " instead of " << expected;
    }

    TextGenerator generator_{20240607};

private:
    static std::string Text(const SignificantDigits& decimal) {
        return "0." + std::string(decimal.digits.begin(), decimal.digits.end()) + "E" +
               std::to_string(decimal.exponent);
    }

    ExtendedOracle oracle_;
    int failures_ = 0;
};

TEST_F(OracleTest, ParseNumberIsExactInsideTheExactDomain) {
    for (int i = 0; i < 20000; ++i)
        ExpectNearest(generator_.Make(generator_.Uniform(1, 19), generator_.Uniform(-27LL, 27LL)));
}

TEST_F(OracleTest, ParseNumberIsExactOutsideTheExactDomain) {
    for (int i = 0; i < 5000; ++i) {
        ExpectNearest(generator_.Make(generator_.Uniform(20, 40), generator_.Uniform(-60LL, 60LL)));
        ExpectNearest(
            generator_.Make(generator_.Uniform(1, 40), generator_.Uniform(-4990LL, 4935LL)));
        // The subnormal range and the edge of overflow.
        ExpectNearest(
            generator_.Make(generator_.Uniform(1, 25), generator_.Uniform(-4975LL, -4925LL)));
        ExpectNearest(
            generator_.Make(generator_.Uniform(1, 25), generator_.Uniform(4905LL, 4935LL)));
    }
}

// (2k + 1) x 2^power written out exactly, the mark placed to keep the exponent short.
GeneratedText ExactDyadic(std::uint64_t k, long power) {
    mpz_t value;
    mpz_init_set_ui(value, k);
    mpz_mul_2exp(value, value, 1);
    mpz_add_ui(value, value, 1);
    if (power >= 0)
        mpz_mul_2exp(value, value, power);
    else
        for (long i = 0; i < -power; ++i) mpz_mul_ui(value, value, 5);
    std::string digits(mpz_sizeinbase(value, 10) + 1, '\0');
    mpz_get_str(digits.data(), 10, value);
    mpz_clear(value);
    digits.resize(digits.find('\0'));

    const long long scale = power >= 0 ? 0 : power;
    const long long fractionDigits = std::min<long long>(digits.size(), -scale);
    const std::size_t integerDigits = digits.size() - fractionDigits;
    const std::string text = digits.substr(0, integerDigits) + "," + digits.substr(integerDigits) +
                             "E" + std::to_string(scale + fractionDigits);
    return {text, false, digits, scale};
}

// Texts exactly halfway between two neighbours must round to the even one.
TEST_F(OracleTest, ParseNumberRoundsHalfwayTextsToEven) {
    for (int i = 0; i < 1000; ++i) {
        const std::uint64_t k = generator_.Bits() | (std::uint64_t{1} << 63);
        ExpectNearest(ExactDyadic(k, static_cast<long>(generator_.Uniform(-150, 100))));
    }
    for (std::uint64_t k = 0; k < 4; ++k) ExpectNearest(ExactDyadic(k, -16446));
}

// Long texts, up to what a cell may hold, across the exponent range.
TEST_F(OracleTest, ParseNumberIsExactForLongTexts) {
    for (int i = 0; i < 300; ++i) {
        ExpectNearest(
            generator_.Make(generator_.Uniform(41, 4000), generator_.Uniform(-4000LL, 60LL)));
        ExpectNearest(
            generator_.Make(generator_.Uniform(41, 200), generator_.Uniform(-4900LL, 4700LL)));
    }
}

// A halfway text with many more digits after it: all zeros keep it a tie, which goes to the even
// neighbour; a single late non-zero digit, or one less in a late place, decides it away from the
// middle. Both bounds of the first digits then round apart, and the whole text decides.
TEST_F(OracleTest, ParseNumberDecidesLongTextsNearTheMiddle) {
    for (int i = 0; i < 300; ++i) {
        const std::uint64_t k = generator_.Bits() | (std::uint64_t{1} << 63);
        GeneratedText tie = ExactDyadic(k, static_cast<long>(generator_.Uniform(-60, 60)));
        const int zeros = generator_.Uniform(40, 3000);
        for (const char last : {'0', '1'}) {
            // The text always has a mark: the digits go to the end of its fraction.
            GeneratedText text = tie;
            text.digits.append(zeros, '0').push_back(last);
            text.scale -= zeros + 1;
            text.text.insert(text.text.find('E'), std::string(zeros, '0') + last);
            ExpectNearest(text);
        }
    }
}

TEST_F(OracleTest, EighteenDigitsAreExactAcrossTheExponentRange) {
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t significand = generator_.Bits() | (std::uint64_t{1} << 63);
        const int power = generator_.Uniform(-16382 - 63, 16383 - 63);
        ExpectEighteenDigits(std::ldexp(static_cast<long double>(significand), power));
    }
    // 19-digit integers ending in 5 are exact ties at 18 digits.
    for (int i = 0; i < 2000; ++i) {
        const long long head = generator_.Uniform(100000000000000000LL, 1844674407370955160LL);
        ExpectEighteenDigits(static_cast<long double>(static_cast<std::uint64_t>(head) * 10 + 5));
    }
    ExpectEighteenDigits(LDBL_MAX);
    ExpectEighteenDigits(LDBL_MIN);
}

}  // namespace
