// SPDX-License-Identifier: GPL-3.0-or-later

// What the main window offers after Calculate beyond its six values: the status bar's line with
// the keys of the windows that explain and check them, and «Копировать результаты» (Ctrl+Shift+C),
// which copies the values as a spreadsheet and a document take them.
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <string>

#include "app/solution_view/solution_window.h"
#include "window_test_support.h"

namespace {

const QString KeysLine = "F3 — ход решения, F4 — проверить решение, Ctrl+P — отчёт";
const QString MainStatusText =
    "Чтобы внести значения из Excel, скопируйте их в файл и импортируйте выборку (Файл -> "
    "Импорт)";

// x = 1..50, y = 2x + 1: x̄ = 25,5, ȳ = 52, R = 425, r = 1, a1 = 2, a0 = 1.
SampleTable LinearSample() {
    SampleTable table;
    for (int row = 1; row <= SampleSize; ++row) {
        table.SetCell(SampleTable::ColumnX, row, std::to_string(row));
        table.SetCell(SampleTable::ColumnY, row, std::to_string(2 * row + 1));
    }
    return table;
}

// The linear sample's results, in the window's rows from the top, as they are copied.
const QString LinearResultsText =
    "x̄\t25,5\r\nȳ\t52\r\nR(x,y)\t425\r\nr(x,y)\t1\r\na1\t2\r\na0\t1\r\n";
const QString LinearResultsRows =
    "<tr><td>x̄</td><td>25,5</td></tr>\n<tr><td>ȳ</td><td>52</td></tr>\n"
    "<tr><td>R(x,y)</td><td>425</td></tr>\n<tr><td>r(x,y)</td><td>1</td></tr>\n"
    "<tr><td>a1</td><td>2</td></tr>\n<tr><td>a0</td><td>1</td></tr>\n";

}  // namespace

class ResultCommandsTest : public WindowTest {
    Q_OBJECT

private slots:
    void init();

    void calculateNamesTheKeysUntilTheNextKeyOrClick();
    void theKeysGiveWayToTheWindowsTextAfterTenSeconds();
    void aFailedCalculateNamesNoKeys();
    void ctrlShiftCCopiesTheResultsAsTextAndHtml();
    void theResultBlockMenuCopiesTheResults();

private:
    void Calculate() const { fixture->KeyInMainWindow(Qt::Key_U, Qt::AltModifier); }
    QStatusBar& StatusBar() const { return *fixture->Form1().statusBar(); }
    // The status bar's own text, which a passing message covers.
    QLabel& StatusPanel() const { return *StatusBar().findChild<QLabel*>(); }
    void VerifyKeysShown() const {
        QCOMPARE(StatusBar().currentMessage(), KeysLine);
        QVERIFY(!StatusPanel().isVisible());
    }
    void VerifyMainTextShown() const {
        QVERIFY(StatusBar().currentMessage().isEmpty());
        QVERIFY(StatusPanel().isVisible());
        QCOMPARE(StatusPanel().text(), MainStatusText);
    }
    static void VerifyClipboardHoldsTheLinearResults() {
        const QMimeData& copied = *QApplication::clipboard()->mimeData();
        QCOMPARE(copied.text(), LinearResultsText);
        QVERIFY(copied.hasHtml());
        const QString html = copied.html();
        QVERIFY(html.contains("charset=utf-8"));
        QVERIFY(html.contains("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n" +
                              LinearResultsRows + "</table>"));
    }
};

void ResultCommandsTest::init() {
    WindowTest::init();
    fixture->Enter(LinearSample());
}

void ResultCommandsTest::calculateNamesTheKeysUntilTheNextKeyOrClick() {
    VerifyMainTextShown();
    Calculate();
    VerifyKeysShown();
    // The value labels' tooltips end with the same line.
    for (const ResultRow& result : ResultTable) {
        QTRY_VERIFY2(fixture->Form1()
                         .ResultLabelOf(result.label)
                         .toolTip()
                         .endsWith("<br>" + KeysLine.toHtmlEscaped() + "</p>"),
                     result.name);
    }
    fixture->KeyInMainWindow(Qt::Key_Down);
    VerifyMainTextShown();
    // A click on Calculate names them again, and a click into the grid ends them.
    QTest::mouseClick(&fixture->Button("ElPopupButton1"), Qt::LeftButton);
    VerifyKeysShown();
    QTest::mouseClick(fixture->Grid().viewport(), Qt::LeftButton, Qt::NoModifier,
                      fixture->Grid().visualRect(fixture->Grid().model()->index(3, 1)).center());
    VerifyMainTextShown();
    // A shortcut is an action too, though the key press goes to it alone.
    Calculate();
    VerifyKeysShown();
    fixture->KeyInMainWindow(Qt::Key_F3);
    QVERIFY(fixture->Form1().Solution() && fixture->Form1().Solution()->isVisible());
    VerifyMainTextShown();
}

void ResultCommandsTest::theKeysGiveWayToTheWindowsTextAfterTenSeconds() {
    Calculate();
    QTest::qWait(9000);
    VerifyKeysShown();
    QTRY_VERIFY_WITH_TIMEOUT(StatusBar().currentMessage().isEmpty(), 2000);
    VerifyMainTextShown();
}

void ResultCommandsTest::aFailedCalculateNamesNoKeys() {
    fixture->Grid().SetCell(SampleTable::ColumnY, 7, "x");
    Calculate();
    QCOMPARE(fixture->boxes.errorMessages.size(), 1u);
    VerifyMainTextShown();
}

// In the main window, with a cell's editor open too, and in the diagram window.
void ResultCommandsTest::ctrlShiftCCopiesTheResultsAsTextAndHtml() {
    QApplication::clipboard()->setText("before");
    // Nothing is copied before a Calculate.
    fixture->KeyInMainWindow(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QApplication::clipboard()->text(), "before");
    Calculate();
    fixture->KeyInMainWindow(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    VerifyClipboardHoldsTheLinearResults();

    QApplication::clipboard()->setText("before");
    fixture->KeyInMainWindow(Qt::Key_F2);
    QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    WindowFixture::Key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    VerifyClipboardHoldsTheLinearResults();
    WindowFixture::Key(Qt::Key_Escape);

    QApplication::clipboard()->setText("before");
    fixture->KeyInMainWindow(Qt::Key_M, Qt::AltModifier);
    TForm3& form3 = fixture->windows->Form3;
    QVERIFY(QTest::qWaitForWindowActive(&form3));
    QTest::keyClick(&form3, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    VerifyClipboardHoldsTheLinearResults();
}

// The values as the labels show them, also those that a failed Calculate did not reach.
void ResultCommandsTest::theResultBlockMenuCopiesTheResults() {
    QMenu* menu = fixture->OpenResultBlockMenu();
    QVERIFY(menu);
    QAction* copy = menu->actions().back();
    QCOMPARE(copy->text(), "Копировать результаты");
    QVERIFY(!copy->isEnabled());
    menu->close();
    Calculate();
    menu = fixture->OpenResultBlockMenu();
    QVERIFY(menu);
    copy = menu->actions().back();
    QVERIFY(copy->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(copy).center());
    QTRY_VERIFY(!menu->isVisible());
    VerifyClipboardHoldsTheLinearResults();

    // A constant x: x̄ and ȳ come out, then r cannot; the other labels keep what they showed.
    for (int row = 1; row <= SampleSize; ++row)
        fixture->Grid().SetCell(SampleTable::ColumnX, row, "3");
    Calculate();
    QCOMPARE(fixture->boxes.errorMessages.size(), 1u);
    QCOMPARE(fixture->ValueTexts(), QStringList({"3", "52", "425", "1", "2", "1"}));
    menu = fixture->OpenResultBlockMenu();
    QVERIFY(menu);
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                      menu->actionGeometry(menu->actions().back()).center());
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(QApplication::clipboard()->text(),
             QString("x̄\t3\r\nȳ\t52\r\nR(x,y)\t425\r\nr(x,y)\t1\r\na1\t2\r\na0\t1\r\n"));
}

SAMPLE2D_WINDOW_TEST_MAIN(ResultCommandsTest)
#include "result_commands_test.moc"
