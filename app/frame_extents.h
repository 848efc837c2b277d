// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMargins>
#include <optional>

class QWindow;

// The frame that the window manager will put around a top-level window not shown yet, as it
// estimates it on request (the EWMH frame-extents request of X11). Nothing on other platforms,
// from window managers without the request, or when no answer comes within a tenth of a second.
std::optional<QMargins> EstimatedFrameExtents(QWindow& window);
