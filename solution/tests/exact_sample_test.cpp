// SPDX-License-Identifier: GPL-3.0-or-later
#include "solution/exact_sample.h"

#include <gtest/gtest.h>

#include "stats/number_text.h"

namespace {

// A grid from its filled cells: rows 1..both both cells, then the single cells listed.
struct GridCase {
    const char* name;
    int both;
    std::vector<std::pair<int, int>> alsoFilled;  // {column, row}
    std::optional<int> rows;
};

SampleTable Grid(const GridCase& c) {
    SampleTable table;
    for (int row = 1; row <= c.both; ++row) {
        table.SetCell(SampleTable::ColumnX, row, std::to_string(row));
        table.SetCell(SampleTable::ColumnY, row, std::to_string(2 * row));
    }
    for (const auto& [column, row] : c.alsoFilled) table.SetCell(column, row, "7");
    return table;
}

class LeadingRows : public testing::TestWithParam<GridCase> {};

TEST_P(LeadingRows, AreTheSampleOnlyWhenEveryCellBelowIsEmpty) {
    EXPECT_EQ(LeadingRowsSample(Grid(GetParam())), GetParam().rows);
}

constexpr int X = SampleTable::ColumnX, Y = SampleTable::ColumnY;

INSTANTIATE_TEST_SUITE_P(
    Grids, LeadingRows,
    testing::Values(GridCase{"Three", 3, {}, 3}, GridCase{"TwentyTwo", 22, {}, 22},
                    GridCase{"FortyNine", 49, {}, 49}, GridCase{"All", 50, {}, std::nullopt},
                    GridCase{"Two", 2, {}, std::nullopt}, GridCase{"Empty", 0, {}, std::nullopt},
                    GridCase{"OneCellAfter", 10, {{X, 11}}, std::nullopt},
                    GridCase{"YOnlyAfter", 10, {{Y, 11}}, std::nullopt},
                    GridCase{"TextBelowAGap", 10, {{X, 30}, {Y, 30}}, std::nullopt},
                    GridCase{"LastRowAlone", 10, {{Y, 50}}, std::nullopt},
                    GridCase{"FirstRowHalf", 0, {{X, 1}}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LeadingRows, TakeASpaceForText) {
    SampleTable table = Grid({"", 5, {}, 5});
    table.SetCell(Y, 6, " ");
    EXPECT_EQ(LeadingRowsSample(table), std::nullopt);
}

// The pairs of a table of pairs, each cell exact, and where a cell that is no number stands.
struct PairsCase {
    const char* name;
    std::vector<CellTextPair> pairs;
    std::vector<mpq_class> x, y;  // empty: the reading fails
    int failedColumn;
    std::uint64_t failedLine;
};

class PairReading : public testing::TestWithParam<PairsCase> {
protected:
    void SetUp() override { SetDecimalMark(','); }
};

TEST_P(PairReading, GivesTheExactValuesOrTheLineOfTheCell) {
    const PairsCase& c = GetParam();
    if (c.x.empty()) {
        try {
            ReadExactSample(c.pairs);
            FAIL() << "no conversion error";
        } catch (const LineConversionError& error) {
            EXPECT_EQ(error.Column(), c.failedColumn);
            EXPECT_EQ(error.Line(), c.failedLine);
            EXPECT_TRUE(error.MessageIsCp1251());
        }
        return;
    }
    const ExactSample sample = ReadExactSample(c.pairs);
    ASSERT_EQ(sample.Size(), c.x.size());
    for (std::size_t i = 0; i < c.x.size(); ++i) {
        EXPECT_EQ(Fraction(sample.x[i]), c.x[i]) << i;
        EXPECT_EQ(Fraction(sample.y[i]), c.y[i]) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, PairReading,
    testing::Values(
        PairsCase{"Three",
                  {{"1", "2,5", 3}, {"-0,5", "1E3", 4}, {"7", "0", 9}},
                  {1, mpq_class(-1, 2), 7},
                  {mpq_class(5, 2), 1000, 0},
                  0,
                  0},
        PairsCase{"XNoNumber", {{"1", "2", 2}, {"1.5", "2", 5}, {"3", "4", 6}}, {}, {}, X, 5},
        PairsCase{"YEmpty", {{"1", "2", 2}, {"1", "2", 3}, {"3", "", 17}}, {}, {}, Y, 17},
        PairsCase{
            "FirstOfTwoBadCells", {{"1", "2", 1}, {"1", "x", 8}, {"y", "4", 9}}, {}, {}, Y, 8}),
    [](const auto& info) { return std::string(info.param.name); });

// A cell's text, the decimal mark, and its exact value, or nullptr where it is no number. The
// plain decimals of up to 19 digits are read in a machine word, the others by the main window's
// grammar: the rows lie on both sides of that line.
struct CellValueCase {
    const char* name;
    const char* text;
    char mark;
    const char* value;  // a fraction, as mpq_class reads it
};

void PrintTo(const CellValueCase& c, std::ostream* out) {
    *out << c.name;
}

class CellValue : public testing::TestWithParam<CellValueCase> {
protected:
    void TearDown() override { SetDecimalMark(','); }
};

TEST_P(CellValue, IsExactAndTakenWhereTheMainWindowTakesIt) {
    const CellValueCase& c = GetParam();
    SetDecimalMark(c.mark);
    EXPECT_EQ(IsNumberWithMark(c.text, c.mark), c.value != nullptr);
    if (c.value == nullptr) {
        EXPECT_THROW(ReadExactDecimal(c.text), EConvertError);
        return;
    }
    const ExactDecimal cell = ReadExactDecimal(c.text);
    mpq_class expected(c.value);
    expected.canonicalize();
    EXPECT_EQ(Fraction(cell), expected);
    // The trailing zeros are in the exponent; a zero is 0·10^0.
    if (cell.mantissa == 0) {
        EXPECT_EQ(cell.exponent, 0);
    } else {
        EXPECT_FALSE(mpz_divisible_ui_p(cell.mantissa.get_mpz_t(), 10));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CellValue,
    testing::Values(
        CellValueCase{"Integer", "42", ',', "42"},
        CellValueCase{"TrailingZeros", "-1200", ',', "-1200"},
        CellValueCase{"FractionTrailingZeros", "1200,500", ',', "12005/10"},
        CellValueCase{"PointMark", "-3.25", '.', "-13/4"},
        CellValueCase{"MarkLast", "5,", ',', "5"}, CellValueCase{"MarkFirst", ",5", ',', "1/2"},
        CellValueCase{"Zero", "0", ',', "0"},
        CellValueCase{"NegativeZeroFraction", "-0,000", ',', "0"},
        CellValueCase{"NineteenDigits", "9999999999999999999", ',', "9999999999999999999"},
        CellValueCase{"NineteenDigitsFraction", "-123456789,0123456789", ',',
                      "-1234567890123456789/10000000000"},
        CellValueCase{"TwentyDigits", "18446744073709551616", ',', "18446744073709551616"},
        CellValueCase{"LeadingZerosBeyondAWord", "000000000000000000001,5", ',', "3/2"},
        CellValueCase{"Plus", "+7", ',', "7"}, CellValueCase{"Spaces", " 7 ", ',', "7"},
        CellValueCase{"Exponent", "1,5E2", ',', "150"},
        CellValueCase{"OtherMark", "1.5", ',', nullptr},
        CellValueCase{"CommaUnderPoint", "1,5", '.', nullptr},
        CellValueCase{"TwoMarks", "1,2,3", ',', nullptr},
        CellValueCase{"SignAlone", "-", ',', nullptr}, CellValueCase{"Empty", "", ',', nullptr},
        CellValueCase{"TwoSigns", "--1", ',', nullptr},
        CellValueCase{"SignAfter", "1-", ',', nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

struct SizeCase {
    std::size_t pairs;
    bool accepted;
    const char* message;  // of the refusal
};

class PairCount : public testing::TestWithParam<SizeCase> {};

TEST_P(PairCount, IsFromThreeToAHundredThousand) {
    const SizeCase& c = GetParam();
    const std::vector<CellTextPair> pairs(c.pairs, {"1", "2", 1});
    if (c.accepted) {
        EXPECT_EQ(ReadExactSample(pairs).Size(), c.pairs);
        return;
    }
    try {
        ReadExactSample(pairs);
        FAIL() << "no size error";
    } catch (const SampleSizeError& error) {
        EXPECT_EQ(error.Message(), c.message);
        EXPECT_FALSE(error.MessageIsCp1251());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, PairCount,
    testing::Values(SizeCase{0, false, "в выборке 0 пар, а нужно от 3 до 100000"},
                    SizeCase{1, false, "в выборке 1 пара, а нужно от 3 до 100000"},
                    SizeCase{2, false, "в выборке 2 пары, а нужно от 3 до 100000"},
                    SizeCase{3, true, ""}, SizeCase{100'000, true, ""},
                    SizeCase{100'001, false, "в выборке 100001 пара, а нужно от 3 до 100000"}));

TEST(GridRows, AreReadUpToTheRowAskedForAndNameTheCell) {
    SetDecimalMark(',');
    SampleTable table = Grid({"", 4, {}, 4});
    const ExactSample sample = ReadExactSample(table, 4);
    ASSERT_EQ(sample.Size(), 4u);
    EXPECT_EQ(Fraction(sample.y[3]), 8);
    EXPECT_THROW(ReadExactSample(table, 2), SampleSizeError);
    EXPECT_THROW(ReadExactSample(table, 51), SampleSizeError);
    table.SetCell(X, 3, "три");
    try {
        ReadExactSample(table, 4);
        FAIL() << "no conversion error";
    } catch (const CellConversionError& error) {
        EXPECT_EQ(error.Row(), 3);
        EXPECT_EQ(error.Column(), X);
    }
}

}  // namespace
