// SPDX-License-Identifier: GPL-3.0-or-later

// The windows stay responsive on the slowest sample the grid accepts: every cell as long as a
// cell may be, with exponents far apart, whose exact arithmetic takes seconds. Each command is
// watched for the longest time the GUI thread ran no events.
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QSpinBox>
#include <QTextBrowser>
#include <QTimer>
#include <algorithm>
#include <string>

#include "app/solution_view/check_window.h"
#include "app/solution_view/solution_window.h"
#include "sample_file/sample_file.h"
#include "window_test_support.h"

namespace {

// The GUI thread is meant never to stall for more than 100 ms (make bench measures it); a test
// machine that runs other tests beside this one allows five times that, which still tells the
// seconds that exact arithmetic on the GUI thread takes.
constexpr qint64 AllowedStallMs = 500;
// Until the worked solution of the slowest sample is there, whatever the machine.
constexpr int WorkedOutWithinMs = 120000;

// The longest gap between two ticks of a short timer while it lives: a command that holds the
// GUI thread holds the ticks back.
class StallWatch {
public:
    StallWatch() {
        clock_.start();
        QObject::connect(&tick_, &QTimer::timeout,
                         [this] { longest_ = std::max(longest_, clock_.restart()); });
        tick_.start(1);
    }
    qint64 LongestMs() {
        longest_ = std::max(longest_, clock_.elapsed());
        return longest_;
    }

private:
    QTimer tick_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
};

// Digits of a cell that differ from cell to cell, so that no sum cancels into a short number.
std::string LongCell(int seed, int exponent) {
    std::string digits = std::to_string(1 + seed % 9) + ",";
    unsigned state = 2654435761u * static_cast<unsigned>(seed + 1);
    while (digits.size() < MaxCellTextBytes - 6) {
        state = state * 1103515245u + 12345u;
        digits += static_cast<char>('0' + (state >> 16) % 10);
    }
    return digits + "E" + std::to_string(exponent);
}

// The most pairs a table may hold, each x and y different.
QByteArray LargestPairTable() {
    QByteArray bytes;
    for (int x = 1; x <= 100000; ++x) {
        bytes += QByteArray::number(x) + '\t' + QByteArray::number(3 * x + x % 7) + '\n';
    }
    return bytes;
}

SampleTable SlowestSample() {
    SampleTable table;
    // As far apart as the main window's Calculate still takes them, so that every command has
    // its solution to work on.
    constexpr int Exponents[] = {-2400, 0, 2400};
    for (int row = 1; row <= SampleSize; ++row) {
        table.SetCell(SampleTable::ColumnX, row, LongCell(2 * row, Exponents[row % 3]));
        table.SetCell(SampleTable::ColumnY, row, LongCell(2 * row + 1, Exponents[row / 3 % 3]));
    }
    return table;
}

}  // namespace

class ResponsivenessTest : public WindowTest {
    Q_OBJECT

private slots:
    void commandsOnTheSlowestSampleKeepTheWindowsResponsive();
    void openingTheLargestTableOfPairsKeepsTheWindowResponsive();

private:
    void WaitUntilWorkedOut(SolutionWindow& window) {
        QVERIFY(QTest::qWaitFor(
            [&] {
                return window.findChild<QLabel*>("CalculatingLine")->isHidden() &&
                       window.findChild<QTextBrowser*>("SolutionView")->toPlainText() !=
                           "Считается…";
            },
            WorkedOutWithinMs));
    }
};

void ResponsivenessTest::commandsOnTheSlowestSampleKeepTheWindowsResponsive() {
    fixture->Enter(SlowestSample());
    StallWatch calculate;
    fixture->KeyInMainWindow(Qt::Key_U, Qt::AltModifier);
    QTest::qWait(50);
    QVERIFY(fixture->boxes.errorMessages.empty());
    QCOMPARE_LT(calculate.LongestMs(), AllowedStallMs);

    StallWatch solution;
    SolutionWindow& window = fixture->OpenFromMainWindow(Qt::Key_F3, &TForm1::Solution);
    WaitUntilWorkedOut(window);
    QCOMPARE_LT(solution.LongestMs(), AllowedStallMs);
    QVERIFY(window.findChild<QTextBrowser*>("SolutionView")->toPlainText().contains("Σx"));

    StallWatch digits;
    QTest::keyClick(window.findChild<QSpinBox*>("Digits"), Qt::Key_Up);
    WaitUntilWorkedOut(window);
    QCOMPARE_LT(digits.LongestMs(), AllowedStallMs);

    StallWatch save;
    fixture->dialogs.answer = fixture->folder.filePath("solution.html");
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    QTest::qWait(50);
    QCOMPARE_LT(save.LongestMs(), AllowedStallMs);
    QVERIFY(QFileInfo(fixture->folder.filePath("solution.html")).size() > 0);

    StallWatch report;
    WhileModal([&] { QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier); },
               [](QDialog& dialog) { QVERIFY(qobject_cast<QPrintPreviewDialog*>(&dialog)); });
    QCOMPARE_LT(report.LongestMs(), AllowedStallMs);

    StallWatch check;
    CheckWindow& checkWindow = fixture->OpenFromMainWindow(Qt::Key_F4, &TForm1::Check);
    auto* meanX = checkWindow.findChild<QLineEdit*>("Field_mean_x");
    QVERIFY(QTest::qWaitFor([&] { return meanX->isVisible(); }, WorkedOutWithinMs));
    QTest::keyClicks(meanX, "1,5");
    QTest::qWait(50);
    QCOMPARE_LT(check.LongestMs(), AllowedStallMs);
}

// Ctrl+O in «Ход решения» on 100 000 pairs: the reading, the exact solution and its texts all
// happen away from the GUI thread, which never stalls for a second.
void ResponsivenessTest::openingTheLargestTableOfPairsKeepsTheWindowResponsive() {
    constexpr qint64 AllowedOpeningStallMs = 1000;
    const QString path = fixture->folder.filePath("pairs.txt");
    WriteFile(path, LargestPairTable());
    SolutionWindow& window = fixture->OpenFromMainWindow(Qt::Key_F3, &TForm1::Solution);
    WaitUntilWorkedOut(window);
    fixture->dialogs.answer = path;
    StallWatch opening;
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    QVERIFY(QTest::qWaitFor([&] { return window.windowTitle().endsWith("pairs.txt"); },
                            WorkedOutWithinMs));
    WaitUntilWorkedOut(window);
    QCOMPARE_LT(opening.LongestMs(), AllowedOpeningStallMs);
    QVERIFY(fixture->boxes.errorMessages.empty());
    const QString shown = window.findChild<QTextBrowser*>("SolutionView")->toPlainText();
    QVERIFY2(shown.contains("n = 100000"), qPrintable(shown.left(300)));
    QVERIFY2(shown.contains("= 50000,5"), qPrintable(shown.left(300)));
    QVERIFY(shown.contains("Строки 501–100000 не показаны"));
}

SAMPLE2D_WINDOW_TEST_MAIN(ResponsivenessTest)
#include "responsiveness_test.moc"
