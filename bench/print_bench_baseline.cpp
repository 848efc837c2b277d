// SPDX-License-Identifier: GPL-3.0-or-later

// The baseline of the --print benchmark: linked to the Qt libraries that sample2d links, it only
// starts and exits.
#include <QWidget>

int main() {
    // A use of the widgets library keeps the linker from leaving it, and what it needs, out.
    const void* volatile widgets = &QWidget::staticMetaObject;
    return widgets ? 0 : 1;
}
