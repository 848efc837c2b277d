// SPDX-License-Identifier: GPL-3.0-or-later
#include "solution/typeset_number.h"

#include <gtest/gtest.h>

namespace {

mpq_class Fraction(const char* text) {
    mpq_class value(text);
    value.canonicalize();
    return value;
}

struct NumberCase {
    const char* value;  // a fraction as GMP reads it
    int digits;
    char mark;
    const char* plain;
    const char* html;
};

class Typeset : public testing::TestWithParam<NumberCase> {};

TEST_P(Typeset, ExactlyOrCorrectlyRounded) {
    const RichText text =
        TypesetNumber(Fraction(GetParam().value), GetParam().digits, GetParam().mark);
    EXPECT_EQ(PlainText(text), GetParam().plain);
    EXPECT_EQ(HtmlText(text), GetParam().html);
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, Typeset,
    testing::Values(
        // Exact with at most 15 digits: all of them, fixed, no grouping, no trailing zeros.
        NumberCase{"24649", 4, ',', "24649", "24649"},
        NumberCase{"87674/10", 2, ',', "8767,4", "8767,4"},
        NumberCase{"51/2", 4, '.', "25.5", "25.5"},
        NumberCase{"-1275/10", 4, ',', "−127,5", "−127,5"},
        NumberCase{"3075478/2", 4, ',', "1537739", "1537739"},
        NumberCase{"123456789012345", 4, ',', "123456789012345", "123456789012345"},
        NumberCase{"0", 4, ',', "0", "0"}, NumberCase{"11", 4, ',', "11", "11"},
        NumberCase{"1/10000", 4, ',', "0,0001", "0,0001"},
        NumberCase{"-3/100000", 4, ',', "−3·10⁻⁵", "−3·10<sup>−5</sup>"},
        NumberCase{"1000000000000000000", 4, ',', "1·10¹⁸", "1·10<sup>18</sup>"},
        // Rounded: the digits asked, significant trailing zeros kept.
        NumberCase{"1234567890123456", 4, ',', "1,235·10¹⁵", "1,235·10<sup>15</sup>"},
        NumberCase{"72748/3", 4, ',', "2,425·10⁴", "2,425·10<sup>4</sup>"},
        NumberCase{"72748/3", 5, ',', "24249", "24249"},
        NumberCase{"72748/3", 6, '.', "24249.3", "24249.3"},
        NumberCase{"33000001/3000000", 4, ',', "11,00", "11,00"},
        NumberCase{"3240001/30000", 4, ',', "108,0", "108,0"},
        NumberCase{"-2/3", 4, ',', "−0,6667", "−0,6667"}, NumberCase{"1/3", 2, ',', "0,33", "0,33"},
        NumberCase{"1/3000", 4, ',', "0,0003333", "0,0003333"},
        NumberCase{"1/30000", 4, ',', "3,333·10⁻⁵", "3,333·10<sup>−5</sup>"},
        NumberCase{"-1/30000000000000", 3, ',', "−3,33·10⁻¹⁴", "−3,33·10<sup>−14</sup>"},
        NumberCase{"99999/1000000001", 2, ',', "0,00010", "0,00010"},
        NumberCase{"3027000001/3000", 4, ',', "1,009·10⁶", "1,009·10<sup>6</sup>"},
        NumberCase{"1/7", 15, ',', "0,142857142857143", "0,142857142857143"}));

TEST(ExactDigits, OnlyForDecimalsOfAtMostFifteenDigits) {
    EXPECT_EQ(ExactDigits(Fraction("87674/10")), (RoundedDecimal{false, "87674", 4}));
    EXPECT_EQ(ExactDigits(Fraction("-3/100000")), (RoundedDecimal{true, "3", -4}));
    EXPECT_EQ(ExactDigits(Fraction("1/3")), std::nullopt);
    EXPECT_EQ(ExactDigits(Fraction("1234567890123456")), std::nullopt);
    EXPECT_EQ(UnitOfLastDigit(RoundedDecimal{false, "1100", 2}), mpq_class(1, 100));
    EXPECT_EQ(RationalOf(RoundedDecimal{true, "1080", 3}), mpq_class(-108));
}

}  // namespace
