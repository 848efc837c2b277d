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
