// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/terminal/command_line.h"

class TerminalOutput;

// --steps: for each file, the sample read as the import reads it, worked out step by step:
// the whole solution as plain UTF-8 text, or with --tsv one line per quantity of six TAB-
// separated fields (file, name, value, exact value to 30 digits, the main window's text, note).
// A file that cannot be read or whose cell does not convert gives one line with its message.
// Gives the exit status, as --print does.
int PrintSteps(const CommandLine& commandLine, TerminalOutput& out);
