// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <limits>
#include <vector>

// The smallest and largest of some values; empty until one is included.
struct Extent {
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();

    void Include(double value) {
        if (value < low) low = value;
        if (value > high) high = value;
    }
    bool IsEmpty() const { return low > high; }
};

// One axis: its value range and the mapping of values onto its pixels. Offsets count pixels
// from the axis' low-value end. Ranges are held in extended precision so that the extremes of
// the double range, insets and scrolls included, never overflow.
class ChartAxis {
public:
    // A marker reaches 2 px from its point, plus one pixel: an extreme point is drawn whole.
    static constexpr int Inset = 3;
    static constexpr long double MinimumStep = 0.001L;

    // Sets the automatic range for an axis `length` px long: the data's extremes lie Inset px
    // inside each end. A scrolled axis keeps its range and only takes the new length.
    void Fit(Extent data, int length);
    // The pointer moved `pixels` px towards the high-value end: the plot follows it, and the
    // axis keeps its range from now on.
    void Scroll(int pixels);

    bool IsAutomatic() const { return automatic_; }
    long double Minimum() const { return minimum_; }
    long double Maximum() const { return maximum_; }
    long double ToOffset(long double value) const;
    // Labelled values, at least `spacing` px apart, at multiples of a 1-2-5 step.
    std::vector<long double> Ticks(int spacing) const;

private:
    long double ValuePerPixel() const { return (maximum_ - minimum_) / length_; }

    long double minimum_ = 0;
    long double maximum_ = 1;
    int length_ = 1;
    bool automatic_ = true;
};
