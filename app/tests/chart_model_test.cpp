#include <QTest>
#include <cfloat>

#include "app/chart_label.h"

class ChartModelTest : public QObject {
    Q_OBJECT

private slots:
    void labelTexts_data();
    void labelTexts();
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

QTEST_APPLESS_MAIN(ChartModelTest)
#include "chart_model_test.moc"
