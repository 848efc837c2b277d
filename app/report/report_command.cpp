// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_command.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <new>
#include <optional>
#include <string_view>

#include "app/cp1251.h"
#include "app/report/report_page.h"
#include "app/terminal/command_line.h"
#include "app/terminal/terminal_output.h"
#include "app/user_texts.h"
#include "sample_file/replacement_file.h"
#include "sample_file/sample_file.h"

namespace {

constexpr std::string_view ReportOption = "--report";

}  // namespace

ReportRequest ParseReportRequest(const std::vector<std::string>& arguments) {
    ReportRequest request;
    bool haveFile = false, haveOutput = false, haveName = false, haveDigits = false;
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
        } else {
            throw BadReportUsage("неизвестный параметр отчёта «" + option + "»");
        }
    }
    if (!haveOutput) throw BadReportUsage("для --report нужен файл отчёта: -o ФАЙЛ.pdf");
    return request;
}

namespace {

void ReportFailure(const QString& message) {
    std::fprintf(stderr, "sample2d: %s\n", message.toUtf8().constData());
}

}  // namespace

int WriteReport(const ReportRequest& request) {
    try {
        const ReportPage page(ReadSampleTable(request.sampleFile), request.digits, request.name);
        const QByteArray bytes = page.PdfBytes();
        ReplaceFile(request.outputFile, std::string_view(bytes.constData(), bytes.size()));
        return ExitAllCalculated;
    } catch (const Error& error) {
        ReportFailure(ErrorText(error));
    } catch (const std::bad_alloc&) {
        ReportFailure(OutOfMemoryText);
    }
    return ExitSomeFailed;
}

bool NamesReportCommand(const std::vector<std::string>& arguments) {
    // After "--" every argument is a file name.
    const auto end = std::find(arguments.begin(), arguments.end(), "--");
    return std::find(arguments.begin(), end, ReportOption) != end;
}
