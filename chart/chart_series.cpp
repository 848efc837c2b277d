// SPDX-License-Identifier: GPL-3.0-or-later

#include "chart_series.h"

#include <iterator>

void ChartSeries::Clear() {
    points_.clear();
    NotifyChanged();
}

void ChartSeries::AddPoint(double x, double y, const std::string&, Colour colour) {
    // Points arrive mostly in ascending x, so the scan runs backwards: appending costs one
    // comparison, and an equal x goes after the points already there (arrival order kept).
    auto place = points_.end();
    while (place != points_.begin() && std::prev(place)->x > x) --place;
    points_.insert(place, ChartPoint{x, y, colour});
    NotifyChanged();
}

void ChartSeries::NotifyChanged() {
    if (changed_) changed_();
}
