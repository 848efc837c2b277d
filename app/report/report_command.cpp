// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_command.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string_view>

#include "app/cp1251.h"
#include "app/report/report_page.h"
#include "app/terminal/command_line.h"
#include "app/terminal/sample_file_solution.h"
#include "app/terminal/terminal_output.h"
#include "file_io/failure_causes.h"
#include "file_io/same_file.h"
#include "sample_file/replacement_file.h"

namespace {

constexpr std::string_view ReportOption = "--report";

}  // namespace

ReportRequest ParseReportRequest(const std::vector<std::string>& arguments) {
    ReportRequest request;
    bool haveFile = false, haveOutput = false, haveName = false, haveDigits = false;
    bool haveFactor = false, haveX = false;
    ForecastTexts forecastTexts;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        const auto value = [&](bool& seen) -> const std::string& {
            if (seen) throw BadReportUsage("параметр «" + option + "» задан дважды");
            if (i + 1 == arguments.size())
                throw BadReportUsage("после «" + option + "» нужно значение");
            seen = true;
            return arguments[++i];
        };
        if (option == ReportOption) {
            request.sampleFile = value(haveFile);
        } else if (option == "-o") {
            request.outputFile = value(haveOutput);
        } else if (option == "--name") {
            request.name = QString::fromLocal8Bit(value(haveName));
        } else if (option == "--digits") {
            const std::optional<int> digits = DigitsArgument(value(haveDigits));
            if (!digits) {
                throw BadReportUsage("после --digits нужно число значащих цифр от " +
                                     std::to_string(FewestShownDigits) + " до " +
                                     std::to_string(MostShownDigits));
            }
            request.digits = *digits;
        } else if (option == "--forecast") {
            forecastTexts.factor = value(haveFactor);
        } else if (option == "--xp") {
            forecastTexts.x = value(haveX);
        } else if (option == "--econometrics") {
            if (request.econometrics)
                throw BadReportUsage("параметр «" + option + "» задан дважды");
            request.econometrics = true;
        } else {
            throw BadReportUsage("неизвестный параметр отчёта «" + option + "»");
        }
    }
    if (!haveOutput) throw BadReportUsage("для --report нужен файл отчёта: -o ФАЙЛ.pdf");
    if (auto problem = ReadForecast(forecastTexts, request.forecast)) {
        throw BadReportUsage(*problem);
    }
    return request;
}

namespace {

// Every failure names the file it concerns: the sample for its reading and its calculation, the
// report for its drawing and its writing.
void ReportFailure(const std::string& fileName, const std::string& cause) {
    std::fprintf(stderr, "sample2d: %s: %s\n", TerminalFileName(fileName).c_str(), cause.c_str());
}

void ReportFailure(const std::string& fileName, const FileIoError& error) {
    std::fprintf(stderr, "%s\n", FileFailureMessage(TerminalFileName(fileName), error).c_str());
}

// Calculate's own account of where its arithmetic stopped, as the cause after the file's name.
std::string CalculateFailureCause(const std::string& windowFailure) {
    QString cause = QString::fromStdString(windowFailure);
    cause[0] = cause[0].toLower();
    return cause.toStdString();
}

// None where the sample cannot be reported: the report shows the main window's six results.
std::unique_ptr<const ReportPage> CalculatedPage(const ReportRequest& request) {
    try {
        const SolvedSampleFile sample = SolveSampleFile(request.sampleFile, request.forecast);
        const std::string& windowFailure = sample.solution.WindowFailure();
        if (!windowFailure.empty()) {
            ReportFailure(request.sampleFile, CalculateFailureCause(windowFailure));
            return nullptr;
        }
        auto page = std::make_unique<ReportPage>(
            BuildReportContent(sample.solution, sample.pairs, request.digits, request.name));
        page->SetEconometrics(request.econometrics);
        return page;
    } catch (const Error& error) {
        ReportFailure(request.sampleFile, Utf8ErrorText(error));
    }
    return nullptr;
}

bool Written(const ReportRequest& request, const ReportPage& page) {
    try {
        const QByteArray bytes = page.PdfBytes();
        ReplaceFile(request.outputFile, std::string_view(bytes.constData(), bytes.size()));
        return true;
    } catch (const FileIoError& error) {
        ReportFailure(request.outputFile, error);
    } catch (const Error& error) {
        ReportFailure(request.outputFile, Utf8ErrorText(error));
    }
    return false;
}

}  // namespace

// The sample is refused as the report's file before anything is read: the report would take its
// place, with no dialog to ask first.
int WriteReport(const ReportRequest& request) {
    if (SameFile(request.sampleFile, request.outputFile)) {
        ReportFailure(
            request.outputFile,
            "это файл выборки " + TerminalFileName(request.sampleFile) + ", отчёт не записан");
        return ExitSomeFailed;
    }
    try {
        const std::unique_ptr<const ReportPage> page = CalculatedPage(request);
        return page && Written(request, *page) ? ExitAllCalculated : ExitSomeFailed;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "sample2d: %s\n", TerminalOutOfMemoryText);
    }
    return ExitSomeFailed;
}

bool NamesReportCommand(const std::vector<std::string>& arguments) {
    // After "--" every argument is a file name.
    const auto end = std::find(arguments.begin(), arguments.end(), "--");
    return std::find(arguments.begin(), end, ReportOption) != end;
}
