// SPDX-License-Identifier: GPL-3.0-or-later

#include <QTemporaryDir>
#include <QTest>
#include <cfloat>
#include <clocale>
#include <cstdlib>
#include <string>

#include "app/chart_label.h"

namespace {

// The process locale set to a Russian one for its lifetime, as QApplication sets it from LANG:
// the C library's own conversions then write "," for the point. A machine without that locale
// gets one compiled into a temporary folder.
class RussianProcessLocale {
public:
    RussianProcessLocale() {
        if (std::setlocale(LC_ALL, "ru_RU.UTF-8")) return;
        const std::string folder = generated_.path().toStdString();
        const std::string command =
            "localedef -i ru_RU -f UTF-8 '" + folder + "/ru_RU.UTF-8' >/dev/null 2>&1";
        // localedef may exit non-zero for mere warnings; setlocale tells whether it worked.
        if (std::system(command.c_str()) == -1) return;
        setenv("LOCPATH", folder.c_str(), 1);
        std::setlocale(LC_ALL, "ru_RU.UTF-8");
    }
    ~RussianProcessLocale() { std::setlocale(LC_ALL, "C"); }
    bool IsSet() const { return std::string(std::localeconv()->decimal_point) == ","; }

private:
    QTemporaryDir generated_;
};

}  // namespace

class ChartModelTest : public QObject {
    Q_OBJECT

private slots:
    void labelTexts_data();
    void labelTexts();
    void labelTextsUnderARussianLocale_data() { labelTexts_data(); }
    void labelTextsUnderARussianLocale();
};

void ChartModelTest::labelTexts_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("grouping");
    QTest::addColumn<QString>("expected");
    const QString nbsp = QString(QChar(0x00A0));
    QTest::newRow("zero") << 0.0 << "," << nbsp << "0";
    QTest::newRow("integer") << 50.0 << "," << nbsp << "50";
    QTest::newRow("leading integer digit") << 0.5 << "," << nbsp << "0,5";
    QTest::newRow("three decimals") << 1.125 << "," << nbsp << "1,125";
    QTest::newRow("rounded to three") << 2.71828 << "," << nbsp << "2,718";
    QTest::newRow("trailing zeros dropped") << 7.25 << "," << nbsp << "7,25";
    QTest::newRow("rounding carries") << 999.9996 << "," << nbsp << "1" + nbsp + "000";
    QTest::newRow("grouping") << 1234567.891 << "," << nbsp
                              << "1" + nbsp + "234" + nbsp + "567,891";
    QTest::newRow("point and comma") << 1234.5 << "."
                                     << ","
                                     << "1,234.5";
    QTest::newRow("negative") << -1234.5 << "."
                              << ","
                              << "-1,234.5";
    QTest::newRow("negative fraction") << -0.25 << "."
                                       << ","
                                       << "-0.25";
    QTest::newRow("rounds to zero") << 0.0004 << "."
                                    << ","
                                    << "0";
    QTest::newRow("negative rounds to zero") << -0.0004 << "."
                                             << ","
                                             << "0";
    QTest::newRow("largest fixed") << 999999999999999872.0 << "."
                                   << ","
                                   << "999,999,999,999,999,872";
    QTest::newRow("scientific from 1E18") << 1e18 << "."
                                          << ","
                                          << "1E18";
    QTest::newRow("scientific mantissa") << 1.5e20 << "," << nbsp << "1,5E20";
    QTest::newRow("fifteen digits") << 123456789012345678901.0 << "."
                                    << ","
                                    << "1.23456789012346E20";
    QTest::newRow("large negative") << -1e300 << "."
                                    << ","
                                    << "-1E300";
    QTest::newRow("double maximum") << DBL_MAX << "."
                                    << ","
                                    << "1.79769313486232E308";
}

void ChartModelTest::labelTexts() {
    QFETCH(double, value);
    QFETCH(QString, decimal);
    QFETCH(QString, grouping);
    QFETCH(QString, expected);
    QCOMPARE(FormatAxisLabel(value, decimal.at(0), grouping), expected);
}

void ChartModelTest::labelTextsUnderARussianLocale() {
    const RussianProcessLocale russian;
    if (!russian.IsSet()) QSKIP("no Russian locale can be set");
    labelTexts();
}

QTEST_APPLESS_MAIN(ChartModelTest)
#include "chart_model_test.moc"
