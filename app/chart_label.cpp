// SPDX-License-Identifier: GPL-3.0-or-later

#include "chart_label.h"

#include <locale.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "stats/classic_locale.h"

namespace {

constexpr long double ScientificFrom = 1e18L;

QString Grouped(const std::string& digits, const QString& grouping) {
    QString text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += grouping;
        text += QLatin1Char(digits[i]);
    }
    return text;
}

// The C library's digits, in the "C" locale's layout whatever locale the process runs under: a
// Russian one would write "," for the point and so garble the label.
std::string Printed(const char* format, long double magnitude) {
    char buffer[64];
    const locale_t previous = uselocale(ClassicLocale());
    std::snprintf(buffer, sizeof buffer, format, magnitude);
    uselocale(previous);
    return buffer;
}

QString Fixed(long double magnitude, QChar decimal, const QString& grouping) {
    const std::string text = Printed("%.3Lf", magnitude);
    const std::size_t point = text.find('.');
    std::string decimals = text.substr(point + 1);
    while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
    QString label = Grouped(text.substr(0, point), grouping);
    if (!decimals.empty()) label += decimal + QString::fromLatin1(decimals);
    return label;
}

QString Scientific(long double magnitude, QChar decimal) {
    const std::string text = Printed("%.14LE", magnitude);
    const std::size_t e = text.find('E');
    std::string mantissa = text.substr(0, e);
    while (mantissa.back() == '0') mantissa.pop_back();
    if (mantissa.back() == '.') mantissa.pop_back();
    // The magnitude is at least 1E18, so the exponent is positive: no sign, no leading zeros.
    const int exponent = std::stoi(text.substr(e + 1));
    QString label = QString::fromLatin1(mantissa).replace(QLatin1Char('.'), decimal);
    return label + QLatin1Char('E') + QString::number(exponent);
}

}  // namespace

QString FormatAxisLabel(long double value, QChar decimal, const QString& grouping) {
    const long double magnitude = std::fabs(value);
    const QString digits = magnitude >= ScientificFrom ? Scientific(magnitude, decimal)
                                                       : Fixed(magnitude, decimal, grouping);
    // A value that rounds to zero shows no sign.
    const bool zero = digits == QLatin1String("0");
    return value < 0 && !zero ? QLatin1Char('-') + digits : digits;
}
