// SPDX-License-Identifier: GPL-3.0-or-later

// The fair baseline of the start-up benchmark: the empty window of the other baseline with one
// label, so that it starts the font machinery (fontconfig) as every window with text must.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "bench/startup_bench_probe.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(560, 315);
    QLabel label("Введите значения двумерной выборки:", &window);
    label.move(24, 24);
    FirstPaintExit exit(window);
    window.show();
    return application.exec();
}
