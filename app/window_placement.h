// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <optional>
#include <utility>

class QWidget;

// The frame of a top-level window: the real one once it is shown; before that the window
// manager's estimate, else what the platform knows of it. Placing by this frame before the
// first showing puts the window where it belongs at once, without a visible jump.
QMargins FrameMargins(QWidget& window);

// Places a top-level window so that its frame covers `frame`.
void PlaceFrame(QWidget& window, const QRect& frame);

// Moves a top-level window so that its frame lies in the middle of its screen's available area.
void CentreOnScreen(QWidget& window);

// Where a top-level window's frame is on the screen, or will be when it is shown as it stands.
QRect FrameOf(QWidget& window);

// The frame sizes of a window: the least at which nothing of it is cut, and the one it was
// designed for.
struct FrameSizes {
    QSize needed;
    QSize designed;
};
// The frame sizes of `window` for those sizes of its client area.
FrameSizes FrameSizesOf(QWidget& window, const QSize& needed, const QSize& designed);

// The frame in the middle of `area`: as designed where that fits in nine tenths of the area, so
// that a small screen keeps a margin, but never smaller than needed where the area has the room.
QRect CentredFrame(const QRect& area, const FrameSizes& sizes);

// Two frames side by side in `area`, `left` as designed where the area leaves `right` its
// needed width beside it, `right` taking the rest up to its designed width; their tops are level
// and the pair is centred. None where the area is narrower than the two needed widths.
std::optional<std::pair<QRect, QRect>> SideBySide(const QRect& area, const FrameSizes& left,
                                                  const FrameSizes& right);

// A frame in `area` beside `anchor`, on the right or on the left, as designed where that side
// has the room and never narrower than needed, level with the anchor's middle as far as the
// area allows. It takes a side with room for its needed width, the wider one, the right one of
// two alike; where neither has that room, the side where it covers least of the anchor.
QRect FrameBeside(const QRect& area, const QRect& anchor, const FrameSizes& sizes);
