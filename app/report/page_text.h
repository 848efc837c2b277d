// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <vector>

#include "solution/rich_text.h"

class QFont;
class QPaintDevice;
class QPainter;
class QPointF;

// A line of the report with its subscripts, superscripts and bars: the characters and the style
// of each UTF-16 unit, so that the page's line breaking cuts and joins it as it would a string.
class PageText {
public:
    PageText() = default;
    // Plain text, as it is: implicit, as a string literal is one.
    PageText(const QString& plain);
    PageText(const char* plain) : PageText(QString::fromUtf8(plain)) {}
    explicit PageText(const RichText& rich);

    // The characters without their styles, as a PDF reader extracts them: «Dв(x)», «·106».
    const QString& Characters() const { return characters_; }
    bool IsEmpty() const { return characters_.isEmpty(); }

    PageText& operator+=(const PageText& other);
    QList<PageText> Split(const QString& separator) const;
    static PageText Joined(const QList<PageText>& pieces, const QString& separator);

    // The width in `font` on `device`, each run in its own font.
    double Width(const QFont& font, QPaintDevice* device) const;
    // From `baseline`'s left end rightwards.
    void Paint(QPainter& painter, const QFont& font, const QPointF& baseline) const;

private:
    struct Run {
        RunStyle style;
        QString text;
    };
    std::vector<Run> Runs() const;
    PageText Piece(qsizetype from, qsizetype length) const;

    QString characters_;
    std::vector<RunStyle> styles_;
};

PageText operator+(PageText left, const PageText& right);
