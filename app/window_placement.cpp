// SPDX-License-Identifier: GPL-3.0-or-later

#include "window_placement.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "app/frame_extents.h"

namespace {

// A small screen keeps this share of its room around a window that would fill it.
int NineTenths(int length) {
    // Multiplies before dividing, since 9 / 10 alone is 0 in integers; the result rounds down, so
    // 1055 gives 949.
    return length * 9 / 10;
}

// The designed length within nine tenths of the room, the needed one where the room allows.
int FittedLength(int room, int needed, int designed) {
    // The outermost limit wins: the room caps everything, then the needed length, then nine tenths
    // of the room. With room 1000, needed 950 and designed 1200, 1200 is cut to 900, raised to 950
    // and kept; with room 800 the same window gets 800.
    return std::min(std::max(std::min(designed, NineTenths(room)), needed), room);
}

// `frame` moved the least way that brings it inside `area`, as far as it fits.
QRect MovedInto(QRect frame, const QRect& area) {
    // The order matters for a frame larger than the area: the left and top edges are set last, so
    // they stay inside and the excess hangs over on the right and at the bottom.
    frame.moveRight(std::min(frame.right(), area.right()));
    frame.moveLeft(std::max(frame.left(), area.left()));
    frame.moveBottom(std::min(frame.bottom(), area.bottom()));
    frame.moveTop(std::max(frame.top(), area.top()));
    return frame;
}

// The number of pixel columns the two share, 0 when they are apart. QRect's right edge is its last
// column, hence the + 1: columns 250 to 449 over an anchor at 100 to 299 cover 50.
int CoveredWidth(const QRect& frame, const QRect& anchor) {
    return std::max(
        0, std::min(frame.right(), anchor.right()) - std::max(frame.left(), anchor.left()) + 1);
}

// One candidate place beside the anchor; `roomy` tells whether the needed width fits there without
// covering the anchor.
struct Side {
    QRect frame;
    bool roomy;
};

Side SideOf(const QRect& area, const QRect& anchor, const FrameSizes& sizes, bool right) {
    // Free columns between the anchor and the area's edge, negative if the anchor reaches past it.
    // In an area of columns 0 to 1919, an anchor at 600 to 1399 leaves 520 on the right and 600 on
    // the left.
    const int room = right ? area.right() - anchor.right() : anchor.left() - area.left();
    const int width = std::min(
        std::max(sizes.needed.width(), std::min(room, sizes.designed.width())), area.width());
    const int height = FittedLength(area.height(), sizes.needed.height(), sizes.designed.height());
    QRect frame(QPoint(right ? anchor.right() + 1 : anchor.left() - width, 0),
                QSize(width, height));
    // Replaces the provisional top of 0; the horizontal centre is passed back unchanged.
    frame.moveCenter(QPoint(frame.center().x(), anchor.center().y()));
    // Without enough room the frame reaches past the area's edge, and moving it back in pushes it
    // over the anchor.
    return {MovedInto(frame, area), room >= sizes.needed.width()};
}

}  // namespace

QMargins FrameMargins(QWidget& window) {
    // Forces the native window into being; before that windowHandle() may be null.
    window.winId();
    QWindow& handle = *window.windowHandle();
    // A widget counts as visible already in its show event, its native window not yet.
    if (!handle.isVisible()) {
        // The window manager counts the screen's pixels, the window Qt's scaled ones.
        if (const std::optional<QMargins> estimate = EstimatedFrameExtents(handle)) {
            return *estimate / handle.devicePixelRatio();
        }
    }
    return handle.frameMargins();
}

// The geometry given is the client area's, placed as given: no window manager moves it.
void PlaceFrame(QWidget& window, const QRect& frame) {
    window.setGeometry(frame.marginsRemoved(FrameMargins(window)));
}

void CentreOnScreen(QWidget& window) {
    const QMargins margins = FrameMargins(window);
    // The same margins are added here and removed below, so the client area keeps its size and
    // only moves.
    QRect frame = QRect(QPoint(), window.size()).marginsAdded(margins);
    frame.moveCenter(window.screen()->availableGeometry().center());
    window.setGeometry(frame.marginsRemoved(margins));
}

QRect FrameOf(QWidget& window) {
    return window.geometry().marginsAdded(FrameMargins(window));
}

FrameSizes FrameSizesOf(QWidget& window, const QSize& needed, const QSize& designed) {
    const QMargins margins = FrameMargins(window);
    return {needed.grownBy(margins), designed.grownBy(margins)};
}

QRect CentredFrame(const QRect& area, const FrameSizes& sizes) {
    QRect frame(QPoint(),
                QSize(FittedLength(area.width(), sizes.needed.width(), sizes.designed.width()),
                      FittedLength(area.height(), sizes.needed.height(), sizes.designed.height())));
    frame.moveCenter(area.center());
    return frame;
}

std::optional<std::pair<QRect, QRect>> SideBySide(const QRect& area, const FrameSizes& left,
                                                  const FrameSizes& right) {
    if (left.needed.width() + right.needed.width() > area.width()) return std::nullopt;
    // The width check above leaves the left window at least its needed width here. In an area 1000
    // wide, a left window designed for 700 beside a right one needing 400 gets 600, and the right
    // one the remaining 400.
    const int leftWidth = std::min(left.designed.width(), area.width() - right.needed.width());
    const int rightWidth = std::min(right.designed.width(), area.width() - leftWidth);
    const int leftHeight =
        FittedLength(area.height(), left.needed.height(), left.designed.height());
    const int rightHeight =
        FittedLength(area.height(), right.needed.height(), right.designed.height());
    const QPoint topLeft(area.left() + (area.width() - leftWidth - rightWidth) / 2,
                         area.top() + (area.height() - std::max(leftHeight, rightHeight)) / 2);
    const QRect leftFrame(topLeft, QSize(leftWidth, leftHeight));
    // Starts in the column after the left frame's last one, so the frames touch without
    // overlapping.
    const QRect rightFrame(QPoint(leftFrame.right() + 1, topLeft.y()),
                           QSize(rightWidth, rightHeight));
    return std::pair{leftFrame, rightFrame};
}

QRect FrameBeside(const QRect& area, const QRect& anchor, const FrameSizes& sizes) {
    const Side right = SideOf(area, anchor, sizes, true);
    const Side left = SideOf(area, anchor, sizes, false);
    if (right.roomy || left.roomy) {
        if (!left.roomy) return right.frame;
        if (!right.roomy) return left.frame;
        // The strict comparison gives a tie to the right side, as does the one below.
        return left.frame.width() > right.frame.width() ? left.frame : right.frame;
    }
    return CoveredWidth(left.frame, anchor) < CoveredWidth(right.frame, anchor) ? left.frame
                                                                                : right.frame;
}
