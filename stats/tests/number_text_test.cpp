#include "stats/number_text.h"

#include <gtest/gtest.h>

namespace {

struct FormatCase {
    const char* cellText;
    const char* shown;
};

class FormatResultExamples : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatResultExamples, ShowsFourSignificantDigits) {
    SetDecimalMark(',');
    EXPECT_EQ(FormatResult(ParseNumber(GetParam().cellText)), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(WorkedExamples, FormatResultExamples,
                         testing::Values(FormatCase{"0", "0"}, FormatCase{"-0", "0"},
                                         FormatCase{"1", "1"}, FormatCase{"0,99995", "1"},
                                         FormatCase{"123,45", "123,5"},
                                         FormatCase{"1,0035", "1,004"},
                                         FormatCase{"9999,5", "1E4"},
                                         FormatCase{"0,000099995", "0,0001"},
                                         FormatCase{"-2,5E-9", "-2,5E-9"}));

}  // namespace
