// SPDX-License-Identifier: GPL-3.0-or-later

#include "chart/chart_series.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ChartSeries, EqualXKeepsArrivalOrder) {
    ChartSeries series;
    const double xs[] = {5, 3, 3, 1, 7, 7};
    for (int row = 1; const double x : xs) series.AddPoint(x, row++, "", clRed);
    const std::vector<ChartPoint>& points = series.Points();
    ASSERT_EQ(points.size(), std::size_t{6});
    const double expectedX[] = {1, 3, 3, 5, 7, 7};
    const double expectedRow[] = {4, 2, 3, 1, 5, 6};
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].x, expectedX[i]) << i;
        EXPECT_EQ(points[i].y, expectedRow[i]) << i;
    }

    series.AddPoint(0, 0, "", clGreen);
    EXPECT_EQ(points.front().colour, clGreen);
    EXPECT_EQ(points[1].colour, clRed);
    series.Clear();
    EXPECT_TRUE(series.Points().empty());
}

TEST(ChartSeries, EveryChangeAsksForARedraw) {
    ChartSeries series;
    int requests = 0;
    series.SetChangeHandler([&] { ++requests; });
    series.Clear();
    series.AddPoint(1, 2, "", clRed);
    series.AddPoint(0, 2, "", clRed);
    EXPECT_EQ(requests, 3);
}

}  // namespace
