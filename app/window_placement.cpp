// SPDX-License-Identifier: GPL-3.0-or-later

#include "window_placement.h"

#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "app/frame_extents.h"

QMargins FrameMargins(QWidget& window) {
    window.winId();
    QWindow& handle = *window.windowHandle();
    // A widget counts as visible already in its show event, its native window not yet.
    if (!handle.isVisible()) {
        if (const std::optional<QMargins> estimate = EstimatedFrameExtents(handle)) {
            return *estimate;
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
    QRect frame = QRect(QPoint(), window.size()).marginsAdded(margins);
    frame.moveCenter(window.screen()->availableGeometry().center());
    window.setGeometry(frame.marginsRemoved(margins));
}
