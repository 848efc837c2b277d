// SPDX-License-Identifier: GPL-3.0-or-later
#include "page_text.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPointF>

namespace {

// A subscript or superscript in a smaller font on a shifted baseline, as a textbook sets it;
// the shifts are of the line's ascent, so that they stay inside the line.
constexpr double IndexScale = 0.7;
constexpr double SuperscriptRise = 0.38;
constexpr double SubscriptDrop = 0.18;

QFont RunFont(const QFont& font, RunStyle style) {
    QFont run = font;
    if (style == RunStyle::Subscript || style == RunStyle::Superscript)
        run.setPointSizeF(font.pointSizeF() * IndexScale);
    if (style == RunStyle::Overline) run.setOverline(true);
    return run;
}

double BaselineShift(RunStyle style, const QFontMetricsF& metrics) {
    if (style == RunStyle::Superscript) return -SuperscriptRise * metrics.ascent();
    if (style == RunStyle::Subscript) return SubscriptDrop * metrics.ascent();
    return 0;
}

}  // namespace

PageText::PageText(const QString& plain)
    : characters_(plain), styles_(plain.size(), RunStyle::Plain) {}

PageText::PageText(const RichText& rich) {
    for (const TextRun& run : rich.Runs()) {
        const QString text = QString::fromUtf8(run.text.data(), qsizetype(run.text.size()));
        characters_ += text;
        styles_.insert(styles_.end(), text.size(), run.style);
    }
}

PageText& PageText::operator+=(const PageText& other) {
    characters_ += other.characters_;
    styles_.insert(styles_.end(), other.styles_.begin(), other.styles_.end());
    return *this;
}

PageText operator+(PageText left, const PageText& right) {
    return left += right;
}

PageText PageText::Piece(qsizetype from, qsizetype length) const {
    PageText piece;
    piece.characters_ = characters_.mid(from, length);
    piece.styles_.assign(styles_.begin() + from, styles_.begin() + from + piece.characters_.size());
    return piece;
}

QList<PageText> PageText::Split(const QString& separator) const {
    QList<PageText> pieces;
    qsizetype from = 0;
    for (qsizetype at = characters_.indexOf(separator); at >= 0;
         at = characters_.indexOf(separator, from)) {
        pieces << Piece(from, at - from);
        from = at + separator.size();
    }
    pieces << Piece(from, characters_.size() - from);
    return pieces;
}

PageText PageText::Joined(const QList<PageText>& pieces, const QString& separator) {
    PageText joined;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0) joined += separator;
        joined += pieces[i];
    }
    return joined;
}

std::vector<PageText::Run> PageText::Runs() const {
    std::vector<Run> runs;
    for (qsizetype i = 0; i < characters_.size(); ++i) {
        const RunStyle style = styles_[static_cast<std::size_t>(i)];
        if (runs.empty() || runs.back().style != style) runs.push_back({style, {}});
        runs.back().text += characters_[i];
    }
    return runs;
}

double PageText::Width(const QFont& font, QPaintDevice* device) const {
    double width = 0;
    for (const Run& run : Runs())
        width += QFontMetricsF(RunFont(font, run.style), device).horizontalAdvance(run.text);
    return width;
}

void PageText::Paint(QPainter& painter, const QFont& font, const QPointF& baseline) const {
    const QFontMetricsF lineMetrics(font, painter.device());
    double x = baseline.x();
    for (const Run& run : Runs()) {
        const QFont runFont = RunFont(font, run.style);
        painter.setFont(runFont);
        painter.drawText(QPointF(x, baseline.y() + BaselineShift(run.style, lineMetrics)),
                         run.text);
        x += QFontMetricsF(runFont, painter.device()).horizontalAdvance(run.text);
    }
    painter.setFont(font);
}
