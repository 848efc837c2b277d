#include "program_start.h"

#include <QIcon>

#include "app/application.h"
#include "app/regional_settings.h"
#include "stats/float_env.h"

int RunProgram(int& argc, char* argv[],
               const std::function<void(ProgramWindows&)>& windowsCreated) {
    InitFloatEnvironment();
    Application application(argc, argv);
    ReadDecimalMark();
    application.setWindowIcon(QIcon(":/sample2d.png"));
    ProgramWindows windows;
    windowsCreated(windows);
    windows.ShowMainWindow();
    return application.exec();
}
