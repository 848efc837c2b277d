// SPDX-License-Identifier: GPL-3.0-or-later

#include "regional_settings.h"

#include <QByteArray>
#include <string>

#include "app/cp1251.h"
#include "stats/number_text.h"

char DecimalMarkOf(const QLocale& locale) {
    const QString separator = locale.decimalPoint();
    if (separator.size() != 1) return '.';
    const std::string bytes = ToCp1251(separator);
    if (bytes == "?" && separator != u"?") return '.';
    return bytes.front();
}

QLocale NumericLocale() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty()) return QLocale(name);
    }
    return QLocale::c();
}

const char* DecimalMarkVariable() {
    return qEnvironmentVariableIsEmpty("LC_ALL") ? "LC_NUMERIC" : "LC_ALL";
}

void ReadDecimalMark() {
    SetDecimalMark(DecimalMarkOf(NumericLocale()));
}
