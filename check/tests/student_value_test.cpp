// SPDX-License-Identifier: GPL-3.0-or-later
// A student's number: its exact value and the digits they wrote, which decide how it is judged.
#include "check/student_value.h"

#include <gtest/gtest.h>

namespace {

struct Reading {
    const char* text;
    mpq_class value;
    const char* digits;
    int lastDigitExponent;
    int ambiguousZeros;
};

class StudentValueReading : public testing::TestWithParam<Reading> {};

TEST_P(StudentValueReading, GivesValueAndDigits) {
    const Reading& expected = GetParam();
    const std::optional<StudentValue> read =
        ParseStudentValue(expected.text, DecimalMarks::CommaOrPoint);
    ASSERT_TRUE(read) << expected.text;
    EXPECT_EQ(read->value, expected.value) << expected.text;
    EXPECT_EQ(read->digits, expected.digits) << expected.text;
    EXPECT_EQ(read->lastDigitExponent, expected.lastDigitExponent) << expected.text;
    EXPECT_EQ(read->ambiguousZeros, expected.ambiguousZeros) << expected.text;
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, StudentValueReading,
    testing::Values(
        Reading{"25,5", mpq_class(51, 2), "255", -1, 0},
        Reading{"25.50", mpq_class(51, 2), "2550", -2, 0},
        Reading{"0,0031", mpq_class(31, 10000), "31", -4, 0},
        Reading{"65 025", 65025, "65025", 0, 0}, Reading{"65\u00A0025", 65025, "65025", 0, 0},
        Reading{"1\u202F234\u202F567", 1234567, "1234567", 0, 0},
        Reading{"4,3E4", 43000, "43", 3, 0}, Reading{"4.3e-2", mpq_class(43, 1000), "43", -3, 0},
        Reading{"43000", 43000, "43000", 0, 3}, Reading{"430E2", 43000, "430", 2, 1},
        Reading{"-0,87", mpq_class(-87, 100), "87", -2, 0},
        Reading{"\u22120,87", mpq_class(-87, 100), "87", -2, 0},
        Reading{"+2,01", mpq_class(201, 100), "201", -2, 0}, Reading{"  7 ", 7, "7", 0, 0},
        Reading{",5", mpq_class(1, 2), "5", -1, 0}, Reading{"5,", 5, "5", 0, 0},
        Reading{"100,0", 100, "1000", -1, 0}, Reading{"0", 0, "", 0, 0},
        Reading{"0,000", 0, "", -3, 0}, Reading{"-0", 0, "", 0, 0}));

TEST(StudentValue, UnitFollowsTheCountOfDigits) {
    const StudentValue read = *ParseStudentValue("43000", DecimalMarks::CommaOrPoint);
    EXPECT_EQ(read.FewestDigits(), 2);
    EXPECT_EQ(read.MostDigits(), 5);
    EXPECT_EQ(read.Unit(5), 1);
    EXPECT_EQ(read.Unit(2), 1000);
    EXPECT_EQ(ParseStudentValue("0,0031", DecimalMarks::CommaOrPoint)->Unit(2),
              mpq_class(1, 10000));
}

TEST(StudentValue, RefusesWhatIsNoNumber) {
    for (const char* text :
         {"",     " ",    "-",       "+",       ",",   "abc", "1,2,3",  "1.2.3", "1,2.3",
          "2 ,5", "2, 5", "65  025", "1 e5",    "1e",  "1E+", "1e5000", "--5",   "+-5",
          "- 5",  "0x10", "1/2",     "25,5 см", "INF", "NAN", "1e1.5",  "e5",    "\xFF"}) {
        EXPECT_FALSE(ParseStudentValue(text, DecimalMarks::CommaOrPoint)) << text;
    }
}

// Where the program's decimal mark is a point, a comma parts neither a fraction nor digit groups:
// the grid refuses "1,5" and "1,234" alike. Where it is a comma, a point typed is the comma.
struct MarkCase {
    const char* text;
    char programsMark;
    std::optional<mpq_class> value;
};

class DecimalMarkReading : public testing::TestWithParam<MarkCase> {};

TEST_P(DecimalMarkReading, FollowsTheGrid) {
    const MarkCase& expected = GetParam();
    const std::optional<StudentValue> read =
        ParseStudentValue(expected.text, DecimalMarksFor(expected.programsMark));
    ASSERT_EQ(read.has_value(), expected.value.has_value())
        << expected.programsMark << " " << expected.text;
    if (read) {
        EXPECT_EQ(read->value, *expected.value) << expected.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Marks, DecimalMarkReading,
    testing::Values(MarkCase{"25.5", '.', mpq_class(51, 2)}, MarkCase{"25,5", '.', std::nullopt},
                    MarkCase{"1,234", '.', std::nullopt}, MarkCase{"1,234.5", '.', std::nullopt},
                    MarkCase{"65 025.5", '.', mpq_class(130051, 2)}, MarkCase{"4.3E4", '.', 43000},
                    MarkCase{"4,3E4", '.', std::nullopt}, MarkCase{",5", '.', std::nullopt},
                    MarkCase{"5,", '.', std::nullopt}, MarkCase{"25,5", ',', mpq_class(51, 2)},
                    MarkCase{"25.5", ',', mpq_class(51, 2)},
                    MarkCase{"1,234", ',', mpq_class(617, 500)},
                    MarkCase{"1,234.5", ',', std::nullopt}));

}  // namespace
