// SPDX-License-Identifier: GPL-3.0-or-later

#include "program_start.h"

#include <QIcon>
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/program_windows.h"
#include "app/regional_settings.h"
#include "app/report/report_command.h"
#include "app/terminal/command_line.h"
#include "app/terminal/terminal_commands.h"
#include "app/terminal/terminal_output.h"
#include "stats/float_env.h"

namespace {

std::vector<std::string> Arguments(int argc, char* argv[]) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

// After "--" every argument is a file name, for the report as for the other commands. The
// report's one file is the value of --report, so an option before "--" that wants a value has
// none, and a name after it is one too many.
ReportRequest ReportRequestOf(const std::vector<std::string>& arguments) {
    const auto optionsEnd = std::find(arguments.begin(), arguments.end(), "--");
    const ReportRequest request = ParseReportRequest({arguments.begin(), optionsEnd});
    if (optionsEnd != arguments.end() && std::next(optionsEnd) != arguments.end()) {
        throw BadReportUsage("лишний файл «" + *std::next(optionsEnd) +
                             "»: файл выборки задается после --report");
    }
    return request;
}

int RunReportCommand(const std::vector<std::string>& arguments, char* programPath) {
    ReportRequest request;
    try {
        request = ReportRequestOf(arguments);
    } catch (const BadReportUsage& error) {
        return ReportBadUsage(error.Message());
    }
    // The page is drawn by widgets, which need a platform; this one needs no display. The
    // application gets no other argument, so none of the report's is taken for one of Qt's.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char* argv[] = {programPath, nullptr};
    return StartApplication(argc, argv, [&request](Application&) { return WriteReport(request); });
}

}  // namespace

int StartApplication(int& argc, char* argv[], const std::function<int(Application&)>& run) {
    InitFloatEnvironment();
    Application application(argc, argv);
    ReadDecimalMark();
    application.setWindowIcon(QIcon(":/sample2d.png"));
    return run(application);
}

int RunMainWindow(Application& application, ProgramWindows& windows,
                  const std::optional<std::string>& fileName) {
    windows.ShowMainWindow();
    if (fileName) windows.Form1.ImportFileLater(*fileName);
    return application.exec();
}

int RunProgram(int& argc, char* argv[]) {
    if (NamesReportCommand(Arguments(argc, argv))) {
        return RunCatchingEveryException(
            [argc, argv] { return RunReportCommand(Arguments(argc, argv), argv[0]); });
    }
    // Understood before the application object exists: a wrong command line is answered in the
    // terminal, without the display that the application object would need. The decimal mark
    // comes first, for --forecast and --xp read their numbers as a cell is read.
    ReadDecimalMark();
    const CommandLine commandLine = ParseCommandLine(Arguments(argc, argv));
    if (commandLine.command != CommandLine::Command::Window) {
        InitFloatEnvironment();
        return RunTerminalCommand(commandLine);
    }
    return StartApplication(argc, argv, [&commandLine](Application& application) {
        // The name's bytes as they are: they need not be UTF-8.
        std::optional<std::string> fileName;
        if (!commandLine.files.empty()) fileName = commandLine.files.front();
        ProgramWindows windows(RealSampleCommands);
        return RunMainWindow(application, windows, fileName);
    });
}
