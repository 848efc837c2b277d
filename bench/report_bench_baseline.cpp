// SPDX-License-Identifier: GPL-3.0-or-later
// The baseline of the --report benchmark: linked to the Qt libraries that sample2d links, it
// starts offscreen, writes an empty one-page PDF with QPdfWriter to the file it is given and
// exits.
#include <QApplication>
#include <QPainter>
#include <QPdfWriter>

int main(int argc, char* argv[]) {
    if (argc != 2) return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int applicationArgc = 1;
    QApplication application(applicationArgc, argv);
    QPdfWriter writer(QString::fromLocal8Bit(argv[1]));
    QPainter painter;
    return painter.begin(&writer) && painter.end() ? 0 : 1;
}
