// SPDX-License-Identifier: GPL-3.0-or-later

#include "chart_axis.h"

#include <algorithm>
#include <cmath>

namespace {

// A single value (or no data: zero) still needs a range of some width: one unit each side, or a
// thousandth of the value where a unit would vanish in its precision.
long double HalfWidthAround(long double value) {
    return std::max(1.0L, std::fabs(value) / 1000);
}

long double NiceStep(long double atLeast) {
    const long double decade = std::pow(10.0L, std::floor(std::log10(atLeast)));
    for (const long double factor : {1.0L, 2.0L, 5.0L}) {
        if (factor * decade >= atLeast) return factor * decade;
    }
    return 10 * decade;
}

}  // namespace

void ChartAxis::Fit(Extent data, int length) {
    length_ = std::max(length, 1);
    if (!automatic_) return;
    long double low = data.IsEmpty() ? 0 : data.low;
    long double high = data.IsEmpty() ? 0 : data.high;
    if (low == high) {
        const long double half = HalfWidthAround(low);
        low -= half;
        high += half;
    }
    const long double perPixel = (high - low) / std::max(length_ - 2 * Inset, 1);
    minimum_ = low - Inset * perPixel;
    maximum_ = high + Inset * perPixel;
}

void ChartAxis::Scroll(int pixels) {
    const long double shift = pixels * ValuePerPixel();
    minimum_ -= shift;
    maximum_ -= shift;
    automatic_ = false;
}

long double ChartAxis::ToOffset(long double value) const {
    return (value - minimum_) / ValuePerPixel();
}

std::vector<long double> ChartAxis::Ticks(int spacing) const {
    const long double step = NiceStep(std::max(ValuePerPixel() * spacing, MinimumStep));
    const long double first = std::ceil(minimum_ / step);
    const long double count = std::floor(maximum_ / step) - first + 1;
    // Counted in integers, since far from zero an extended k + 1 may equal k.
    const long long shown =
        count > 0 ? static_cast<long long>(std::min<long double>(count, length_ + 1)) : 0;
    std::vector<long double> ticks;
    for (long long i = 0; i < shown; ++i) ticks.push_back((first + i) * step);
    return ticks;
}
