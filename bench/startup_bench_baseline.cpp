// SPDX-License-Identifier: GPL-3.0-or-later

// The baseline of the start-up benchmark: a minimal Qt Widgets program with one empty window
// of the main window's client size, ended as soon as it has first painted.
#include <QApplication>
#include <QWidget>

#include "bench/startup_bench_probe.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(560, 315);
    FirstPaintExit exit(window);
    window.show();
    return application.exec();
}
