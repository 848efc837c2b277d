// SPDX-License-Identifier: GPL-3.0-or-later

#include "heading_view.h"

#include <QPainter>

#include "app/grid/cell_delegate.h"
#include "app/qt_colour.h"

namespace {

// Draws the grid's headings as flat cells instead of in the style's look. Qt calls paintSection
// for each visible section, which fetches the model's text and passes it to the shared static
// painter.
const QColor FixedLineColour(Qt::black);

}  // namespace

HeadingView::HeadingView(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent) {
    setSectionsClickable(false);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Fixed);
}

void HeadingView::PaintFixedCell(QPainter& painter, const QRect& cell, const QString& text) {
    painter.save();
    painter.fillRect(cell, ToQColor(clMoneyGreen));
    painter.setPen(FixedLineColour);
    painter.drawLine(cell.topRight(), cell.bottomRight());
    painter.drawLine(cell.bottomLeft(), cell.bottomRight());
    // The -1s keep the text off the lines: in a cell 31 px wide the line is at x = 30 and text
    // spans 2 to 29.
    painter.drawText(cell.adjusted(CellDelegate::TextInset, CellDelegate::TextInset, -1, -1),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter.restore();
}

void HeadingView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    PaintFixedCell(*painter, rect, model()->headerData(logicalIndex, orientation()).toString());
}
