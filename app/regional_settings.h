// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLocale>

// The decimal separator of a locale as the number texts accept it: exactly one character with
// a Windows-1251 form, otherwise ".".
char DecimalMarkOf(const QLocale& locale);

// The numeric locale of the environment (LC_ALL, LC_NUMERIC, LANG), read afresh at every call:
// QLocale::system() reads the same variables but only once per process.
QLocale NumericLocale();

// The variable that gives the process another decimal mark: LC_ALL where it is set, since it
// overrides the others, else LC_NUMERIC, which overrides LANG.
const char* DecimalMarkVariable();

// Sets DecimalMark from the user's regional settings; called at start-up and on every change.
void ReadDecimalMark();
