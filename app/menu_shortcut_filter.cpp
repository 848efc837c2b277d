// SPDX-License-Identifier: GPL-3.0-or-later

#include "menu_shortcut_filter.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {

bool HasShortcut(const QList<QAction*>& items, const QKeySequence& pressed) {
    return std::any_of(items.begin(), items.end(), [&pressed](const QAction* item) {
        if (item->isEnabled() && item->shortcuts().contains(pressed)) return true;
        const QMenu* submenu = item->menu();
        return submenu && HasShortcut(submenu->actions(), pressed);
    });
}

}  // namespace

bool IsMenuShortcut(const QMenuBar& menu, const QKeyEvent& key) {
    // The keypad's keys count as the main keyboard's, as in the shortcut map.
    const QKeySequence pressed(
        QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
    return HasShortcut(menu.actions(), pressed);
}

MenuShortcutFilter::MenuShortcutFilter(const QMenuBar& menu,
                                       std::initializer_list<const QWidget*> windows,
                                       QObject* parent)
    : QObject(parent), menu_(menu), windows_(windows) {}

bool MenuShortcutFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && IsInWindows(watched) &&
        IsMenuShortcut(menu_, static_cast<const QKeyEvent&>(*event))) {
        // An ignored override leaves the key to the shortcut; no control sees the claim.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// The override goes to the native window first, then to the focused control.
bool MenuShortcutFilter::IsInWindows(const QObject* receiver) const {
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    const auto* window = qobject_cast<const QWindow*>(receiver);
    return std::any_of(windows_.begin(), windows_.end(), [&](const QWidget* programWindow) {
        return (widget && widget->window() == programWindow) ||
               (window && window == programWindow->windowHandle());
    });
}
