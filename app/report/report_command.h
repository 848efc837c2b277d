// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "solution/shown_digits.h"
#include "solution/worked_solution.h"
#include "stats/errors.h"

// sample2d --report FILE -o OUT.pdf [--name TEXT] [--digits N] [--forecast K | --xp X]
// [--econometrics]: the report of the sample in FILE, imported as the window imports it, with its
// forecast at the point given, written as a PDF file without any display; --econometrics adds the
// regression's page and the forecast on the diagram.
struct ReportRequest {
    std::string sampleFile;
    std::string outputFile;
    QString name;
    int digits = DefaultShownDigits;
    ForecastPoint forecast = {};
    bool econometrics = false;
};

// Its message is UTF-8, as the terminal's.
class BadReportUsage : public Error {
public:
    using Error::Error;
};

bool NamesReportCommand(const std::vector<std::string>& arguments);

// Each option once, each but --econometrics with its value; FILE and -o are needed. Throws
// BadReportUsage.
ReportRequest ParseReportRequest(const std::vector<std::string>& arguments);

// Writes the report once the application runs on a platform that draws widgets, and gives the
// exit status: 0 when the file is written, 1 when the sample cannot be reported or the file
// cannot be written (nothing is written then).
int WriteReport(const ReportRequest& request);
