// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QWidget>
#include <utility>
#include <vector>

#include "chart/chart_axis.h"
#include "chart/chart_series.h"

class QPainter;

// Widget coordinates in extended precision: a scrolled axis may put points far outside.
struct PixelPoint {
    long double x;
    long double y;
};

// Where the title, the plot and the axis labels go, for one size of the chart: worked out once
// after the size, the data or a scroll changed, and only read by painting.
struct ChartLayout {
    QSize size;
    QRect title;
    QRect plot;
    // The axes' titles; empty rectangles when the axes have none.
    QRect bottomTitle;
    QRect leftTitle;
    std::vector<long double> bottomTicks;
    std::vector<long double> leftTicks;
};

// The scatter diagram: Series1 as circle markers, Series2 as a line over them, on a bottom
// axis for x and a left axis for y. A thin painter over ChartSeries and ChartAxis.
class ChartWidget : public QWidget {
    Q_OBJECT

public:
    explicit ChartWidget(QWidget* parent = nullptr);

    ChartSeries& Series1() { return series1_; }
    ChartSeries& Series2() { return series2_; }
    // The axes as fitted to the present size and data.
    const ChartAxis& BottomAxis();
    const ChartAxis& LeftAxis();
    // Where the series are drawn.
    QRect PlotArea() { return Layout().plot; }

    // The whole chart as the window shows it, on any paint device of the chart's size.
    void Paint(QPainter& painter);
    // After Paint, a straight line between two data points, cut to the plot: the report's line
    // of x on y. The window draws none.
    void PaintStraightLine(QPainter& painter, ChartPoint from, ChartPoint to, const QColor& colour);
    // For the report, which the window does without. The data's extremes lie `share` of each
    // axis' range inside the plot, so that no marker touches the frame (the window's lie only
    // ChartAxis::Inset px inside).
    void SetDataMargin(double share);
    // For the report: points the axes cover though no series draws them, such as the ends of
    // the forecast's interval; none unless set.
    void SetCoveredPoints(std::vector<ChartPoint> points);
    // Titles under the bottom axis' labels and left of the left axis' ones; empty: none.
    void SetAxisTitles(const QString& bottom, const QString& left);
    // The texts of the labels, low values first.
    QStringList BottomLabels() { return Labels(Layout().bottomTicks); }
    QStringList LeftLabels() { return Labels(Layout().leftTicks); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // A change of size, data or scroll: the next use works the layout out again.
    void Invalidate();
    const ChartLayout& Layout();
    void Arrange();
    std::pair<Extent, Extent> DataExtents() const;
    int LabelWidth(const std::vector<long double>& values) const;
    QString Label(long double value) const;
    QStringList Labels(const std::vector<long double>& values) const;
    PixelPoint ToPixel(const ChartPoint& point) const;
    void DrawFrame(QPainter& painter) const;
    void DrawAxis(QPainter& painter, const ChartAxis& axis, Qt::Orientation orientation) const;
    void DrawAxisLines(QPainter& painter) const;
    void DrawAxisTitles(QPainter& painter) const;
    void DrawMarkers(QPainter& painter) const;
    void DrawLine(QPainter& painter) const;
    bool StartsScroll(QPoint position);

    ChartSeries series1_;
    ChartSeries series2_;
    ChartAxis bottomAxis_;
    ChartAxis leftAxis_;
    QFont titleFont_;
    QFont labelFont_;
    QFont axisTitleFont_;
    double dataMargin_ = 0;
    std::vector<ChartPoint> covered_;
    QString bottomTitle_;
    QString leftTitle_;
    ChartLayout layout_;
    bool layoutValid_ = false;
    bool scrolling_ = false;
    QPoint scrollFrom_;
};
