#include <QTemporaryDir>
#include <QTest>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/chart_axis.h"
#include "app/chart_label.h"
#include "app/chart_series.h"

namespace {

Extent Spanning(double low, double high) {
    Extent extent;
    extent.Include(low);
    extent.Include(high);
    return extent;
}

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
    void extremesLieThreePixelsInside_data();
    void extremesLieThreePixelsInside();
    void zeroWidthRangeCentresThePoint();
    void noDataStillGivesARange();
    void ticksAreSpacedOneTwoFiveMultiples();
    void ticksStayFewAtTheDoubleExtremes();
    void scrollFixesOnlyTheMovedAxis();
    void equalXKeepsArrivalOrder();
    void everyChangeAsksForARedraw();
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

void ChartModelTest::extremesLieThreePixelsInside_data() {
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<int>("length");
    QTest::newRow("sample") << 1.0 << 50.0 << 600;
    QTest::newRow("negative") << -3e-5 << -1e-5 << 361;
    QTest::newRow("whole double range") << -DBL_MAX << DBL_MAX << 600;
    QTest::newRow("shorter than the insets") << 1.0 << 2.0 << 4;
}

void ChartModelTest::extremesLieThreePixelsInside() {
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(int, length);
    ChartAxis axis;
    axis.Fit(Spanning(low, high), length);
    const long double lowOffset = axis.ToOffset(low);
    const long double highOffset = axis.ToOffset(high);
    QVERIFY(std::isfinite(lowOffset) && std::isfinite(highOffset));
    if (length > 2 * ChartAxis::Inset) {
        QCOMPARE(static_cast<double>(lowOffset), 3.0);
        QCOMPARE(static_cast<double>(highOffset), length - 3.0);
        QCOMPARE(static_cast<double>(axis.ToOffset(axis.Maximum())), double(length));
    } else {
        QVERIFY(lowOffset < highOffset);
    }
}

void ChartModelTest::zeroWidthRangeCentresThePoint() {
    for (const double value : {0.0, 5.0, -1e300, DBL_MAX}) {
        ChartAxis axis;
        axis.Fit(Spanning(value, value), 100);
        QVERIFY(axis.Minimum() < axis.Maximum());
        QCOMPARE(static_cast<double>(axis.ToOffset(value)), 50.0);
    }
}

void ChartModelTest::noDataStillGivesARange() {
    ChartAxis axis;
    axis.Fit(Extent{}, 300);
    QVERIFY(axis.Minimum() < 0 && axis.Maximum() > 0);
    QVERIFY(!axis.Ticks(20).empty());
}

void ChartModelTest::ticksAreSpacedOneTwoFiveMultiples() {
    ChartAxis axis;
    axis.Fit(Spanning(1, 50), 600);
    const std::vector<long double> ticks = axis.Ticks(40);
    // 40 px cover about 3.3 units: the step becomes 5.
    QCOMPARE(ticks.size(), std::size_t{10});
    for (std::size_t i = 0; i < ticks.size(); ++i) QCOMPARE(double(ticks[i]), 5.0 * (i + 1));
    QVERIFY(axis.ToOffset(ticks[1]) - axis.ToOffset(ticks[0]) >= 40);

    // Labels show three decimals, so finer steps would only repeat them.
    ChartAxis tiny;
    tiny.Fit(Spanning(1, 1.0001), 600);
    const std::vector<long double> tinyTicks = tiny.Ticks(40);
    QCOMPARE(tinyTicks.size(), std::size_t{1});
    QCOMPARE(double(tinyTicks.front()), 1.0);
}

void ChartModelTest::ticksStayFewAtTheDoubleExtremes() {
    ChartAxis axis;
    axis.Fit(Spanning(-DBL_MAX, DBL_MAX), 600);
    QVERIFY(axis.Ticks(20).size() <= 31);

    ChartAxis narrow;
    narrow.Fit(Spanning(1e25, std::nextafter(1e25, 2e25)), 600);
    const std::vector<long double> ticks = narrow.Ticks(20);
    QVERIFY(ticks.size() <= 31);
}

void ChartModelTest::scrollFixesOnlyTheMovedAxis() {
    ChartAxis x;
    ChartAxis y;
    x.Fit(Spanning(1, 50), 600);
    y.Fit(Spanning(3, 101), 400);
    const long double xMinimum = x.Minimum();
    const long double perPixel = (x.Maximum() - x.Minimum()) / 600;

    x.Scroll(10);
    QVERIFY(!x.IsAutomatic());
    QVERIFY(y.IsAutomatic());
    // Dragging towards larger values brings smaller ones into view.
    QCOMPARE(double(x.Minimum()), double(xMinimum - 10 * perPixel));
    QCOMPARE(double(x.ToOffset(1)), 13.0);

    x.Fit(Spanning(-1000, 1000), 600);
    y.Fit(Spanning(-1000, 1000), 400);
    QCOMPARE(double(x.Minimum()), double(xMinimum - 10 * perPixel));
    QCOMPARE(double(y.ToOffset(-1000)), 3.0);
    QCOMPARE(double(y.ToOffset(1000)), 397.0);

    // A new length rescales the kept range instead of refitting it.
    x.Fit(Spanning(-1000, 1000), 300);
    QCOMPARE(double(x.ToOffset(1)), 6.5);
}

void ChartModelTest::equalXKeepsArrivalOrder() {
    ChartSeries series;
    const double xs[] = {5, 3, 3, 1, 7, 7};
    for (int row = 1; const double x : xs) series.AddPoint(x, row++, "", clRed);
    const std::vector<ChartPoint>& points = series.Points();
    QCOMPARE(points.size(), std::size_t{6});
    const double expectedX[] = {1, 3, 3, 5, 7, 7};
    const double expectedRow[] = {4, 2, 3, 1, 5, 6};
    for (std::size_t i = 0; i < points.size(); ++i) {
        QCOMPARE(points[i].x, expectedX[i]);
        QCOMPARE(points[i].y, expectedRow[i]);
    }

    series.AddPoint(0, 0, "", clGreen);
    QCOMPARE(points.front().colour, clGreen);
    QCOMPARE(points[1].colour, clRed);
    series.Clear();
    QVERIFY(series.Points().empty());
}

void ChartModelTest::everyChangeAsksForARedraw() {
    ChartSeries series;
    int requests = 0;
    series.SetChangeHandler([&] { ++requests; });
    series.Clear();
    series.AddPoint(1, 2, "", clRed);
    series.AddPoint(0, 2, "", clRed);
    QCOMPARE(requests, 3);
}

QTEST_APPLESS_MAIN(ChartModelTest)
#include "chart_model_test.moc"
