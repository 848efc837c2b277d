// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stats/sample_table.h"

class QWidget;

// Qt's print preview of the table's report, modal: the system's printers through CUPS where
// there are any, and printing to a PDF file always. Its tool bar has a «Выполнил:» field for
// the report's name line, empty at each opening.
//
// Without a successfully calculated sample (null) it says «Сначала нажмите Calculate» instead.
void OpenReportPreview(QWidget* parent, const SampleTable* calculated, int digits);
