// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/chart_widget.h"
#include "stats/diagram_data.h"

// The Diagram command's points put into a chart, as the diagram window would get them, for a
// chart that is painted elsewhere than in that window.
class ChartFilling : public DiagramTarget {
public:
    explicit ChartFilling(ChartWidget& chart) : chart_(chart) {}
    PointList& ScatterList() override { return chart_.Series1(); }
    PointList& LineList() override { return chart_.Series2(); }
    void Show() override {}

private:
    ChartWidget& chart_;
};
