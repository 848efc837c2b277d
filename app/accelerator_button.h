// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPushButton>

// A push button of the main window: Alt with its underlined letter clicks it at once without
// taking the focus; while it has the focus the plain letter (either case) and Enter click it
// too, and Space clicks on release.
class AcceleratorButton : public QPushButton {
    Q_OBJECT

public:
    using QPushButton::QPushButton;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool IsOwnLetter(const QString& typed) const;
};
