// SPDX-License-Identifier: GPL-3.0-or-later

#include "accelerator_button.h"

#include <QKeyEvent>

bool AcceleratorButton::event(QEvent* event) {
    if (event->type() == QEvent::Shortcut) {
        if (isEnabled()) click();
        return true;
    }
    return QPushButton::event(event);
}

void AcceleratorButton::keyPressEvent(QKeyEvent* event) {
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (plain && (enter || IsOwnLetter(event->text()))) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

bool AcceleratorButton::IsOwnLetter(const QString& typed) const {
    const qsizetype marker = text().indexOf('&');
    if (typed.size() != 1 || marker < 0 || marker + 1 >= text().size()) return false;
    return typed.front().toLower() == text().at(marker + 1).toLower();
}
