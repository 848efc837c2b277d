// SPDX-License-Identifier: GPL-3.0-or-later

// Sample2D's start-up as main() runs it, ended as soon as the main window has first painted.
#include <optional>

#include "app/application.h"
#include "app/program_start.h"
#include "app/program_windows.h"
#include "bench/startup_bench_probe.h"

int main(int argc, char* argv[]) {
    return StartApplication(argc, argv, [](Application& application) {
        ProgramWindows windows(RealSampleCommands);
        const FirstPaintExit probe(windows.Form1);
        return RunMainWindow(application, windows, std::nullopt);
    });
}
