// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/report/report_content.h"

class QWidget;

// Qt's print preview of the report, modal: the system's printers through CUPS where there are
// any, and printing to a PDF file always. Its tool bar has a «Выполнил:» field for the report's
// name line, empty at each opening. The content is worked out beforehand.
void OpenReportPreview(QWidget* parent, ReportContent content);
