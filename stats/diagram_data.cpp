// SPDX-License-Identifier: GPL-3.0-or-later

#include "diagram_data.h"

#include <utility>

#include "checked_arith.h"
#include "number_text.h"

namespace {

constexpr long double LineStep = 0.01L;

// Keeps any x range, also one where adding LineStep no longer moves x, within memory and time.
constexpr int MaxLinePoints = 100001;

// Of equal values the first one met moves forward, which decides where zeros of either
// sign end up.
void SortAscending(std::array<long double, SampleSize>& values) {
    for (int i = 0; i < SampleSize - 1; ++i) {
        int smallest = i;
        for (int j = i + 1; j < SampleSize; ++j) {
            if (values[j] < values[smallest]) smallest = j;
        }
        if (smallest != i) std::swap(values[i], values[smallest]);
    }
}

void AddScatterPoints(const SampleTable& table, PointList& scatter) {
    for (int row = 1; row <= SampleSize; ++row) {
        const long double x = ParseNumber(table.X(row));
        const long double y = ParseNumber(table.Y(row));
        scatter.AddPoint(NarrowToDouble(x), NarrowToDouble(y), "", clRed);
    }
}

void AddLinePoint(long double a1, long double a0, long double x, PointList& line) {
    const long double y = CheckedAdd(CheckedMul(a1, x), a0);
    line.AddPoint(NarrowToDouble(x), NarrowToDouble(y), "", clGreen);
}

// Runs the very additions of the fine line without drawing, so the decision is exact.
bool FineLineFits(long double xmin, long double xmax) {
    long double x = xmin;
    for (int points = 1; points <= MaxLinePoints; ++points) {
        x = CheckedAdd(x, LineStep);
        if (!(x < xmax)) return true;
    }
    return false;
}

void AddFineLine(long double a1, long double a0, long double xmin, long double xmax,
                 PointList& line) {
    long double x = xmin;
    do {
        AddLinePoint(a1, a0, x, line);
        x = CheckedAdd(x, LineStep);
    } while (x < xmax);
}

// Each x is xmin + k·step, not a running sum: no drift over many points, and every point
// is reached even where an addition of the step would be lost in the magnitude of x.
void AddCoarseLine(long double a1, long double a0, long double xmin, long double xmax,
                   PointList& line) {
    const long double step = CheckedDiv(CheckedSub(xmax, xmin), MaxLinePoints - 1);
    for (int k = 0; k < MaxLinePoints; ++k) {
        const long double x = CheckedAdd(xmin, CheckedMul(k, step));
        if (!(x < xmax)) return;
        AddLinePoint(a1, a0, x, line);
    }
}

}  // namespace

void AddRegressionLine(long double a1, long double a0, long double xmin, long double xmax,
                       PointList& line) {
    if (FineLineFits(xmin, xmax)) {
        AddFineLine(a1, a0, xmin, xmax, line);
    } else {
        AddCoarseLine(a1, a0, xmin, xmax, line);
    }
}

void Diagram(const SampleTable& table, CalcState& state, DiagramTarget& target) {
    target.ScatterList().Clear();
    target.LineList().Clear();
    SortAscending(state.SampleX);
    AddScatterPoints(table, target.ScatterList());
    AddRegressionLine(state.A1, state.A0, state.SampleX.front(), state.SampleX.back(),
                      target.LineList());
    target.Show();
}
