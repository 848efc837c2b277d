// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

#include "app/report/report_content.h"
#include "chart/chart_series.h"
#include "stats/sample_table.h"

class ChartWidget;
class QPagedPaintDevice;
class QPainter;
class QPdfWriter;
class QPrinter;

// The report of a calculated sample on A4 pages: the heading, the pairs, the six results, the
// diagram and the solution in short. Text stays text and the diagram stays lines, so the page
// prints sharp and can be searched.
//
// The diagram is the diagram window's own painter, which measures in the screen's pixels and
// points; the page is therefore laid out at 96 dots per inch, where a pixel of the window and
// a pixel of the page are the same size and the fonts keep their proportions to the lines.
class ReportPage {
public:
    // Throws ReportNotCalculated.
    ReportPage(const SampleTable& table, int digits, const QString& name);
    // The page of content worked out before.
    explicit ReportPage(ReportContent content);
    ~ReportPage();

    const ReportContent& Content() const { return content_; }

    // A4 with margins and the document's name, before the user may choose another page.
    static void SetUp(QPdfWriter& writer);
    static void SetUp(QPrinter& printer);
    // Every page, at the page's resolution: the printer's is set again each time, since a
    // printer chosen in the print dialog brings its own. Throws Error when the device cannot be
    // painted.
    void Paint(QPdfWriter& writer) const;
    void Paint(QPrinter& printer) const;
    // The PDF file's bytes.
    QByteArray PdfBytes() const;
    // The «Выполнил: …» line; empty: none.
    void SetName(const QString& name) { content_.name = name; }
    // The regression's page after the report and the forecast on the diagram; off at first,
    // and nothing changes where the line of y on x is undefined.
    void SetEconometrics(bool shown);

private:
    void FillChart();
    void PaintPages(QPagedPaintDevice& device) const;
    void PaintContent(QPagedPaintDevice& device, QPainter& painter) const;

    ReportContent content_;
    std::unique_ptr<ChartWidget> chart_;
    // Why there is no diagram (a value beyond the diagram's doubles), as the Diagram command
    // says it; empty when there is one.
    QString diagramFailure_;
    // The line of x on y across the sample's y range, in the diagram's values.
    std::optional<std::pair<ChartPoint, ChartPoint>> xOnY_;
    // The forecast the diagram marks; none unless the regression's page is shown.
    std::optional<ForecastMark> mark_;
    bool econometrics_ = false;
};
