// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// sample2d --report FILE -o OUT.pdf [--name TEXT] [--digits N]: the report of the sample in
// FILE, imported as the window imports it, written as a PDF file without any display.
bool NamesReportCommand(const std::vector<std::string>& arguments);

// Runs it on the offscreen platform and gives the exit status: 0 when the file is written,
// 1 when the sample cannot be reported or the file cannot be written (nothing is written then),
// 2 on bad usage.
int RunReportCommand(const std::vector<std::string>& arguments, char* programPath);
