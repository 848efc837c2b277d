// SPDX-License-Identifier: GPL-3.0-or-later

#include "stats/number_text.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Extended = std::numeric_limits<long double>;

// The 21 significant digits are enough to tell any two neighbouring extended values apart, so a
// failure message doesn't show two different numbers as the same text. The longest output, a sign,
// 21 digits, the point and an exponent such as e-4932, fits well inside the 48 bytes.
std::string Show(long double value) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.21Lg", value);
    return buffer;
}

// Equal values and equal signs, so that negative zero is told from zero.
testing::AssertionResult SameExtended(long double actual, long double expected) {
    // The comparison alone would pass -0.0 for 0.0, and signbit separates them. A NaN fails here
    // too, since it is unequal even to itself.
    if (actual == expected && std::signbit(actual) == std::signbit(expected))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << Show(actual) << " instead of " << Show(expected);
}

// The text goes in unchanged, outer spaces and zero bytes included, because std::string
// concatenation works by length.
std::string ConvertMessage(const std::string& text) {
    return "'" + text + "' is not a valid floating point value";
}

// Every test starts and ends with the program's usual separator.
class CommaMark : public testing::Test {
protected:
    void SetUp() override { SetDecimalMark(','); }
    // The mark is process-wide state. GoogleTest runs TearDown even after a failed assertion, so a
    // test that stops with '.' set doesn't spoil the next one.
    void TearDown() override { SetDecimalMark(','); }
};

// The expected value is a literal converted by the compiler, independent of ParseNumber. Fractions
// need the L suffix: 0.1 without it would be rounded to double first and differ from the nearest
// extended value.
struct AcceptCase {
    const char* text;
    long double value;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of
// AcceptCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const AcceptCase& acceptCase, std::ostream* out) {
    *out << '"' << acceptCase.text << '"';
}

// CommaMark already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ParseNumberAccepts : public CommaMark, public testing::WithParamInterface<AcceptCase> {};

TEST_P(ParseNumberAccepts, ReadsTheNearestExtendedValue) {
    EXPECT_TRUE(SameExtended(ParseNumber(GetParam().text), GetParam().value))
        << "text \"" << GetParam().text << "\"";
}

// A mark without digits counts as zero, so "," reads as 0 and "-," as negative zero, which only
// the sign check in SameExtended can confirm.
INSTANTIATE_TEST_SUITE_P(SignsSpacesAndMark, ParseNumberAccepts,
                         testing::Values(AcceptCase{"12,5", 12.5L}, AcceptCase{"  7  ", 7},
                                         AcceptCase{"-0,5", -0.5L}, AcceptCase{"+3", 3},
                                         AcceptCase{",", 0}, AcceptCase{"5,", 5},
                                         AcceptCase{",5", 0.5L}, AcceptCase{"-,", -0.0L},
                                         AcceptCase{"-0", -0.0L}, AcceptCase{"0012,50", 12.5L},
                                         AcceptCase{" -,5E-1 ", -0.05L}));

// An exponent letter with no digits after it means exponent 0, so "1e-" is 1. Leading zeros don't
// count towards the size of the exponent: "1e00000000000005" is 100000. A result too small for the
// format reads as zero, as with "1e-4999".
INSTANTIATE_TEST_SUITE_P(
    Exponents, ParseNumberAccepts,
    testing::Values(AcceptCase{"1e3", 1000}, AcceptCase{"1E3", 1000}, AcceptCase{"1e", 1},
                    AcceptCase{"1E+", 1}, AcceptCase{"1e-", 1}, AcceptCase{"1e ", 1},
                    AcceptCase{"5,E2", 500}, AcceptCase{",E2", 0}, AcceptCase{"1E-2", 0.01L},
                    AcceptCase{"1e0500", 1e500L}, AcceptCase{"1e00000000000005", 100000},
                    AcceptCase{"1e-4999", 0}, AcceptCase{"25e-0499", 25e-499L}));

// Overflow is judged on the rounded value, as the hardware judges it: a text less than half a
// unit above the largest value reads as the largest value.
INSTANTIATE_TEST_SUITE_P(ExtendedRange, ParseNumberAccepts,
                         testing::Values(AcceptCase{"1E4932", 1e4932L},
                                         AcceptCase{"1,18973149535723176502E4932", LDBL_MAX},
                                         AcceptCase{"1,189731495357231765053E4932", LDBL_MAX},
                                         AcceptCase{"3,36210314311209350626E-4932", LDBL_MIN},
                                         AcceptCase{"1,2E-4940", 1.2e-4940L},
                                         AcceptCase{"3,6452E-4951", Extended::denorm_min()},
                                         AcceptCase{"1E-4952", 0}, AcceptCase{"-1E-4952", -0.0L}));

// Both sides of the edge of the exact domain: 19 significant digits and 10^27.
INSTANTIATE_TEST_SUITE_P(
    ExactDomainEdges, ParseNumberAccepts,
    testing::Values(AcceptCase{"9999999999999999999", 9999999999999999999.0L},
                    AcceptCase{"18446744073709551615", 18446744073709551615.0L},
                    AcceptCase{"0,0001234567890123456789", 0.0001234567890123456789L},
                    AcceptCase{"12345678901234567890123", 12345678901234567890123.0L},
                    AcceptCase{"1E27", 1e27L}, AcceptCase{"1E28", 1e28L},
                    AcceptCase{"0,000000000000000000000000001", 1e-27L},
                    AcceptCase{"0,0000000000000000000000000001", 1e-28L},
                    AcceptCase{"9223372036854775807E-27", 9223372036854775807e-27L},
                    AcceptCase{"0,1", 0.1L}, AcceptCase{"3,14159", 3.14159L}));

// The parameter is a std::string, not a const char*, so that texts with a zero byte inside keep
// their full length.
class ParseNumberRejects : public CommaMark, public testing::WithParamInterface<std::string> {};

TEST_P(ParseNumberRejects, RepeatsTheWholeTextInTheMessage) {
    try {
        ParseNumber(GetParam());
        // Reached only when ParseNumber returns. The try block is used in place of EXPECT_THROW
        // because the message has to be checked as well.
        ADD_FAILURE() << "accepted \"" << GetParam() << "\"";
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.Message(), ConvertMessage(GetParam()));
    }
}

// A sign alone is no number, although "-," is accepted above: at least a digit or a mark is needed
// before any exponent.
INSTANTIATE_TEST_SUITE_P(NoNumber, ParseNumberRejects,
                         testing::Values("", "   ", "+", "-", " - ", "e5", "E", ",,", "+,-"));

// Only spaces may surround the number, not tabs or line ends, and none may stand inside it: "1E 5"
// fails where "1e " passes. Two literals are split on purpose: joined, the 5 would be taken into
// the hex or octal escape before it. The length 3 keeps the zero byte and what follows it.
INSTANTIATE_TEST_SUITE_P(Leftovers, ParseNumberRejects,
                         testing::Values("1.5", " 1.5 ", "1 000", "1,000,5", "--5", "+-5", "- 5",
                                         "\t7", "7\t", "7\n", "12,5\r", "1E2,5", "1e+-5", "1E5E5",
                                         "1ee5", "1E 5", "1 e5", "INF", "NAN", "-INF", "0x10", "1f",
                                         "\xB9"
                                         "5",
                                         "5\xA0",
                                         std::string("1\0"
                                                     "5",
                                                     3)));

// Long runs of digits are read in blocks: a byte next to '0' or '9' at any place of a block
// still ends the digits.
std::vector<std::string> LongTextsWithOneStrangeByte() {
    std::vector<std::string> texts;
    // '/' and ':' are the direct neighbours of '0' and '9' in ASCII, and '\xB5' is '5' with the
    // top bit set, which a check that ignores that bit would take for a digit.
    for (const char strange : {'/', ':', '\xB5', '\0'}) {
        for (std::size_t at = 0; at < 40; ++at) {
            // A fresh text on each pass keeps exactly one strange byte in it, from the first place
            // to the last.
            std::string text(40, '7');
            text[at] = strange;
            texts.push_back(text);
        }
    }
    return texts;
}

// The 160 cases are numbered by byte, then place: case 85 is 2 x 40 + 5, the third byte '\xB5' at
// index 5.
INSTANTIATE_TEST_SUITE_P(LongLeftovers, ParseNumberRejects,
                         testing::ValuesIn(LongTextsWithOneStrangeByte()));

// The last text is one unit in its final digit above the "...053E4932" accepted as LDBL_MAX, so
// the pair brackets the overflow limit. "1e-5000" is rejected although "1e-4999" reads as zero:
// the exponent itself has a limit, whatever the value.
INSTANTIATE_TEST_SUITE_P(ExponentAndRange, ParseNumberRejects,
                         testing::Values("1e5000", "1e-5000", "1e50000", "1e4999", "1,2E4932",
                                         "-1,2E4932", "1,189731495357231765054E4932"));

// The mark given, not DecimalMark(), decides; the grammar and the range are ParseNumber's.
struct MarkCase {
    const char* text;
    char mark;
    // False also for a well-formed text whose value overflows, such as "1,2E4932".
    bool number;
};

void PrintTo(const MarkCase& markCase, std::ostream* out) {
    *out << '"' << markCase.text << "\" with '" << markCase.mark << "'";
}

// CommaMark is not used here, since the test sets both process marks itself.
class IsNumberWithMarkTells : public testing::TestWithParam<MarkCase> {};

TEST_P(IsNumberWithMarkTells, UnderEitherProcessMark) {
    for (const char processMark : {',', '.'}) {
        SetDecimalMark(processMark);
        EXPECT_EQ(IsNumberWithMark(GetParam().text, GetParam().mark), GetParam().number)
            << "with DecimalMark() '" << processMark << "'";
    }
    // No TearDown restores the mark for this fixture. EXPECT_EQ doesn't leave the function on a
    // mismatch, so a wrong answer still gets here.
    SetDecimalMark(',');
}

INSTANTIATE_TEST_SUITE_P(CommaAndPoint, IsNumberWithMarkTells,
                         testing::Values(MarkCase{"17,1", ',', true}, MarkCase{"17,1", '.', false},
                                         MarkCase{"17.1", '.', true}, MarkCase{"17.1", ',', false},
                                         MarkCase{" -,5E3 ", ',', true},
                                         MarkCase{"1,000,5", ',', false},
                                         MarkCase{"1.234,5", ',', false}, MarkCase{"", ',', false},
                                         MarkCase{"abc", ',', false},
                                         MarkCase{"1,2E4932", ',', false},
                                         MarkCase{"17", '.', true}));

TEST_F(CommaMark, ParseNumberLeavesNoFaultFlag) {
    // The flags are sticky: one raised by earlier code would otherwise fail the check at the end.
    std::feclearexcept(FE_ALL_EXCEPT);
    // The texts take different ways through the range: a result that vanishes to zero, a
    // subnormal, a short fraction and more than 19 digits.
    for (const char* text : {"1e-4999", "1,2E-4940", "0,1", "12345678901234567890123,5"})
        ParseNumber(text);
    EXPECT_THROW(ParseNumber("1e4999"), EConvertError);
    // FE_INEXACT is left out, because rounding a value such as 0,1 is ordinary and may raise it.
    EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW), 0);
}

struct FormatCase {
    long double value;
    const char* text;
};

// Show gives enough digits to see on which side of a halfway point the value really lies.
void PrintTo(const FormatCase& formatCase, std::ostream* out) {
    *out << Show(formatCase.value);
}

class FormatResultShows : public CommaMark, public testing::WithParamInterface<FormatCase> {};

TEST_P(FormatResultShows, FourSignificantDigits) {
    EXPECT_EQ(FormatResult(GetParam().value), GetParam().text)
        << "value " << Show(GetParam().value);
}

// Anything below LDBL_MIN in magnitude is shown as plain "0" with no minus sign. LDBL_MIN -
// denorm_min is the largest such value; LDBL_MIN itself still gets its digits in the next group.
INSTANTIATE_TEST_SUITE_P(ZeroAndSubnormal, FormatResultShows,
                         testing::Values(FormatCase{0.0L, "0"}, FormatCase{-0.0L, "0"},
                                         FormatCase{Extended::denorm_min(), "0"},
                                         FormatCase{-Extended::denorm_min(), "0"},
                                         FormatCase{LDBL_MIN - Extended::denorm_min(), "0"},
                                         FormatCase{-LDBL_MIN / 2, "0"}));

// Halves go away from zero, and the notation is chosen after rounding: 9999.5 becomes 10000 and so
// "1E4", while 0.000099995 becomes 0.0001 and stays "0,0001". Plain notation covers 0,0001 to
// 9999. Trailing zeros are dropped, so LDBL_MAX gives "1,19E4932", not "1,190E4932".
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, FormatResultShows,
    testing::Values(
        FormatCase{1, "1"}, FormatCase{-1, "-1"}, FormatCase{0.5L, "0,5"}, FormatCase{2.5L, "2,5"},
        FormatCase{12.5L, "12,5"}, FormatCase{1200, "1200"}, FormatCase{1234.5L, "1235"},
        FormatCase{-1234.5L, "-1235"}, FormatCase{9999.4L, "9999"}, FormatCase{9999.5L, "1E4"},
        FormatCase{10000, "1E4"}, FormatCase{12345, "1,235E4"}, FormatCase{99995, "1E5"},
        FormatCase{123456789, "1,235E8"}, FormatCase{1e20L, "1E20"}, FormatCase{1.0L / 3, "0,3333"},
        FormatCase{2.0L / 3, "0,6667"}, FormatCase{-1.0L / 3, "-0,3333"},
        FormatCase{3.14159L, "3,142"}, FormatCase{0.99995L, "1"}, FormatCase{123.45L, "123,5"},
        FormatCase{1.0035L, "1,004"}, FormatCase{0.0001L, "0,0001"},
        FormatCase{0.0001234L, "0,0001234"}, FormatCase{0.00012345L, "0,0001235"},
        FormatCase{0.000099995L, "0,0001"}, FormatCase{0.00009999L, "9,999E-5"},
        FormatCase{0.00001234L, "1,234E-5"}, FormatCase{-0.001234L, "-0,001234"},
        FormatCase{1e-7L, "1E-7"}, FormatCase{-2.5e-9L, "-2,5E-9"},
        FormatCase{LDBL_MAX, "1,19E4932"}, FormatCase{LDBL_MIN, "3,362E-4932"}));

// The longest texts: a sign, four digits, the mark and a four-digit negative exponent.
INSTANTIATE_TEST_SUITE_P(
    LongestTexts, FormatResultShows,
    testing::Values(FormatCase{-1.2345e-4930L, "-1,235E-4930"},
                    FormatCase{-LDBL_MIN, "-3,362E-4932"}, FormatCase{-LDBL_MAX, "-1,19E4932"},
                    FormatCase{9.9996e4931L, "1E4932"}, FormatCase{-9.99949e-1000L, "-9,999E-1000"},
                    FormatCase{10000.5L, "1E4"}, FormatCase{0.00010005L, "0,0001001"}));

// A value just below a halfway point rounds up when its 18-digit form is the halfway point.
TEST_F(CommaMark, HalvesAreJudgedOnEighteenDigits) {
    EXPECT_EQ(FormatResult(ParseNumber("0,99995")), "1");
    EXPECT_EQ(FormatResult(ParseNumber("123,45")), "123,5");
    EXPECT_EQ(FormatResult(ParseNumber("1,0035")), "1,004");
    // This text has 18 significant digits, so they stay below the half and give 1,003. The next
    // one has a nineteenth digit, 9: at 18 digits it becomes 1,00350000000000000, a half, and goes
    // up to 1,004.
    EXPECT_EQ(FormatResult(ParseNumber("1,00349999999999999")), "1,003");
    EXPECT_EQ(FormatResult(ParseNumber("1,003499999999999999")), "1,004");
    EXPECT_EQ(FormatResult(ParseNumber("-,")), "0");
}

TEST_F(CommaMark, ChangedMarkAppliesFromTheNextCall) {
    EXPECT_EQ(DecimalMark(), ',');
    SetDecimalMark('.');
    EXPECT_EQ(DecimalMark(), '.');
    EXPECT_EQ(ParseNumber("12.5"), 12.5L);
    EXPECT_EQ(ParseNumber(" -.5E1 "), -5);
    EXPECT_THROW(ParseNumber("12,5"), EConvertError);
    // A text without a mark reads the same under either setting.
    EXPECT_EQ(ParseNumber("125"), 125);
    EXPECT_EQ(FormatResult(12.5L), "12.5");
    EXPECT_EQ(FormatResult(-0.001234L), "-0.001234");
    EXPECT_EQ(FormatResult(1.2345e-7L), "1.235E-7");

    // Switching back shows that the reader and the formatter both follow the current mark, not the
    // first one changed to.
    SetDecimalMark(',');
    EXPECT_EQ(ParseNumber("12,5"), 12.5L);
    EXPECT_THROW(ParseNumber("12.5"), EConvertError);
    EXPECT_EQ(FormatResult(12.5L), "12,5");
}

}  // namespace
