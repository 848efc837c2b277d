// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_page.h"

#include <sys/mman.h>

#include <QBuffer>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <numeric>
#include <utility>

#include "app/chart_widget.h"
#include "app/cp1251.h"
#include "app/qt_colour.h"
#include "app/report/chart_filling.h"
#include "app/report/page_text.h"
#include "solution/solution_document.h"
#include "stats/checked_arith.h"
#include "stats/diagram_data.h"
#include "stats/number_text.h"

namespace {

// The window's pixel: see the class comment.
constexpr int PageDpi = 96;
const QMarginsF PageMarginsMm(15, 12, 15, 12);

const QString Heading = QStringLiteral("Расчет параметров двумерной выборки");
Error PaintFailed() {
    return Error("Не удалось напечатать отчёт");
}

// The line of x on y; the window's line of y on x stays clGreen.
const QColor XOnYColour(128, 0, 128);
// The forecast's point and its interval, apart from the sample's red points.
constexpr Colour ForecastColour = clBlue;

constexpr double Gap = 8;
constexpr double CellPadding = 4;
constexpr double GroupGap = 18;
constexpr double LegendSample = 28;
// The diagram keeps the window's first proportions, and is not drawn smaller than this.
constexpr double DiagramAspect = 0.62;
constexpr double MinDiagramHeight = 250;

// Qt's painter and its PDF engine do not survive an allocation that fails while they paint (a
// path, a font's subset): they dereference it. So a report is painted only where this much is
// free, more than the most one was seen to take: 83 MB for 100 000 pairs, 36 MB for 50.
constexpr std::size_t PaintingHeadroomBytes = std::size_t{128} << 20;

// Reserves the room without touching it, which is what a limit of the address space counts.
void RequirePaintingHeadroom() {
    void* room = mmap(nullptr, PaintingHeadroomBytes, PROT_NONE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (room == MAP_FAILED) throw std::bad_alloc();
    munmap(room, PaintingHeadroomBytes);
}

QFont ReportFont(double pointSize, bool bold = false) {
    QFont font("Liberation Sans");
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

using TextWidth = std::function<double(const PageText&)>;

// The report's painter: a column of blocks top to bottom, a new page when one does not fit.
class PageFlow {
public:
    PageFlow(QPagedPaintDevice& device, QPainter& painter)
        : device_(device), painter_(painter), width_(device.width()), height_(device.height()) {}

    QPainter& Painter() { return painter_; }
    QPaintDevice& Device() { return device_; }
    double Width() const { return width_; }
    double Top() const { return top_; }
    double Room() const { return height_ - top_; }

    // The next `height` px go on this page if they fit, else on a new one.
    void Reserve(double height) {
        if (top_ > 0 && height > Room()) NewPage();
    }
    void NewPage() {
        if (!device_.newPage()) throw PaintFailed();
        top_ = 0;
    }
    void Advance(double height) { top_ += height; }

    // One line of text across the page, cut with "…" when it is longer.
    void Line(const QFont& font, const QString& text, Qt::Alignment alignment = Qt::AlignLeft) {
        const QFontMetricsF metrics(font, &device_);
        Reserve(metrics.height());
        painter_.setFont(font);
        painter_.drawText(QRectF(0, top_, width_, metrics.height()), alignment | Qt::AlignVCenter,
                          metrics.elidedText(text, Qt::ElideRight, width_));
        Advance(metrics.height());
    }

    // One line of rich text from the left; the texts it carries are short.
    void RichLine(const QFont& font, const PageText& text) {
        const QFontMetricsF metrics(font, &device_);
        Reserve(metrics.height());
        text.Paint(painter_, font, QPointF(0, top_ + metrics.ascent()));
        Advance(metrics.height());
    }

private:
    QPagedPaintDevice& device_;
    QPainter& painter_;
    double width_;
    double height_;
    double top_ = 0;
};

void PaintHeading(PageFlow& flow, const ReportContent& content) {
    flow.Line(ReportFont(14, true), Heading, Qt::AlignHCenter);
    flow.Advance(Gap / 2);
    const QFont font = ReportFont(9);
    const QFontMetricsF metrics(font, &flow.Device());
    QPainter& painter = flow.Painter();
    painter.setFont(font);
    const QString date = content.date.toString("dd.MM.yyyy");
    const QRectF line(0, flow.Top(), flow.Width(), metrics.height());
    painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, date);
    if (!content.name.isEmpty()) {
        const double room = flow.Width() - metrics.horizontalAdvance(date) - Gap;
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText("Выполнил: " + content.name, Qt::ElideRight, room));
    }
    flow.Advance(metrics.height() + Gap);
}

// The pairs in as many column groups as fit across the page, three at most, each page's share
// down the first group, then the next; a cell text wider than its share of the page is cut
// with "…".
class PairsTable {
public:
    PairsTable(const ReportContent& content, int listed, QPaintDevice& device, double width)
        : content_(content),
          listed_(listed),
          font_(ReportFont(8)),
          bold_(ReportFont(8, true)),
          metrics_(font_, &device) {
        numberWidth_ =
            metrics_.horizontalAdvance(QString::number(std::max<int>(listed, SampleSize))) +
            2 * CellPadding;
        xWidth_ =
            std::max(WidestText(content.x), metrics_.horizontalAdvance("x")) + 2 * CellPadding;
        yWidth_ =
            std::max(WidestText(content.y), metrics_.horizontalAdvance("y")) + 2 * CellPadding;
        groups_ = GroupWidth() * 3 + GroupGap * 2 <= width ? 3 : 2;
        const double textRoom = (width - GroupGap * (groups_ - 1)) / groups_ - numberWidth_;
        if (xWidth_ + yWidth_ > textRoom) {
            xWidth_ = std::min(xWidth_, std::max(textRoom / 2, textRoom - yWidth_));
            yWidth_ = textRoom - xWidth_;
        }
        rowHeight_ = metrics_.height() + 3;
    }

    // The rows per group of the pairs from `first` on, when they all go on one page.
    int RowsFrom(int first) const { return (listed_ - first + groups_ - 1) / groups_; }
    // The most rows per group in `room` px.
    int RowsIn(double room) const { return static_cast<int>((room - 2) / rowHeight_) - 1; }
    double Height(int rows) const { return rowHeight_ * (rows + 1) + 2; }

    // The pairs from `first` on, `rows` a group; returns the first pair left for the next page.
    int Paint(QPainter& painter, double top, int first, int rows) const {
        for (int group = 0; group < groups_ && first < listed_; ++group) {
            const double left = group * (GroupWidth() + GroupGap);
            PaintRow(painter, bold_, left, top, {"№", "x", "y"});
            painter.setPen(QPen(Qt::black, 0.5));
            painter.drawLine(QPointF(left, top + rowHeight_ + 1),
                             QPointF(left + GroupWidth(), top + rowHeight_ + 1));
            const int last = std::min(first + rows, listed_);
            for (int row = first; row < last; ++row) {
                const double rowTop = top + 2 + rowHeight_ * (row - first + 1);
                PaintRow(painter, font_, left, rowTop,
                         {QString::number(row + 1), content_.x[row], content_.y[row]});
            }
            first = last;
        }
        return first;
    }

private:
    double GroupWidth() const { return numberWidth_ + xWidth_ + yWidth_; }

    double WidestText(const QStringList& texts) const {
        double widest = 0;
        for (int i = 0; i < listed_; ++i)
            widest = std::max(widest, metrics_.horizontalAdvance(texts[i]));
        return widest;
    }

    void PaintRow(QPainter& painter, const QFont& font, double left, double top,
                  const std::array<QString, 3>& texts) const {
        painter.setFont(font);
        painter.setPen(Qt::black);
        const std::array<double, 3> widths = {numberWidth_, xWidth_, yWidth_};
        for (std::size_t column = 0; column < texts.size(); ++column) {
            const QRectF cell(left + CellPadding, top, widths[column] - 2 * CellPadding,
                              rowHeight_);
            painter.drawText(cell, Qt::AlignRight | Qt::AlignVCenter,
                             metrics_.elidedText(texts[column], Qt::ElideRight, cell.width()));
            left += widths[column];
        }
    }

    const ReportContent& content_;
    int listed_;
    QFont font_;
    QFont bold_;
    QFontMetricsF metrics_;
    double numberWidth_;
    double xWidth_;
    double yWidth_;
    int groups_;
    double rowHeight_;
};

// The first MostRowsShown pairs, on as many pages as they take, the rest told in a line.
void PaintPairs(PageFlow& flow, const ReportContent& content) {
    const int count = static_cast<int>(content.x.size());
    flow.Line(ReportFont(10, true), QString("Выборка (n = %1)").arg(count));
    const int listed = std::min(count, static_cast<int>(MostRowsShown));
    const PairsTable table(content, listed, flow.Device(), flow.Width());
    for (int first = 0; first < listed;) {
        int rows = table.RowsFrom(first);
        if (table.Height(rows) > flow.Room()) {
            if (table.RowsIn(flow.Room()) < 1) flow.NewPage();
            rows = std::min(rows, table.RowsIn(flow.Room()));
        }
        first = table.Paint(flow.Painter(), flow.Top(), first, rows);
        flow.Advance(table.Height(rows) + 2);
        if (first < listed) flow.NewPage();
    }
    if (listed < count) {
        flow.Line(ReportFont(9), QString("Пары %1–%2 не показаны (%3 из %2); все пары печатает "
                                         "sample2d --steps.")
                                     .arg(listed + 1)
                                     .arg(count)
                                     .arg(count - listed));
    }
    flow.RichLine(ReportFont(9), content.sumX + "        " + content.sumY);
    flow.Advance(Gap);
}

// The pieces on as few lines as fit the width, in order; a line that goes on from the one
// before starts with `lead`. A piece wider than the line keeps a line of its own.
QList<PageText> Filled(const QList<PageText>& pieces, const QString& joint, const QString& lead,
                       const TextWidth& widthOf, double width) {
    QList<PageText> lines{pieces.front()};
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const PageText joined = lines.back() + joint + pieces[i];
        if (widthOf(joined) <= width) {
            lines.back() = joined;
        } else {
            lines << lead + pieces[i];
        }
    }
    return lines;
}

// The last `count` pieces made one, so that they share a line.
QList<PageText> Joined(QList<PageText> pieces, qsizetype count, const QString& joint) {
    for (; count > 1 && pieces.size() > 1; --count) {
        const PageText last = pieces.takeLast();
        pieces.back() += joint + last;
    }
    return pieces;
}

bool IsSign(const PageText& word) {
    return word.Characters().size() == 1 && !word.Characters().front().isLetterOrNumber();
}

// A step wider than its column breaks before one of its « = », and the new line starts with
// the sign, as a student writes a long chain; the value stays with the part before it. A part
// still too wide wraps at its spaces, and its last word, with the sign before it (« = », « + »,
// « − »), keeps the word before them: a value never stands alone on a line.
QList<PageText> Broken(const PageText& text, const TextWidth& widthOf, double width) {
    const auto fits = [&](const PageText& line) { return widthOf(line) <= width; };
    if (fits(text)) return {text};
    const QString sign = QStringLiteral(" = ");
    QList<PageText> lines;
    for (const PageText& line :
         Filled(Joined(text.Split(sign), 2, sign), sign, "= ", widthOf, width)) {
        if (fits(line)) {
            lines << line;
            continue;
        }
        const QList<PageText> words = line.Split(" ");
        const bool valueWithSign = words.size() >= 3 && IsSign(words[words.size() - 2]);
        lines << Filled(Joined(words, valueWithSign ? 3 : 2, " "), " ", "", widthOf, width);
    }
    return lines;
}

// Lines still wider than the column, where a value keeps the words before it, wrapped at any
// of their spaces rather than run into the next column; a value still keeps its sign.
QList<PageText> Wrapped(const QList<PageText>& lines, const TextWidth& widthOf, double width) {
    QList<PageText> wrapped;
    for (const PageText& line : lines) {
        if (widthOf(line) <= width) {
            wrapped << line;
            continue;
        }
        const QList<PageText> words = line.Split(" ");
        const bool valueWithSign = words.size() >= 2 && IsSign(words[words.size() - 2]);
        wrapped << Filled(Joined(words, valueWithSign ? 2 : 1, " "), " ", "", widthOf, width);
    }
    return wrapped;
}

// Texts in two columns, the first half of them on the left: the columns are balanced by
// height, since a long text wraps onto more lines.
void PaintTwoColumns(PageFlow& flow, const QFont& font, const QList<PageText>& texts) {
    const QFontMetricsF metrics(font, &flow.Device());
    const TextWidth widthOf = [&](const PageText& text) {
        return text.Width(font, &flow.Device());
    };
    const double columnWidth = (flow.Width() - GroupGap) / 2;
    std::vector<QList<PageText>> broken;
    std::vector<double> heights;
    for (const PageText& text : texts) {
        broken.push_back(Wrapped(Broken(text, widthOf, columnWidth), widthOf, columnWidth));
        heights.push_back(metrics.height() * static_cast<double>(broken.back().size()));
    }
    const double total = std::accumulate(heights.begin(), heights.end(), 0.0);
    std::size_t split = 0;
    double left = 0;
    while (split < heights.size() && left + heights[split] / 2 < total / 2)
        left += heights[split++];
    const double height = std::max(left, total - left);
    flow.Reserve(height);
    QPainter& painter = flow.Painter();
    painter.setPen(Qt::black);
    double top[2] = {flow.Top(), flow.Top()};
    for (std::size_t i = 0; i < broken.size(); ++i) {
        const int column = i < split ? 0 : 1;
        for (const PageText& line : broken[i]) {
            line.Paint(painter, font,
                       QPointF(column * (columnWidth + GroupGap), top[column] + metrics.ascent()));
            top[column] += metrics.height();
        }
    }
    flow.Advance(height + Gap);
}

void PaintResults(PageFlow& flow, const ReportContent& content) {
    flow.Line(ReportFont(10, true), "Результаты");
    QList<PageText> texts;
    for (const ShownResult& result : content.results) texts << result.shown + " — " + result.title;
    PaintTwoColumns(flow, ReportFont(9), texts);
}

void PaintSolution(PageFlow& flow, const ReportContent& content) {
    flow.Line(ReportFont(10, true), "Решение");
    PaintTwoColumns(flow, ReportFont(8), content.solution);
}

void PaintLegendEntry(QPainter& painter, QPointF at, const QColor& colour, const PageText& text,
                      const QFont& font) {
    const QFontMetricsF metrics(font, painter.device());
    const double middle = at.y() + metrics.height() / 2;
    painter.setPen(QPen(colour, 1));
    painter.drawLine(QPointF(at.x(), middle), QPointF(at.x() + LegendSample, middle));
    painter.setPen(Qt::black);
    text.Paint(painter, font,
               QPointF(at.x() + LegendSample + CellPadding, at.y() + metrics.ascent()));
}

// The window's diagram at the page's width, as high as the page leaves room for.
void PaintDiagram(PageFlow& flow, const ReportContent& content, ChartWidget& chart,
                  const std::optional<std::pair<ChartPoint, ChartPoint>>& xOnY,
                  const std::optional<ForecastMark>& mark) {
    const QFont font = ReportFont(8);
    const QFontMetricsF metrics(font, &flow.Device());
    const double legend = (mark ? 3 : 2) * metrics.height() + Gap;
    const double wanted = std::round(flow.Width() * DiagramAspect);
    if (flow.Room() - legend < MinDiagramHeight) flow.NewPage();
    const double height = std::min(wanted, std::floor(flow.Room() - legend));
    chart.resize(static_cast<int>(flow.Width()), static_cast<int>(height));
    QPainter& painter = flow.Painter();
    painter.save();
    painter.translate(0, std::round(flow.Top()));
    chart.Paint(painter);
    if (xOnY) chart.PaintStraightLine(painter, xOnY->first, xOnY->second, XOnYColour);
    if (mark) {
        chart.PaintStraightLine(painter, ChartPoint{double(mark->x), double(mark->low), 0},
                                ChartPoint{double(mark->x), double(mark->high), 0},
                                ToQColor(ForecastColour));
    }
    painter.restore();
    flow.Advance(height + Gap / 2);
    PaintLegendEntry(painter, QPointF(0, flow.Top()), ToQColor(clGreen), content.lineOfYOnX, font);
    PaintLegendEntry(painter, QPointF(0, flow.Top() + metrics.height()), XOnYColour,
                     content.lineOfXOnY, font);
    if (mark) {
        PaintLegendEntry(painter, QPointF(0, flow.Top() + 2 * metrics.height()),
                         ToQColor(ForecastColour), content.econometrics->markLegend, font);
    }
    flow.Advance(legend);
}

// A cell's number as the Diagram command reads it.
long double CellNumber(const QString& text) {
    return ParseNumber(ToCp1251(text));
}

// The Diagram command's points, one for every pair, and its line of y on x from the lowest x to
// the highest.
void FillDiagram(const ReportContent& content, ChartWidget& chart) {
    ChartFilling filling(chart);
    PointList& points = filling.ScatterList();
    points.Clear();
    filling.LineList().Clear();
    long double low = 0, high = 0;
    for (qsizetype i = 0; i < content.x.size(); ++i) {
        const long double x = CellNumber(content.x[i]);
        points.AddPoint(NarrowToDouble(x), NarrowToDouble(CellNumber(content.y[i])), "", clRed);
        low = i == 0 ? x : std::min(low, x);
        high = i == 0 ? x : std::max(high, x);
    }
    AddRegressionLine(content.yOnX->slope, content.yOnX->intercept, low, high, filling.LineList());
}

// x = b1·y + b0 from the lowest to the highest y of the points; none where a point would lie
// beyond the doubles.
std::optional<std::pair<ChartPoint, ChartPoint>> XOnYEnds(const LineCoefficients& line,
                                                          const ChartSeries& points) {
    Extent y;
    for (const ChartPoint& point : points.Points()) y.Include(point.y);
    if (y.IsEmpty()) return std::nullopt;
    const auto at = [&](double y) {
        return ChartPoint{static_cast<double>(line.slope * y + line.intercept), y, 0};
    };
    const ChartPoint from = at(y.low), to = at(y.high);
    if (!std::isfinite(from.x) || !std::isfinite(to.x)) return std::nullopt;
    return std::pair(from, to);
}

// The residual table's columns: the row's number, then the texts of ResidualRow.
constexpr std::size_t ResidualColumns = 7;
using ResidualCells = std::array<PageText, ResidualColumns>;

ResidualCells CellsOf(int number, const ResidualRow& row) {
    return {QString::number(number), row.x, row.y, row.fitted, row.e, row.squared, row.relative};
}

// Each column as wide as its widest text, right-aligned; the header again on each new page.
class ResidualTable {
public:
    ResidualTable(const std::vector<ResidualRow>& rows, QPaintDevice& device, double pointSize)
        : rows_(rows), font_(ReportFont(pointSize)), bold_(ReportFont(pointSize, true)) {
        const QFontMetricsF metrics(font_, &device);
        rowHeight_ = metrics.height() + 3;
        ascent_ = metrics.ascent();
        const auto widen = [&](const ResidualCells& cells, const QFont& font) {
            for (std::size_t column = 0; column < ResidualColumns; ++column) {
                widths_[column] =
                    std::max(widths_[column], cells[column].Width(font, &device) + 2 * CellPadding);
            }
        };
        widen(Header(), bold_);
        for (std::size_t i = 0; i < rows.size(); ++i)
            widen(CellsOf(static_cast<int>(i) + 1, rows[i]), font_);
    }

    void Paint(PageFlow& flow) const {
        PaintHeader(flow);
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (rowHeight_ > flow.Room()) {
                flow.NewPage();
                PaintHeader(flow);
            }
            PaintRow(flow, font_, CellsOf(static_cast<int>(i) + 1, rows_[i]));
        }
        flow.Advance(2);
    }

    // What Paint takes on one page.
    double Height() const { return rowHeight_ * static_cast<double>(rows_.size() + 1) + 4; }
    double Width() const { return std::accumulate(widths_.begin(), widths_.end(), 0.0); }

private:
    static ResidualCells Header() { return {"№", "x", "y", "ŷ", "e", "e²", "|e / y|·100 %"}; }

    void PaintHeader(PageFlow& flow) const {
        flow.Reserve(2 * rowHeight_);
        PaintRow(flow, bold_, Header());
        flow.Painter().setPen(QPen(Qt::black, 0.5));
        flow.Painter().drawLine(QPointF(0, flow.Top() + 1), QPointF(Width(), flow.Top() + 1));
        flow.Advance(2);
    }

    void PaintRow(PageFlow& flow, const QFont& font, const ResidualCells& cells) const {
        QPainter& painter = flow.Painter();
        painter.setPen(Qt::black);
        double right = 0;
        for (std::size_t column = 0; column < ResidualColumns; ++column) {
            right += widths_[column];
            const double left = right - CellPadding - cells[column].Width(font, &flow.Device());
            cells[column].Paint(painter, font, QPointF(left, flow.Top() + ascent_ + 1.5));
        }
        flow.Advance(rowHeight_);
    }

    const std::vector<ResidualRow>& rows_;
    QFont font_;
    QFont bold_;
    double rowHeight_;
    double ascent_;
    std::array<double, ResidualColumns> widths_{};
};

// The residual table's sizes, largest first. Its 50 rows with the tests and the forecast below
// overflow one page at the 8 points of the pairs' table where long numbers or the reasons of
// undefined values wrap the lines; 6 points still read in print.
constexpr std::array<double, 5> ResidualPointSizes = {8, 7.5, 7, 6.5, 6};

// The residual table in the largest size that fits `room` px down and the page across, so that
// the regression's page stays one page; the smallest where none does.
ResidualTable FittingResidualTable(const std::vector<ResidualRow>& rows, QPaintDevice& device,
                                   double width, double room) {
    for (const double size : ResidualPointSizes) {
        ResidualTable table(rows, device, size);
        if (table.Height() <= room && table.Width() <= width) return table;
    }
    return ResidualTable(rows, device, ResidualPointSizes.back());
}

double LineHeight(const QFont& font, QPaintDevice& device) {
    return QFontMetricsF(font, &device).height();
}

// A section of the regression's page: its title, then its lines across the page, a long one
// wrapped at its spaces.
class LinesSection {
public:
    LinesSection(QString title, const QList<PageText>& texts, PageFlow& flow)
        : title_(std::move(title)), titleFont_(ReportFont(10, true)), font_(ReportFont(9)) {
        const TextWidth widthOf = [&](const PageText& text) {
            return text.Width(font_, &flow.Device());
        };
        lines_ = Wrapped(texts, widthOf, flow.Width());
        height_ = LineHeight(titleFont_, flow.Device()) +
                  static_cast<double>(lines_.size()) * LineHeight(font_, flow.Device()) + Gap;
    }

    double Height() const { return height_; }

    void Paint(PageFlow& flow) const {
        flow.Line(titleFont_, title_);
        for (const PageText& line : lines_) flow.RichLine(font_, line);
        flow.Advance(Gap);
    }

private:
    QString title_;
    QFont titleFont_;
    QFont font_;
    QList<PageText> lines_;
    double height_;
};

// The regression's page: the residuals, the tests of the equation and its coefficients, the
// forecast; the residuals take the room that the rest leaves them.
void PaintEconometrics(PageFlow& flow, const ReportContent& content) {
    const EconometricsContent& econometrics = *content.econometrics;
    flow.NewPage();
    flow.Line(ReportFont(14, true), "Эконометрический анализ регрессии y на x", Qt::AlignHCenter);
    flow.Advance(Gap);
    const LinesSection tests("Значимость и качество уравнения", econometrics.tests, flow);
    const LinesSection forecast("Прогноз", econometrics.forecast, flow);
    const int count = static_cast<int>(content.x.size());
    const int listed = static_cast<int>(econometrics.rows.size());
    const QFont noteFont = ReportFont(9);
    const double note = listed < count ? LineHeight(noteFont, flow.Device()) : 0;
    flow.Line(ReportFont(10, true), "Остатки");
    const double room = flow.Room() - note - Gap - tests.Height() - forecast.Height();
    FittingResidualTable(econometrics.rows, flow.Device(), flow.Width(), room).Paint(flow);
    if (listed < count) {
        flow.Line(noteFont, QString("Строки %1–%2 не показаны (%3 из %2); все строки печатает "
                                    "sample2d --steps.")
                                .arg(listed + 1)
                                .arg(count)
                                .arg(count - listed));
    }
    flow.Advance(Gap);
    tests.Paint(flow);
    forecast.Paint(flow);
}

void SetUpPage(QPagedPaintDevice& device) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, PageMarginsMm,
                                     QPageLayout::Millimeter));
}

}  // namespace

ReportPage::ReportPage(const SampleTable& table, int digits, const QString& name)
    : ReportPage(BuildReportContent(table, digits, name)) {}

ReportPage::ReportPage(ReportContent content)
    : content_(std::move(content)), chart_(std::make_unique<ChartWidget>()) {
    if (!content_.yOnX) {
        diagramFailure_ = content_.noLineOfYOnX;
        return;
    }
    FillChart();
}

// The forecast's point goes in after the line of x on y took the sample's range of y.
void ReportPage::FillChart() {
    try {
        FillDiagram(content_, *chart_);
        if (content_.xOnY) xOnY_ = XOnYEnds(*content_.xOnY, chart_->Series1());
        std::vector<ChartPoint> covered;
        if (mark_) {
            const double x = NarrowToDouble(mark_->x);
            chart_->Series1().AddPoint(x, NarrowToDouble(mark_->y), "", ForecastColour);
            covered = {{x, NarrowToDouble(mark_->low), 0}, {x, NarrowToDouble(mark_->high), 0}};
        }
        chart_->SetCoveredPoints(std::move(covered));
    } catch (const Error& error) {
        diagramFailure_ = ErrorText(error);
    }
}

void ReportPage::SetEconometrics(bool shown) {
    if (!content_.econometrics || shown == econometrics_) return;
    econometrics_ = shown;
    mark_ = shown ? content_.econometrics->mark : std::nullopt;
    diagramFailure_.clear();
    xOnY_.reset();
    FillChart();
}

ReportPage::~ReportPage() = default;

void ReportPage::SetUp(QPdfWriter& writer) {
    SetUpPage(writer);
    writer.setTitle(Heading);
    writer.setCreator("Sample2D");
}

void ReportPage::SetUp(QPrinter& printer) {
    SetUpPage(printer);
    printer.setDocName(Heading);
    printer.setCreator("Sample2D");
}

void ReportPage::Paint(QPdfWriter& writer) const {
    writer.setResolution(PageDpi);
    PaintPages(writer);
}

void ReportPage::Paint(QPrinter& printer) const {
    printer.setResolution(PageDpi);
    PaintPages(printer);
}

QByteArray ReportPage::PdfBytes() const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) throw PaintFailed();
    QPdfWriter writer(&buffer);
    SetUp(writer);
    Paint(writer);
    return bytes;
}

void ReportPage::PaintPages(QPagedPaintDevice& device) const {
    RequirePaintingHeadroom();
    auto painter = std::make_unique<QPainter>();
    try {
        if (!painter->begin(&device)) throw PaintFailed();
        PaintContent(device, *painter);
        if (!painter->end()) throw PaintFailed();
    } catch (const std::bad_alloc&) {
        // A PDF engine writes the rest of its file when it ends, which the painter's destructor
        // would try again where no exception may leave, and end the program: a painter that ran
        // out of memory is left unfinished instead, and the file is not written.
        if (painter->isActive()) (void)painter.release();
        throw;
    }
}

void ReportPage::PaintContent(QPagedPaintDevice& device, QPainter& painter) const {
    if (device.logicalDpiX() != PageDpi) throw PaintFailed();
    PageFlow flow(device, painter);
    PaintHeading(flow, content_);
    PaintPairs(flow, content_);
    PaintResults(flow, content_);
    PaintSolution(flow, content_);
    if (diagramFailure_.isEmpty()) {
        PaintDiagram(flow, content_, *chart_, xOnY_, mark_);
    } else {
        flow.Line(ReportFont(9), "Диаграмма рассеивания не построена: " + diagramFailure_);
    }
    if (econometrics_) PaintEconometrics(flow, content_);
}
