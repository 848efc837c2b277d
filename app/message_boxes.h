// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The two modal boxes through which failures reach the user. Tests replace them.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // The error message box: caption "Error", the one text, a single "OK".
    virtual void ShowErrorMessage(const QString& text) = 0;
    // The default error box for a failure that a command lets escape.
    virtual void ShowDefaultError(const QString& caption, const QString& text) = 0;
};

MessageBoxes& TheMessageBoxes();
// Null puts the real boxes back.
void ReplaceMessageBoxes(MessageBoxes* boxes);
