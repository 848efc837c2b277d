// SPDX-License-Identifier: GPL-3.0-or-later

#include "stats/diagram_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "stats/calculation.h"
#include "stats/number_text.h"
#include "stats/tests/silent_receiver.h"

namespace {

struct Point {
    double x;
    double y;
    std::string label;
    Colour colour;

    bool operator==(const Point&) const = default;
};

void PrintTo(const Point& point, std::ostream* out) {
    *out << "(" << point.x << ", " << point.y << ", '" << point.label << "', " << point.colour
         << ")";
}

// Logs clears, the first point after each clear and the show, so the order of steps shows.
class RecordingList : public PointList {
public:
    RecordingList(std::string name, std::vector<std::string>& log)
        : name_(std::move(name)), log_(log) {}

    std::vector<Point> points;

    void Clear() override {
        points.clear();
        log_.push_back(name_ + " clear");
    }
    void AddPoint(double x, double y, const std::string& label, Colour colour) override {
        if (points.empty()) log_.push_back(name_ + " points");
        points.push_back({x, y, label, colour});
    }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

class RecordingTarget : public DiagramTarget {
public:
    std::vector<std::string> log;
    RecordingList scatter{"scatter", log};
    RecordingList line{"line", log};

    PointList& ScatterList() override { return scatter; }
    PointList& LineList() override { return line; }
    void Show() override { log.push_back("show"); }
};

const std::vector<std::string> CompleteRun = {"scatter clear", "line clear", "scatter points",
                                              "line points", "show"};

class DiagramTest : public testing::Test {
protected:
    void SetUp() override {
        SetDecimalMark(',');
        for (int row = 1; row <= SampleSize; ++row) SetRow(row, row, 2 * row + 1);
    }

    void SetRow(int row, long long x, long long y) {
        table.SetCell(SampleTable::ColumnX, row, std::to_string(x));
        table.SetCell(SampleTable::ColumnY, row, std::to_string(y));
    }

    void CalculateTable() {
        SilentReceiver receiver;
        Calculate(table, state, receiver);
        ASSERT_FALSE(state.CalcFailed);
    }

    SampleTable table;
    CalcState state;
    RecordingTarget target;
};

TEST_F(DiagramTest, DrawsTheSampleInRedAndTheLineInGreenEveryHundredth) {
    CalculateTable();
    Diagram(table, state, target);

    EXPECT_EQ(target.log, CompleteRun);
    ASSERT_EQ(target.scatter.points.size(), 50u);
    for (int row = 1; row <= SampleSize; ++row) {
        EXPECT_EQ(target.scatter.points[row - 1], (Point{1.0 * row, 2.0 * row + 1, "", clRed}));
    }
    const std::vector<Point>& line = target.line.points;
    ASSERT_EQ(line.size(), 4901u);
    EXPECT_EQ(line.front(), (Point{1, 3, "", clGreen}));
    EXPECT_EQ(line[1].x, static_cast<double>(1 + 0.01L));
    // A tiny amount below 50 in extended, which the narrowing may round to 50.
    EXPECT_LE(line.back().x, 50);
    EXPECT_GT(line.back().x, 49.99);
    for (const Point& point : line) {
        EXPECT_EQ(point.colour, clGreen);
        EXPECT_EQ(point.label, "");
        EXPECT_NEAR(point.y, 2 * point.x + 1, 1e-12);
    }
}

TEST_F(DiagramTest, ScatterKeepsRowOrderWhileTheRangeComesFromTheSortedSample) {
    const long long descending[] = {5, 3, 3, 1};
    for (int row = 1; row <= 4; ++row) SetRow(row, descending[row - 1], row);
    CalculateTable();
    Diagram(table, state, target);

    for (int row = 1; row <= 4; ++row) {
        EXPECT_EQ(target.scatter.points[row - 1].x, descending[row - 1]);
    }
    EXPECT_EQ(state.SampleX[0], 1);
    EXPECT_EQ(state.SampleX[1], 3);
    EXPECT_EQ(state.SampleX[2], 3);
    EXPECT_EQ(state.SampleX[3], 5);
    for (int i = 1; i < SampleSize; ++i) EXPECT_LE(state.SampleX[i - 1], state.SampleX[i]);
    EXPECT_EQ(target.line.points.front().x, 1);
    EXPECT_GT(target.line.points.back().x, 49.99);
}

// Zeros of both signs are equal, so they show which of two equal values the sort took first.
TEST_F(DiagramTest, SortTakesTheFirstOfEqualValues) {
    CalculateTable();
    state.SampleX[0] = 5;
    state.SampleX[1] = 0.0L;
    state.SampleX[2] = -0.0L;
    state.SampleX[3] = 1;
    Diagram(table, state, target);

    EXPECT_FALSE(std::signbit(state.SampleX[0]));
    EXPECT_TRUE(std::signbit(state.SampleX[1]));
    EXPECT_EQ(state.SampleX[2], 1);
    EXPECT_EQ(state.SampleX[3], 5);
}

TEST_F(DiagramTest, PressingTwiceGivesTheSameLists) {
    CalculateTable();
    Diagram(table, state, target);
    const std::vector<Point> scatter = target.scatter.points;
    const std::vector<Point> line = target.line.points;
    target.log.clear();

    Diagram(table, state, target);
    EXPECT_EQ(target.log, CompleteRun);
    EXPECT_EQ(target.scatter.points, scatter);
    EXPECT_EQ(target.line.points, line);
}

TEST_F(DiagramTest, CellEditedToAWordStopsAtItsRow) {
    CalculateTable();
    table.SetCell(SampleTable::ColumnY, 20, "abc");
    EXPECT_THROW(Diagram(table, state, target), EConvertError);

    EXPECT_EQ(target.log,
              (std::vector<std::string>{"scatter clear", "line clear", "scatter points"}));
    EXPECT_EQ(target.scatter.points.size(), 19u);
    EXPECT_TRUE(target.line.points.empty());
}

TEST_F(DiagramTest, ScatterValueBeyondDoubleOverflows) {
    table.SetCell(SampleTable::ColumnX, 10, "1E400");
    CalculateTable();
    EXPECT_THROW(Diagram(table, state, target), EOverflow);

    EXPECT_EQ(target.scatter.points.size(), 9u);
    EXPECT_TRUE(target.line.points.empty());
    EXPECT_EQ(target.log.back(), "scatter points");
}

TEST_F(DiagramTest, LineValueBeyondDoubleOverflowsAfterThePointsBeforeIt) {
    CalculateTable();
    state.A1 = 1E307L;
    EXPECT_THROW(Diagram(table, state, target), EOverflow);

    EXPECT_EQ(target.scatter.points.size(), 50u);
    const std::vector<Point>& line = target.line.points;
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.back().y, static_cast<double>(1E307L * static_cast<long double>(line.back().x)));
    EXPECT_GT(line.back().x, 17.9);
    EXPECT_EQ(target.log.back(), "line points");
}

constexpr int MaxLinePoints = 100001;

struct RangeCase {
    const char* name;
    long double xmin;
    long double xmax;
};

void PrintTo(const RangeCase& range, std::ostream* out) {
    *out << range.name;
}

class DiagramRange : public DiagramTest, public testing::WithParamInterface<RangeCase> {
protected:
    // The sample holds xmin last and xmax first, so the sort has to find both.
    void SetRange(long double xmin, long double xmax) {
        state.SampleX.fill((xmin + xmax) / 2);
        state.SampleX.front() = xmax;
        state.SampleX.back() = xmin;
        state.A1 = 1;
        state.A0 = 0;
    }
};

TEST_P(DiagramRange, WideLineStaysWithinTheBoundFromXminToWithinAStepOfXmax) {
    const RangeCase range = GetParam();
    SetRange(range.xmin, range.xmax);
    Diagram(table, state, target);

    const std::vector<Point>& line = target.line.points;
    ASSERT_LE(line.size(), static_cast<std::size_t>(MaxLinePoints));
    // Where the extended spacing is coarser than the step, the last few x round to xmax.
    EXPECT_GE(line.size(), static_cast<std::size_t>(MaxLinePoints * 0.99));
    EXPECT_EQ(line.front().x, static_cast<double>(range.xmin));
    const double xmax = static_cast<double>(range.xmax);
    const double step = static_cast<double>((range.xmax - range.xmin) / (MaxLinePoints - 1));
    const double rounding = std::nextafter(std::fabs(xmax), INFINITY) - std::fabs(xmax);
    EXPECT_LE(line.back().x, xmax);
    EXPECT_LE(xmax - line.back().x, step + rounding);
    EXPECT_EQ(target.log.back(), "show");
}

INSTANTIATE_TEST_SUITE_P(
    Bound, DiagramRange,
    testing::Values(RangeCase{"JustBeyondTheFineStep", 0, 1000.02L},
                    RangeCase{"PlusMinus1E300", -1E300L, 1E300L},
                    // Here adding 0.01 no longer changes x.
                    RangeCase{"AtTwoToTheSixty", 0x1p60L, 0x1p60L + 1000},
                    RangeCase{"AtMinusTwoToTheSixty", -0x1p60L - 1000, -0x1p60L}),
    [](const testing::TestParamInfo<RangeCase>& info) { return info.param.name; });

TEST_F(DiagramRange, KeepsTheFineStepUpToTheBound) {
    SetRange(0, 1000.01L);
    Diagram(table, state, target);

    const std::vector<Point>& line = target.line.points;
    ASSERT_EQ(line.size(), static_cast<std::size_t>(MaxLinePoints));
    EXPECT_EQ(line[1].x, static_cast<double>(0.01L));
    EXPECT_LT(line.back().x, 1000.01);
}

TEST_F(DiagramRange, EqualEndsGiveASinglePoint) {
    SetRange(0x1p60L, 0x1p60L);
    Diagram(table, state, target);
    EXPECT_EQ(target.line.points, (std::vector<Point>{{0x1p60, 0x1p60, "", clGreen}}));
}

}  // namespace
