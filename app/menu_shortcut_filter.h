// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <initializer_list>
#include <vector>

class QKeyEvent;
class QMenuBar;
class QWidget;

// Whether the key is the shortcut of an item anywhere in the menu bar.
bool IsMenuShortcut(const QMenuBar& menu, const QKeyEvent& key);

// The first rule of the keyboard in the given windows: a key that is a shortcut of the menu goes
// to the menu, whichever control has the focus. Controls claim keys for their own bindings
// through the shortcut-override event (a line edit takes Ctrl+E for end of line in the X11 key
// scheme); installed on the application, this filter turns such claims down for the menu's
// shortcuts.
class MenuShortcutFilter : public QObject {
    Q_OBJECT

public:
    MenuShortcutFilter(const QMenuBar& menu, std::initializer_list<const QWidget*> windows,
                       QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsInWindows(const QObject* receiver) const;

    const QMenuBar& menu_;
    std::vector<const QWidget*> windows_;
};
