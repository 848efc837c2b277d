// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

// Ends the process right after the window's first paint: the exit is queued behind the paint
// pass that delivers the first paint event, and skips the teardown that is not start-up.
class FirstPaintExit : public QObject {
public:
    explicit FirstPaintExit(QWidget& window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) QTimer::singleShot(0, [] { std::_Exit(0); });
        return false;
    }
};
