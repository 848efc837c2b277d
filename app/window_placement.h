// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMargins>

class QRect;
class QWidget;

// The frame of a top-level window: the real one once it is shown; before that the window
// manager's estimate, else what the platform knows of it. Placing by this frame before the
// first showing puts the window where it belongs at once, without a visible jump.
QMargins FrameMargins(QWidget& window);

// Places a top-level window so that its frame covers `frame`.
void PlaceFrame(QWidget& window, const QRect& frame);

// Moves a top-level window so that its frame lies in the middle of its screen's available area.
void CentreOnScreen(QWidget& window);
