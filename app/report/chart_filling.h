// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/chart_widget.h"
#include "stats/diagram_data.h"

// The report's chart: the Diagram command's points put into it as the diagram window would get
// them, with the axes named and the points kept off the frame, which a printed page needs and
// the window does without.
class ChartFilling : public DiagramTarget {
public:
    // A few percent of each range: no marker touches the frame, and the points still fill the
    // plot.
    static constexpr double DataMargin = 0.04;

    explicit ChartFilling(ChartWidget& chart) : chart_(chart) {
        chart_.SetDataMargin(DataMargin);
        chart_.SetAxisTitles("x", "y");
    }
    PointList& ScatterList() override { return chart_.Series1(); }
    PointList& LineList() override { return chart_.Series2(); }
    void Show() override {}

private:
    ChartWidget& chart_;
};
