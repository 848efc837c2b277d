// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stats/sample_table.h"

class QWidget;

// Qt's print preview of the table's report, modal: the system's printers through CUPS where
// there are any, and printing to a PDF file always. Its tool bar has a «Выполнил:» field for
// the report's name line, empty at each opening.
//
// Before a successful Calculate (`calculated` false) it says «Сначала нажмите Calculate»
// instead, and for a table that no longer calculates it gives Calculate's message.
void OpenReportPreview(QWidget* parent, bool calculated, const SampleTable& table, int digits);
