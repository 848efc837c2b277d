// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHeaderView>

class QPainter;

// A heading row or column of the grid: plain cells in clMoneyGreen with black lines, the text
// 2 px in from the left and top, so that the headings' leading spaces place them.
class HeadingView : public QHeaderView {
    Q_OBJECT

public:
    explicit HeadingView(Qt::Orientation orientation, QWidget* parent = nullptr);

    // Also used for the corner cell, which is no section of either heading.
    static void PaintFixedCell(QPainter& painter, const QRect& cell, const QString& text);

    // The grid fixes the heading's thickness, so the size its texts would ask for, measured
    // text by text, is never used.
    QSize sizeHint() const override { return minimumSize(); }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};
