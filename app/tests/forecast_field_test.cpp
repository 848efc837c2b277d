// SPDX-License-Identifier: GPL-3.0-or-later

// «Ход решения»'s «Прогноз» field: the point it applies is the one the window, the check and the
// next Calculate work the forecast out at, while the main window's texts stay Calculate's own.
#include <QComboBox>
#include <QLineEdit>
#include <QTextBrowser>
#include <QTextDocument>
#include <string>
#include <utility>
#include <vector>

#include "app/solution_view/check_window.h"
#include "app/solution_view/solution_window.h"
#include "solution/shown_digits.h"
#include "solution/solution_document.h"
#include "solution/worked_solution.h"
#include "solution_window_samples.h"
#include "window_test_support.h"

namespace {

// x = 1..50, y = 2x + 1 + (x mod 3), one TAB-separated pair a line.
std::pair<SampleTable, QByteArray> PairsFile() {
    SampleTable table;
    QByteArray bytes;
    for (int x = 1; x <= SampleSize; ++x) {
        const std::string y = std::to_string(2 * x + 1 + x % 3);
        table.SetCell(SampleTable::ColumnX, x, std::to_string(x));
        table.SetCell(SampleTable::ColumnY, x, y);
        bytes += QByteArray::fromStdString(std::to_string(x) + '\t' + y + '\n');
    }
    return {table, bytes};
}

ForecastPoint AtFactor(const mpq_class& factor) {
    return {factor, std::nullopt};
}

ForecastPoint AtX(const mpq_class& x) {
    return {ForecastPoint{}.factor, x};
}

// The document's line that begins with `start`.
QString LineStarting(const QString& text, const QString& start) {
    for (const QString& line : text.split(QChar::LineFeed)) {
        if (line.startsWith(start)) return line;
    }
    return {};
}

}  // namespace

class ForecastFieldTest : public WindowTest {
    Q_OBJECT

private slots:
    void aFactorAppliedWithEnterMovesTheForecastAndTheCheck();
    void aGivenPointIsShownAsGiven();
    void aWrongTextIsMarkedAndThePointStays_data();
    void aWrongTextIsMarkedAndThePointStays();
    void leavingTheFieldAppliesIt();
    void thePointOutlivesTheWindowAndGoesWithTheNextCalculate();
    void aFileOpenedWithCtrlOFollowsThePoint();

private:
    void Calculate() const { fixture->KeyInMainWindow(Qt::Key_U, Qt::AltModifier); }
    SolutionWindow& OpenWithF3() const {
        return fixture->OpenFromMainWindow(Qt::Key_F3, &TForm1::Solution);
    }
    static QComboBox& Kind(SolutionWindow& window) {
        return *window.findChild<QComboBox*>("ForecastKind");
    }
    static QLineEdit& Field(SolutionWindow& window) {
        return *window.findChild<QLineEdit*>("ForecastText");
    }
    // The text once the solution is worked out, as a user waits for it.
    static QString Shown(SolutionWindow& window) {
        (void)QTest::qWaitFor(
            [&] {
                return window.findChild<QLabel*>("CalculatingLine")->isHidden() &&
                       View(window).toPlainText() != "Считается…";
            },
            10000);
        return View(window).toPlainText();
    }
    static QTextBrowser& View(SolutionWindow& window) {
        return *window.findChild<QTextBrowser*>("SolutionView");
    }
    // Clicks into the field, replaces its text with `text` as typed, and presses Enter.
    static void TypeIntoField(SolutionWindow& window, const QString& text) {
        QLineEdit& field = Field(window);
        QTest::mouseClick(&field, Qt::LeftButton);
        QTRY_VERIFY(field.hasFocus());
        QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&field, Qt::Key_Backspace);
        QTest::keyClicks(&field, text);
        QTest::keyClick(&field, Qt::Key_Return);
    }
    // Shift+Tab from the field to the kind, and the arrow key down to «xₚ =»: the field is then
    // the focus again.
    static void ChooseGivenPoint(SolutionWindow& window) {
        QLineEdit& field = Field(window);
        QTest::mouseClick(&field, Qt::LeftButton);
        QTRY_VERIFY(field.hasFocus());
        QTest::keyClick(&field, Qt::Key_Backtab);
        QTRY_VERIFY(Kind(window).hasFocus());
        QTest::keyClick(&Kind(window), Qt::Key_Down);
        QCOMPARE(Kind(window).currentText(), "xₚ =");
        QTRY_VERIFY(field.hasFocus());
    }
    static bool MarkedWrong(SolutionWindow& window) {
        return !Field(window).styleSheet().isEmpty();
    }
};

// k = 1,1 with x̄ = 25,5: xₚ = 28,05, and the check judges against it.
void ForecastFieldTest::aFactorAppliedWithEnterMovesTheForecastAndTheCheck() {
    fixture->Enter(NoisySample());
    Calculate();
    SolutionWindow& window = OpenWithF3();
    QCOMPARE(Kind(window).currentText(), "xₚ = k·x̄, k =");
    QCOMPARE(Field(window).text(), "1,07");
    QCOMPARE(Shown(window), AsShown(NoisySample()));
    TypeIntoField(window, "1,1");
    QTRY_COMPARE(Shown(window),
                 AsShown(NoisySample(), DefaultShownDigits, AtFactor(mpq_class(11, 10))));
    const QString xpLine = LineStarting(Shown(window), "xp = ");
    QVERIFY2(xpLine.endsWith("= 28,05 — прогнозное значение x"), qPrintable(xpLine));
    QVERIFY(!MarkedWrong(window));
    QTest::keyClick(&window, Qt::Key_F4);
    CheckWindow* check = fixture->Form1().Check();
    QVERIFY(check);
    QVERIFY(QTest::qWaitForWindowActive(check));
    auto* xp = check->findChild<QLineEdit*>("Field_xp");
    QTRY_VERIFY(xp->isVisible());
    QTest::mouseClick(xp, Qt::LeftButton);
    QTRY_VERIFY(xp->hasFocus());
    QTest::keyClicks(xp, "28,05");
    QTRY_COMPARE(check->findChild<QLabel*>("Verdict_xp")->text(), "верно");
    QVERIFY(fixture->boxes.errorMessages.empty());
}

void ForecastFieldTest::aGivenPointIsShownAsGiven() {
    fixture->Enter(NoisySample());
    Calculate();
    SolutionWindow& window = OpenWithF3();
    (void)Shown(window);
    ChooseGivenPoint(window);
    // Never given yet: nothing to apply until the number is typed.
    QCOMPARE(Field(window).text(), "");
    QCOMPARE(Shown(window), AsShown(NoisySample()));
    QTest::keyClicks(&Field(window), "200");
    QTest::keyClick(&Field(window), Qt::Key_Return);
    QTRY_COMPARE(Shown(window), AsShown(NoisySample(), DefaultShownDigits, AtX(200)));
    const QString xpLine = LineStarting(Shown(window), "xp = ");
    QVERIFY2(xpLine.endsWith("= 200 — прогнозное значение x"), qPrintable(xpLine));
    // Back to the factor: the factor applied last comes back, and with it its forecast.
    QTest::keyClick(&Field(window), Qt::Key_Backtab);
    QTRY_VERIFY(Kind(window).hasFocus());
    QTest::keyClick(&Kind(window), Qt::Key_Up);
    QCOMPARE(Field(window).text(), "1,07");
    QTRY_COMPARE(Shown(window), AsShown(NoisySample()));
}

void ForecastFieldTest::aWrongTextIsMarkedAndThePointStays_data() {
    QTest::addColumn<bool>("given");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    const QString factorReason = "Нужно число больше нуля, например 1,07";
    QTest::newRow("zero factor") << false << "0" << factorReason;
    QTest::newRow("negative factor") << false << "-1,1" << factorReason;
    QTest::newRow("factor of letters") << false << "k" << factorReason;
    QTest::newRow("empty factor") << false << "" << factorReason;
    QTest::newRow("two decimal marks") << false << "1,1,1" << factorReason;
    QTest::newRow("point of letters") << true << "x"
                                      << "Нужно число, например 27,5";
    QTest::newRow("empty point") << true << ""
                                 << "Нужно число, например 27,5";
}

// The last good point, k = 1,1, stays in effect; a good text afterwards takes the mark away.
void ForecastFieldTest::aWrongTextIsMarkedAndThePointStays() {
    QFETCH(bool, given);
    QFETCH(QString, text);
    QFETCH(QString, reason);
    fixture->Enter(NoisySample());
    Calculate();
    SolutionWindow& window = OpenWithF3();
    TypeIntoField(window, "1,1");
    const QString atGoodPoint =
        AsShown(NoisySample(), DefaultShownDigits, AtFactor(mpq_class(11, 10)));
    QTRY_COMPARE(Shown(window), atGoodPoint);
    if (given) ChooseGivenPoint(window);
    TypeIntoField(window, text);
    QVERIFY(MarkedWrong(window));
    QVERIFY2(Field(window).toolTip().startsWith(reason), qPrintable(Field(window).toolTip()));
    QCOMPARE(Field(window).accessibleDescription(), reason);
    QTest::qWait(100);
    QCOMPARE(Shown(window), atGoodPoint);
    TypeIntoField(window, "2");
    QVERIFY(!MarkedWrong(window));
    QTRY_COMPARE(Shown(window),
                 AsShown(NoisySample(), DefaultShownDigits, given ? AtX(2) : AtFactor(2)));
    QVERIFY(fixture->boxes.errorMessages.empty());
}

// Tab out of the field applies what it holds as Enter does.
void ForecastFieldTest::leavingTheFieldAppliesIt() {
    fixture->Enter(NoisySample());
    Calculate();
    SolutionWindow& window = OpenWithF3();
    QLineEdit& field = Field(window);
    QTest::mouseClick(&field, Qt::LeftButton);
    QTRY_VERIFY(field.hasFocus());
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&field, "0,5");
    // Not while typing.
    QTest::qWait(100);
    QCOMPARE(Shown(window), AsShown(NoisySample()));
    QTest::keyClick(&field, Qt::Key_Tab);
    QTRY_VERIFY(!field.hasFocus());
    QTRY_COMPARE(Shown(window),
                 AsShown(NoisySample(), DefaultShownDigits, AtFactor(mpq_class(1, 2))));
}

// Closed and opened again the window shows the point applied; the next Calculate of another
// sample is worked out at it, and the main window's six texts are Calculate's alone.
void ForecastFieldTest::thePointOutlivesTheWindowAndGoesWithTheNextCalculate() {
    fixture->Enter(FallingSample());
    Calculate();
    const QStringList fallingResults = fixture->ValueTexts();
    fixture->Enter(NoisySample());
    Calculate();
    const QStringList noisyResults = fixture->ValueTexts();
    SolutionWindow* window = &OpenWithF3();
    TypeIntoField(*window, "1,1");
    const ForecastPoint point = AtFactor(mpq_class(11, 10));
    QTRY_COMPARE(Shown(*window), AsShown(NoisySample(), DefaultShownDigits, point));
    QCOMPARE(fixture->ValueTexts(), noisyResults);
    window->close();
    QTRY_VERIFY(!window->isVisible());
    window = &OpenWithF3();
    QCOMPARE(Field(*window).text(), "1,1");
    QCOMPARE(Shown(*window), AsShown(NoisySample(), DefaultShownDigits, point));
    fixture->Enter(FallingSample());
    Calculate();
    QCOMPARE(fixture->ValueTexts(), fallingResults);
    QTRY_COMPARE(Shown(*window), AsShown(FallingSample(), DefaultShownDigits, point));
    QVERIFY(fixture->boxes.errorMessages.empty());
}

// The file shown is worked out anew at each point; the next Calculate takes the window back to
// the grid at the same point.
void ForecastFieldTest::aFileOpenedWithCtrlOFollowsThePoint() {
    fixture->Enter(NoisySample());
    Calculate();
    SolutionWindow& window = OpenWithF3();
    const auto [fileTable, bytes] = PairsFile();
    const QString path = fixture->folder.filePath("пары.txt");
    WriteFile(path, bytes);
    fixture->dialogs.answer = path;
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    QTRY_VERIFY(window.windowTitle().endsWith("пары.txt"));
    QCOMPARE(Shown(window), AsShown(fileTable));
    ChooseGivenPoint(window);
    QTest::keyClicks(&Field(window), "200");
    QTest::keyClick(&Field(window), Qt::Key_Return);
    QTRY_COMPARE(Shown(window), AsShown(fileTable, DefaultShownDigits, AtX(200)));
    QCOMPARE(window.windowTitle(), "Ход решения — пары.txt");
    Calculate();
    QTRY_COMPARE(window.windowTitle(), "Ход решения");
    QTRY_COMPARE(Shown(window), AsShown(NoisySample(), DefaultShownDigits, AtX(200)));
    QVERIFY(fixture->boxes.errorMessages.empty());
}

SAMPLE2D_WINDOW_TEST_MAIN(ForecastFieldTest)
#include "forecast_field_test.moc"
