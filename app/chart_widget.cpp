// SPDX-License-Identifier: GPL-3.0-or-later

#include "chart_widget.h"

#include <QtWidgets/qdrawutil.h>
#include <QFontMetrics>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <limits>

#include "chart_label.h"
#include "qt_colour.h"
#include "stats/number_text.h"

namespace {

constexpr int BevelWidth = 2;
constexpr int TickLength = 4;
// An axis line covers the plot's edge pixel and the one outside it; ticks and labels follow.
constexpr int AxisReach = 1 + TickLength;
constexpr int LabelGap = 3;
// An axis' title stands apart from the numbers, so that "y" and "16" do not read as one.
constexpr int AxisTitleGap = 8;
constexpr int MarkerReach = 2;
// Long lines go to the painter in pieces, so that painting needs no buffer as long as the line.
constexpr qsizetype LineChunk = 4096;

const QString Title = QStringLiteral("Диаграмма рассеивания");

struct Segment {
    long double x0, y0, x1, y1;
};

bool Contains(const QRectF& rect, PixelPoint point) {
    return point.x >= rect.left() && point.x <= rect.right() && point.y >= rect.top() &&
           point.y <= rect.bottom();
}

// Liang-Barsky in extended precision: a scrolled axis may put points at pixel offsets far
// beyond what the painter's coordinates can hold, so segments are cut to the plot first.
bool ClipToRect(Segment& s, const QRectF& rect) {
    const long double dx = s.x1 - s.x0;
    const long double dy = s.y1 - s.y0;
    long double enter = 0;
    long double leave = 1;
    const auto edge = [&](long double p, long double q) {
        if (p == 0) return q >= 0;
        const long double t = q / p;
        if (p < 0) enter = std::max(enter, t);
        if (p > 0) leave = std::min(leave, t);
        return enter <= leave;
    };
    if (!edge(-dx, s.x0 - rect.left()) || !edge(dx, rect.right() - s.x0) ||
        !edge(-dy, s.y0 - rect.top()) || !edge(dy, rect.bottom() - s.y0)) {
        return false;
    }
    s = Segment{s.x0 + enter * dx, s.y0 + enter * dy, s.x0 + leave * dx, s.y0 + leave * dy};
    return true;
}

// The extent widened by `share` of its width at each end, within the doubles. A single value
// keeps the range that ChartAxis gives it.
Extent Widened(Extent extent, double share) {
    if (share == 0 || extent.IsEmpty() || extent.low == extent.high) return extent;
    const long double room = share * (static_cast<long double>(extent.high) - extent.low);
    constexpr long double largest = std::numeric_limits<double>::max();
    const auto toDouble = [&](long double value) {
        return static_cast<double>(std::clamp(value, -largest, largest));
    };
    return Extent{toDouble(extent.low - room), toDouble(extent.high + room)};
}

}  // namespace

ChartWidget::ChartWidget(QWidget* parent)
    : QWidget(parent), titleFont_("Liberation Sans"), labelFont_("Liberation Sans") {
    titleFont_.setPixelSize(13);
    labelFont_.setPointSize(8);
    // Variables, as in the formulae of a textbook.
    axisTitleFont_ = labelFont_;
    axisTitleFont_.setPointSize(10);
    axisTitleFont_.setItalic(true);
    // The chart paints its title itself; screen readers get it this way.
    setAccessibleName(Title);
    const auto dataChanged = [this] { Invalidate(); };
    series1_.SetChangeHandler(dataChanged);
    series2_.SetChangeHandler(dataChanged);
}

void ChartWidget::Invalidate() {
    layoutValid_ = false;
    update();
}

// A Diagram adds thousands of points one by one: the layout waits for its first use. A hidden
// widget hears of a new size only when shown, so the size is compared here.
const ChartLayout& ChartWidget::Layout() {
    if (!layoutValid_ || layout_.size != size()) {
        Arrange();
        layoutValid_ = true;
    }
    return layout_;
}

const ChartAxis& ChartWidget::BottomAxis() {
    Layout();
    return bottomAxis_;
}

const ChartAxis& ChartWidget::LeftAxis() {
    Layout();
    return leftAxis_;
}

void ChartWidget::SetDataMargin(double share) {
    dataMargin_ = share;
    Invalidate();
}

void ChartWidget::SetCoveredPoints(std::vector<ChartPoint> points) {
    covered_ = std::move(points);
    Invalidate();
}

void ChartWidget::SetAxisTitles(const QString& bottom, const QString& left) {
    bottomTitle_ = bottom;
    leftTitle_ = left;
    Invalidate();
}

QString ChartWidget::Label(long double value) const {
    return FormatAxisLabel(value, QLatin1Char(DecimalMark()), locale().groupSeparator());
}

QStringList ChartWidget::Labels(const std::vector<long double>& values) const {
    QStringList labels;
    for (const long double value : values) labels << Label(value);
    return labels;
}

int ChartWidget::LabelWidth(const std::vector<long double>& values) const {
    const QFontMetrics metrics(labelFont_);
    int width = 0;
    for (const long double value : values) {
        width = std::max(width, metrics.horizontalAdvance(Label(value)));
    }
    return width;
}

std::pair<Extent, Extent> ChartWidget::DataExtents() const {
    Extent x;
    Extent y;
    for (const ChartSeries* series : {&series1_, &series2_}) {
        const std::vector<ChartPoint>& points = series->Points();
        if (points.empty()) continue;
        // Stored in ascending x.
        x.Include(points.front().x);
        x.Include(points.back().x);
        for (const ChartPoint& point : points) y.Include(point.y);
    }
    for (const ChartPoint& point : covered_) {
        x.Include(point.x);
        y.Include(point.y);
    }
    return {x, y};
}

// The margins are shares of the chart's size; the title, the axis titles and the axis labels
// take their room inside them, the labels' room after the vertical range is known.
void ChartWidget::Arrange() {
    const QRect inner = rect().adjusted(BevelWidth, BevelWidth, -BevelWidth, -BevelWidth);
    const QRect content = inner.adjusted(width() * 3 / 100, height() * 5 / 100, -width() * 3 / 100,
                                         -height() * 4 / 100);
    const QFontMetrics labelMetrics(labelFont_);
    const QFontMetrics axisTitleMetrics(axisTitleFont_);
    layout_.title =
        QRect(content.left(), content.top(), content.width(), QFontMetrics(titleFont_).height());
    const int top = layout_.title.bottom() + 1 + LabelGap;
    const int bottomLabelsRoom = AxisReach + LabelGap + labelMetrics.height();
    const int bottomTitleRoom =
        bottomTitle_.isEmpty() ? 0 : AxisTitleGap + axisTitleMetrics.height();
    const int bottom = content.bottom() - bottomLabelsRoom - bottomTitleRoom;
    const auto [x, y] = DataExtents();
    leftAxis_.Fit(Widened(y, dataMargin_), bottom - top);
    layout_.leftTicks = leftAxis_.Ticks(labelMetrics.height() * 3 / 2);
    const int leftTitleRoom =
        leftTitle_.isEmpty() ? 0 : axisTitleMetrics.horizontalAdvance(leftTitle_) + AxisTitleGap;
    const int left =
        content.left() + leftTitleRoom + LabelWidth(layout_.leftTicks) + LabelGap + AxisReach;
    const int right = content.right();
    bottomAxis_.Fit(Widened(x, dataMargin_), right - left);
    const int labelSpacing =
        LabelWidth({bottomAxis_.Minimum(), bottomAxis_.Maximum()}) + 3 * LabelGap;
    layout_.bottomTicks = bottomAxis_.Ticks(labelSpacing);
    layout_.plot = QRect(QPoint(left, top), QPoint(right, bottom));
    layout_.bottomTitle = bottomTitle_.isEmpty()
                              ? QRect()
                              : QRect(left, bottom + bottomLabelsRoom + AxisTitleGap,
                                      right - left + 1, axisTitleMetrics.height());
    layout_.leftTitle =
        leftTitle_.isEmpty()
            ? QRect()
            : QRect(content.left(), top, leftTitleRoom - AxisTitleGap, bottom - top + 1);
    layout_.size = size();
}

PixelPoint ChartWidget::ToPixel(const ChartPoint& point) const {
    return {layout_.plot.left() + bottomAxis_.ToOffset(point.x),
            layout_.plot.bottom() - leftAxis_.ToOffset(point.y)};
}

void ChartWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Paint(painter);
}

// The axis labels follow the locale's digit grouping.
void ChartWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) Invalidate();
    QWidget::changeEvent(event);
}

void ChartWidget::Paint(QPainter& painter) {
    const ChartLayout& layout = Layout();
    DrawFrame(painter);
    DrawAxis(painter, bottomAxis_, Qt::Horizontal);
    DrawAxis(painter, leftAxis_, Qt::Vertical);
    DrawAxisLines(painter);
    DrawAxisTitles(painter);
    painter.save();
    painter.setClipRect(layout.plot);
    DrawMarkers(painter);
    DrawLine(painter);
    painter.restore();
}

void ChartWidget::DrawFrame(QPainter& painter) const {
    painter.fillRect(rect(), ToQColor(clCream));
    qDrawShadePanel(&painter, rect(), palette(), false, 1);
    qDrawShadePanel(&painter, rect().adjusted(1, 1, -1, -1), palette(), true, 1);
    painter.setFont(titleFont_);
    painter.setPen(ToQColor(clBlue));
    painter.drawText(layout_.title, Qt::AlignHCenter | Qt::AlignTop, Title);
}

// One axis' grid lines, ticks and labels: the bottom axis' stand on the plot's bottom edge with
// their labels below, the left axis' lie across the plot with their labels to its left.
void ChartWidget::DrawAxis(QPainter& painter, const ChartAxis& axis,
                           Qt::Orientation orientation) const {
    const bool bottom = orientation == Qt::Horizontal;
    const QRect& plot = layout_.plot;
    const QFontMetrics metrics(labelFont_);
    const QPen grid(Qt::gray, 1, Qt::DotLine);
    const QPen tick(Qt::gray);
    painter.setFont(labelFont_);
    for (const long double value : bottom ? layout_.bottomTicks : layout_.leftTicks) {
        const int offset = qRound(static_cast<double>(axis.ToOffset(value)));
        const QString label = Label(value);
        const int labelWidth = metrics.horizontalAdvance(label);
        const int x = plot.left() + offset;
        const int y = plot.bottom() - offset;
        painter.setPen(grid);
        painter.drawLine(bottom ? QLine(x, plot.top(), x, plot.bottom())
                                : QLine(plot.left(), y, plot.right(), y));
        painter.setPen(tick);
        painter.drawLine(bottom ? QLine(x, plot.bottom() + 2, x, plot.bottom() + AxisReach)
                                : QLine(plot.left() - AxisReach, y, plot.left() - 2, y));
        painter.setPen(Qt::black);
        painter.drawText(bottom ? QPoint(x - labelWidth / 2,
                                         plot.bottom() + AxisReach + LabelGap + metrics.ascent())
                                : QPoint(plot.left() - AxisReach - LabelGap - labelWidth,
                                         y - metrics.height() / 2 + metrics.ascent()),
                         label);
    }
}

void ChartWidget::DrawAxisLines(QPainter& painter) const {
    const QRect& plot = layout_.plot;
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    // A rectangle's outline runs one pixel beyond its right and bottom edges.
    painter.drawRect(plot.adjusted(0, 0, -1, -1));
    // The 2 px axis lines, each on the plot's edge pixel and the one outside it.
    painter.fillRect(QRect(plot.left() - 1, plot.top(), 2, plot.height() + 1), Qt::black);
    painter.fillRect(QRect(plot.left() - 1, plot.bottom(), plot.width() + 1, 2), Qt::black);
}

void ChartWidget::DrawAxisTitles(QPainter& painter) const {
    painter.setFont(axisTitleFont_);
    painter.setPen(Qt::black);
    if (!bottomTitle_.isEmpty())
        painter.drawText(layout_.bottomTitle, Qt::AlignHCenter | Qt::AlignTop, bottomTitle_);
    if (!leftTitle_.isEmpty())
        painter.drawText(layout_.leftTitle, Qt::AlignLeft | Qt::AlignVCenter, leftTitle_);
}

void ChartWidget::DrawMarkers(QPainter& painter) const {
    const QRectF reach =
        QRectF(layout_.plot)
            .adjusted(-MarkerReach - 1, -MarkerReach - 1, MarkerReach + 1, MarkerReach + 1);
    painter.setPen(QPen(Qt::black, 1));
    for (const ChartPoint& point : series1_.Points()) {
        const PixelPoint centre = ToPixel(point);
        if (!Contains(reach, centre)) continue;
        painter.setBrush(ToQColor(point.colour));
        // On whole pixels every marker has the same shape.
        painter.drawEllipse(QPoint(std::lround(centre.x), std::lround(centre.y)), MarkerReach,
                            MarkerReach);
    }
}

// Points are rounded to whole pixels and repeats dropped: a dense line then draws as one
// unbroken polyline, and costs the painter no more than the pixels it covers.
void ChartWidget::DrawLine(QPainter& painter) const {
    const std::vector<ChartPoint>& points = series2_.Points();
    QPolygon run;
    Colour runColour = 0;
    const auto flush = [&] {
        painter.setPen(QPen(ToQColor(runColour), 1));
        painter.drawPolyline(run);
        run.clear();
    };
    for (std::size_t i = 1; i < points.size(); ++i) {
        const PixelPoint from = ToPixel(points[i - 1]);
        const PixelPoint to = ToPixel(points[i]);
        Segment segment{from.x, from.y, to.x, to.y};
        if (!ClipToRect(segment, layout_.plot)) continue;
        const QPoint start(std::lround(segment.x0), std::lround(segment.y0));
        const QPoint end(std::lround(segment.x1), std::lround(segment.y1));
        const bool continues =
            !run.isEmpty() && run.back() == start && points[i].colour == runColour;
        if (!continues || run.size() >= LineChunk) {
            if (!run.isEmpty()) flush();
            run.append(start);
            runColour = points[i].colour;
        }
        if (end != run.back() || run.size() == 1) run.append(end);
    }
    if (!run.isEmpty()) flush();
}

void ChartWidget::PaintStraightLine(QPainter& painter, ChartPoint from, ChartPoint to,
                                    const QColor& colour) {
    const QRect plot = Layout().plot;
    const PixelPoint start = ToPixel(from);
    const PixelPoint end = ToPixel(to);
    Segment segment{start.x, start.y, end.x, end.y};
    if (!ClipToRect(segment, plot)) return;
    painter.save();
    painter.setClipRect(plot);
    painter.setPen(QPen(colour, 1));
    painter.drawLine(QPointF(static_cast<double>(segment.x0), static_cast<double>(segment.y0)),
                     QPointF(static_cast<double>(segment.x1), static_cast<double>(segment.y1)));
    painter.restore();
}

bool ChartWidget::StartsScroll(QPoint position) {
    // The axes lie on the plot's left and bottom edges, their ticks just outside.
    const QRect axesAndPlot = Layout().plot.adjusted(-AxisReach, 0, 0, AxisReach);
    return axesAndPlot.contains(position);
}

void ChartWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::RightButton || !StartsScroll(event->position().toPoint())) return;
    scrolling_ = true;
    scrollFrom_ = event->position().toPoint();
}

void ChartWidget::mouseMoveEvent(QMouseEvent* event) {
    if (!scrolling_) return;
    const QPoint to = event->position().toPoint();
    if (!PlotArea().contains(to)) {
        scrolling_ = false;
        return;
    }
    const QPoint moved = to - scrollFrom_;
    scrollFrom_ = to;
    if (moved.x() != 0) bottomAxis_.Scroll(moved.x());
    // Screen y grows downwards, values upwards.
    if (moved.y() != 0) leftAxis_.Scroll(-moved.y());
    Invalidate();
}

void ChartWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) scrolling_ = false;
}
