// Sample2D's start-up as main() runs it, ended as soon as the main window has first painted.
#include <QIcon>

#include "app/application.h"
#include "app/program_windows.h"
#include "app/regional_settings.h"
#include "bench/startup_bench_probe.h"
#include "stats/float_env.h"

int main(int argc, char* argv[]) {
    InitFloatEnvironment();
    Application application(argc, argv);
    ReadDecimalMark();
    application.setWindowIcon(QIcon(":/sample2d.png"));
    ProgramWindows windows;
    FirstPaintExit exit(windows.Form1);
    windows.ShowMainWindow();
    return application.exec();
}
