// SPDX-License-Identifier: GPL-3.0-or-later

#include "chart/chart_axis.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

Extent Spanning(double low, double high) {
    Extent extent;
    extent.Include(low);
    extent.Include(high);
    return extent;
}

struct FitCase {
    const char* name;
    double low;
    double high;
    int length;
};

class ExtremesLieThreePixelsInside : public testing::TestWithParam<FitCase> {};

TEST_P(ExtremesLieThreePixelsInside, AtBothEnds) {
    const FitCase& c = GetParam();
    ChartAxis axis;
    axis.Fit(Spanning(c.low, c.high), c.length);
    const long double lowOffset = axis.ToOffset(c.low);
    const long double highOffset = axis.ToOffset(c.high);
    ASSERT_TRUE(std::isfinite(lowOffset) && std::isfinite(highOffset));
    if (c.length > 2 * ChartAxis::Inset) {
        EXPECT_EQ(static_cast<double>(lowOffset), 3.0);
        EXPECT_EQ(static_cast<double>(highOffset), c.length - 3.0);
        EXPECT_EQ(static_cast<double>(axis.ToOffset(axis.Maximum())), double(c.length));
    } else {
        EXPECT_LT(lowOffset, highOffset);
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, ExtremesLieThreePixelsInside,
                         testing::Values(FitCase{"sample", 1.0, 50.0, 600},
                                         FitCase{"negative", -3e-5, -1e-5, 361},
                                         FitCase{"wholeDoubleRange", -DBL_MAX, DBL_MAX, 600},
                                         FitCase{"shorterThanTheInsets", 1.0, 2.0, 4}),
                         [](const testing::TestParamInfo<FitCase>& info) {
                             return info.param.name;
                         });

TEST(ChartAxis, ZeroWidthRangeCentresThePoint) {
    for (const double value : {0.0, 5.0, -1e300, DBL_MAX}) {
        ChartAxis axis;
        axis.Fit(Spanning(value, value), 100);
        EXPECT_LT(axis.Minimum(), axis.Maximum()) << value;
        EXPECT_EQ(static_cast<double>(axis.ToOffset(value)), 50.0) << value;
    }
}

TEST(ChartAxis, NoDataStillGivesARange) {
    ChartAxis axis;
    axis.Fit(Extent{}, 300);
    EXPECT_TRUE(axis.Minimum() < 0 && axis.Maximum() > 0);
    EXPECT_FALSE(axis.Ticks(20).empty());
}

TEST(ChartAxis, TicksAreSpacedOneTwoFiveMultiples) {
    ChartAxis axis;
    axis.Fit(Spanning(1, 50), 600);
    const std::vector<long double> ticks = axis.Ticks(40);
    // 40 px cover about 3.3 units: the step becomes 5.
    ASSERT_EQ(ticks.size(), std::size_t{10});
    for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_EQ(double(ticks[i]), 5.0 * (i + 1));
    EXPECT_GE(axis.ToOffset(ticks[1]) - axis.ToOffset(ticks[0]), 40);

    // Labels show three decimals, so finer steps would only repeat them.
    ChartAxis tiny;
    tiny.Fit(Spanning(1, 1.0001), 600);
    const std::vector<long double> tinyTicks = tiny.Ticks(40);
    ASSERT_EQ(tinyTicks.size(), std::size_t{1});
    EXPECT_EQ(double(tinyTicks.front()), 1.0);
}

TEST(ChartAxis, TicksStayFewAtTheDoubleExtremes) {
    ChartAxis axis;
    axis.Fit(Spanning(-DBL_MAX, DBL_MAX), 600);
    EXPECT_LE(axis.Ticks(20).size(), 31u);

    ChartAxis narrow;
    narrow.Fit(Spanning(1e25, std::nextafter(1e25, 2e25)), 600);
    EXPECT_LE(narrow.Ticks(20).size(), 31u);
}

TEST(ChartAxis, ScrollFixesOnlyTheMovedAxis) {
    ChartAxis x;
    ChartAxis y;
    x.Fit(Spanning(1, 50), 600);
    y.Fit(Spanning(3, 101), 400);
    const long double xMinimum = x.Minimum();
    const long double perPixel = (x.Maximum() - x.Minimum()) / 600;

    x.Scroll(10);
    EXPECT_FALSE(x.IsAutomatic());
    EXPECT_TRUE(y.IsAutomatic());
    // Dragging towards larger values brings smaller ones into view.
    EXPECT_EQ(double(x.Minimum()), double(xMinimum - 10 * perPixel));
    EXPECT_EQ(double(x.ToOffset(1)), 13.0);

    x.Fit(Spanning(-1000, 1000), 600);
    y.Fit(Spanning(-1000, 1000), 400);
    EXPECT_EQ(double(x.Minimum()), double(xMinimum - 10 * perPixel));
    EXPECT_EQ(double(y.ToOffset(-1000)), 3.0);
    EXPECT_EQ(double(y.ToOffset(1000)), 397.0);

    // A new length rescales the kept range instead of refitting it.
    x.Fit(Spanning(-1000, 1000), 300);
    EXPECT_EQ(double(x.ToOffset(1)), 6.5);
}

}  // namespace
