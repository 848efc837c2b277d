// Sample2D's start-up as main() runs it, ended as soon as the main window has first painted.
#include <memory>

#include "app/program_start.h"
#include "bench/startup_bench_probe.h"

int main(int argc, char* argv[]) {
    std::unique_ptr<FirstPaintExit> probe;
    return RunProgram(argc, argv, [&probe](ProgramWindows& windows) {
        probe = std::make_unique<FirstPaintExit>(windows.Form1);
    });
}
