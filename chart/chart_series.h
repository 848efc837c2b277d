// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <string>
#include <vector>

#include "stats/diagram_data.h"

struct ChartPoint {
    double x;
    double y;
    Colour colour;
};

// A series' points, kept in ascending x. Storing never draws: it only tells the chart that it
// needs a redraw, so that a whole Diagram costs one repaint.
class ChartSeries : public PointList {
public:
    void Clear() override;
    // The label is not kept: the axis labels stay numeric, as they do for an empty label.
    void AddPoint(double x, double y, const std::string& label, Colour colour) override;

    const std::vector<ChartPoint>& Points() const { return points_; }
    void SetChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

private:
    void NotifyChanged();

    std::vector<ChartPoint> points_;
    std::function<void()> changed_;
};
