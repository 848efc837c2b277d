#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QWidget>
#include <utility>
#include <vector>

#include "chart_axis.h"
#include "chart_series.h"

class QPainter;

// Widget coordinates in extended precision: a scrolled axis may put points far outside.
struct PixelPoint {
    long double x;
    long double y;
};

// The scatter diagram: Series1 as circle markers, Series2 as a line over them, on a bottom
// axis for x and a left axis for y. A thin painter over ChartSeries and ChartAxis.
class ChartWidget : public QWidget {
    Q_OBJECT

public:
    explicit ChartWidget(QWidget* parent = nullptr);

    ChartSeries& Series1() { return series1_; }
    ChartSeries& Series2() { return series2_; }
    const ChartAxis& BottomAxis() const { return bottomAxis_; }
    const ChartAxis& LeftAxis() const { return leftAxis_; }
    // Where the series are drawn, as of the last repaint.
    QRect PlotArea() const { return plotArea_; }
    // The texts of the labels, low values first, as of the last repaint.
    QStringList BottomLabels() const { return Labels(bottomTicks_); }
    QStringList LeftLabels() const { return Labels(leftTicks_); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Arrange();
    std::pair<Extent, Extent> DataExtents() const;
    int LabelWidth(const std::vector<long double>& values) const;
    QString Label(long double value) const;
    QStringList Labels(const std::vector<long double>& values) const;
    PixelPoint ToPixel(const ChartPoint& point) const;
    void DrawFrame(QPainter& painter) const;
    void DrawAxes(QPainter& painter) const;
    void DrawMarkers(QPainter& painter) const;
    void DrawLine(QPainter& painter) const;
    bool StartsScroll(QPoint position) const;

    ChartSeries series1_;
    ChartSeries series2_;
    ChartAxis bottomAxis_;
    ChartAxis leftAxis_;
    QFont titleFont_;
    QFont labelFont_;
    QRect titleArea_;
    QRect plotArea_;
    std::vector<long double> bottomTicks_;
    std::vector<long double> leftTicks_;
    bool scrolling_ = false;
    QPoint scrollFrom_;
};
