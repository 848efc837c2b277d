// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include "calc_state.h"
#include "colour.h"
#include "sample_table.h"

class PointList {
public:
    virtual ~PointList() = default;
    virtual void Clear() = 0;
    virtual void AddPoint(double x, double y, const std::string& label, Colour colour) = 0;
};

// What the Diagram command fills: the diagram window in the program, a recorder in tests.
class DiagramTarget {
public:
    virtual ~DiagramTarget() = default;
    virtual PointList& ScatterList() = 0;
    virtual PointList& LineList() = 0;
    virtual void Show() = 0;
};

// The Diagram command's line y = a1·x + a0 from xmin to xmax, in steps of 0,01 where they are
// few enough, else in as many equal steps as that allows; throws EOverflow for a point beyond
// the doubles.
void AddRegressionLine(long double a1, long double a0, long double xmin, long double xmax,
                       PointList& line);
// The Diagram command. A failure (Error) escapes to the caller's default error box.
void Diagram(const SampleTable& table, CalcState& state, DiagramTarget& target);
