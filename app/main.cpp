#include <QIcon>

#include "app/application.h"
#include "app/program_windows.h"
#include "app/regional_settings.h"
#include "stats/float_env.h"

int main(int argc, char* argv[]) {
    InitFloatEnvironment();
    Application application(argc, argv);
    ReadDecimalMark();
    application.setWindowIcon(QIcon(":/sample2d.png"));
    ProgramWindows windows;
    windows.ShowMainWindow();
    return application.exec();
}
