// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QSet>
#include <QStatusBar>
#include <QTimer>
#include <string>

#include "app/cp1251.h"
#include "app/regional_settings.h"
#include "window_test_support.h"

namespace {

const QString InputErrorText = "Ввод значений произведен некорректно";

// The error message box that notes where the grid's current cell is while it is open.
class BoxNotingTheCurrentCell : public RecordingMessageBoxes {
public:
    explicit BoxNotingTheCurrentCell(const SampleGrid& grid) : grid_(grid) {}

    void ShowErrorMessage(const QString& text) override {
        RecordingMessageBoxes::ShowErrorMessage(text);
        currentWhileOpen = grid_.currentIndex();
    }

    QModelIndex currentWhileOpen;

private:
    const SampleGrid& grid_;
};

// The colours of a cell's pixels inside its frame line, as the grid shows them.
QSet<QRgb> InsideColours(const QImage& grid, const QRect& cell) {
    QSet<QRgb> colours;
    const QRect inside = cell.adjusted(1, 1, -2, -2);
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) colours.insert(grid.pixel(x, y));
    }
    return colours;
}

// The colours of the pixels along the cell's edges, where the focus frame lies.
QSet<QRgb> EdgeColours(const QImage& grid, const QRect& cell) {
    QSet<QRgb> colours;
    const QRect edges = cell.adjusted(0, 0, -1, -1);
    for (int x = edges.left(); x <= edges.right(); ++x) {
        colours << grid.pixel(x, edges.top()) << grid.pixel(x, edges.bottom());
    }
    for (int y = edges.top(); y <= edges.bottom(); ++y) {
        colours << grid.pixel(edges.left(), y) << grid.pixel(edges.right(), y);
    }
    return colours;
}

QLineEdit* OpenEditor() {
    return qobject_cast<QLineEdit*>(QApplication::focusWidget());
}

}  // namespace

class Form1Test : public WindowTest {
    Q_OBJECT

private slots:
    void startsAsDesigned();
    void typedPointBecomesCommaAndTypingReplaces();
    void pasteKeepsItsPoint();
    void everyKeystrokeReachesTheCell();
    void characterWithoutCp1251FormBecomesQuestionMark();
    void currentCellIsWhiteWithAFocusFrame();
    void headingsCannotBeEdited();
    void tabLeavesTheGrid();
    void sampleTypedIntoTheGridIsCalculated();
    void emptyCellShowsTheErrorBoxOnce();
    void failedCellBecomesCurrentOnceTheBoxIsClosed_data();
    void failedCellBecomesCurrentOnceTheBoxIsClosed();
    void failedCellBecomesCurrentFromAnOpenEditor();
    void arithmeticFailureLeavesTheCurrentCell();
    void altMDoesNothingWhileDiagramIsDisabled();
    void diagramShowsTheDiagramWindow();
    void diagramFailureShowsTheWholeMessage();
    void plainLetterOnAFocusedButtonClicksIt_data();
    void plainLetterOnAFocusedButtonClicksIt();
    void spaceClicksOnReleaseAndEnterAtOnce();
    void menuShortcutsWorkFromAnOpenEditor();
    void menuShortcutsWorkFromTheDiagramWindow();
    void everyMenuShortcutWinsOverTheEditorsOwnKeys();
    void closingTheMainWindowEndsTheEventLoop();

private:
    // x = 1..50 and y = 2x + 1, typed cell by cell; leaves the current cell at row 50.
    void TypeLinearSample() const;
    // The same sample set directly, for tests about what comes after it.
    void SetLinearSample() const;
    void Calculate() const { WindowFixture::Key(Qt::Key_U, Qt::AltModifier); }
};

void Form1Test::startsAsDesigned() {
    SampleGrid& grid = fixture->Grid();
    QCOMPARE(QApplication::focusWidget(), &grid);
    QCOMPARE(grid.currentIndex(), grid.model()->index(0, 0));
    QCOMPARE(grid.Cell(0, 0), "  \xB9");
    QCOMPARE(grid.Cell(1, 0), "         Xi");
    QCOMPARE(grid.Cell(2, 0), "         Yi");
    QCOMPARE(grid.Cell(0, 1), "  1");
    QCOMPARE(grid.Cell(0, 50), "  50");
    QCOMPARE(grid.model()->headerData(0, Qt::Vertical).toString(), "  1");
    QCOMPARE(fixture->ValueTexts(), QStringList(6, QString()));
    QVERIFY(fixture->Button("ElPopupButton1").isEnabled());
    QVERIFY(!fixture->Button("ElPopupButton2").isEnabled());
    QCOMPARE(fixture->Form1().centralWidget()->size(), QSize(560, 315 - 19));
    QCOMPARE(fixture->Form1().statusBar()->geometry(),
             QRect(0, 296 + fixture->Form1().menuBar()->height(), 560, 19));
    QVERIFY(!(fixture->Form1().windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!fixture->windows->AboutBox().isVisible());
    QVERIFY(!fixture->windows->Form3.isVisible());
}

void Form1Test::typedPointBecomesCommaAndTypingReplaces() {
    WindowFixture::Type("3.5");
    QCOMPARE(fixture->Grid().Cell(1, 1), "3,5");
    WindowFixture::Key(Qt::Key_Return);
    QVERIFY(!OpenEditor());
    WindowFixture::Type("7");
    QCOMPARE(fixture->Grid().Cell(1, 1), "7");
}

void Form1Test::pasteKeepsItsPoint() {
    QApplication::clipboard()->setText("3.5");
    WindowFixture::Key(Qt::Key_F2);
    QVERIFY(OpenEditor());
    WindowFixture::Key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(fixture->Grid().Cell(1, 1), "3.5");
}

void Form1Test::everyKeystrokeReachesTheCell() {
    WindowFixture::Type("12");
    QCOMPARE(fixture->Grid().Cell(1, 1), "12");
    WindowFixture::Key(Qt::Key_Backspace);
    QCOMPARE(fixture->Grid().Cell(1, 1), "1");
    QVERIFY(OpenEditor());
}

void Form1Test::characterWithoutCp1251FormBecomesQuestionMark() {
    for (const QString& typed : {QString::fromUtf8("ü"), QString::fromUtf8("Ж")}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
        QApplication::sendEvent(QApplication::focusWidget(), &press);
    }
    QCOMPARE(fixture->Grid().Cell(1, 1), "?\xC6");
}

// White with a dotted frame in the text colour, not the style's tinted focus; the rest of a
// selected range keeps the selection colour.
void Form1Test::currentCellIsWhiteWithAFocusFrame() {
    SampleGrid& grid = fixture->Grid();
    const QRgb white = qRgb(255, 255, 255);
    const QRgb text = grid.palette().color(QPalette::Text).rgb();
    const QRgb selection = grid.palette().color(QPalette::Highlight).rgb();
    QCOMPARE(QApplication::focusWidget(), &grid);
    const QModelIndex first = grid.model()->index(0, 0);
    QImage shown = grid.viewport()->grab().toImage();
    QCOMPARE(InsideColours(shown, grid.visualRect(first)), QSet<QRgb>{white});
    QCOMPARE(EdgeColours(shown, grid.visualRect(first)), (QSet<QRgb>{white, text}));

    WindowFixture::Key(Qt::Key_Down, Qt::ShiftModifier);
    const QModelIndex second = grid.model()->index(1, 0);
    QCOMPARE(grid.currentIndex(), second);
    shown = grid.viewport()->grab().toImage();
    QCOMPARE(InsideColours(shown, grid.visualRect(first)), QSet<QRgb>{selection});
    QCOMPARE(InsideColours(shown, grid.visualRect(second)), QSet<QRgb>{white});
    QCOMPARE(EdgeColours(shown, grid.visualRect(second)), (QSet<QRgb>{white, text}));
}

void Form1Test::headingsCannotBeEdited() {
    SampleGrid& grid = fixture->Grid();
    QHeaderView* rowHeadings = grid.verticalHeader();
    const QPoint firstRowHeading(5, rowHeadings->sectionViewportPosition(0) + 5);
    QTest::mouseDClick(rowHeadings->viewport(), Qt::LeftButton, Qt::NoModifier, firstRowHeading);
    QHeaderView* columnHeadings = grid.horizontalHeader();
    QTest::mouseDClick(columnHeadings->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QVERIFY(!OpenEditor());
    QCOMPARE(grid.Cell(0, 1), "  1");
    QCOMPARE(grid.Cell(1, 0), "         Xi");
}

void Form1Test::tabLeavesTheGrid() {
    WindowFixture::Type("4");
    WindowFixture::Key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), &fixture->Button("ElPopupButton1"));
    QCOMPARE(fixture->Grid().Cell(1, 1), "4");
}

void Form1Test::TypeLinearSample() const {
    for (int row = 1; row <= SampleSize; ++row) {
        WindowFixture::Type(QString::number(row));
        WindowFixture::Key(Qt::Key_Return);
        WindowFixture::Key(Qt::Key_Right);
        WindowFixture::Type(QString::number(2 * row + 1));
        WindowFixture::Key(Qt::Key_Return);
        WindowFixture::Key(Qt::Key_Left);
        WindowFixture::Key(Qt::Key_Down);
    }
}

void Form1Test::SetLinearSample() const {
    for (int row = 1; row <= SampleSize; ++row) {
        fixture->Grid().SetCell(1, row, std::to_string(row));
        fixture->Grid().SetCell(2, row, std::to_string(2 * row + 1));
    }
}

void Form1Test::sampleTypedIntoTheGridIsCalculated() {
    TypeLinearSample();
    QCOMPARE(fixture->Grid().Cell(2, 50), "101");
    Calculate();
    QCOMPARE(fixture->ValueTexts(), QStringList({"25,5", "52", "425", "1", "2", "1"}));
    QVERIFY(fixture->Button("ElPopupButton2").isEnabled());
    QVERIFY(fixture->boxes.errorMessages.empty());
}

void Form1Test::emptyCellShowsTheErrorBoxOnce() {
    TypeLinearSample();
    Calculate();
    const QStringList before = fixture->ValueTexts();
    WindowFixture::Key(Qt::Key_Backspace);
    WindowFixture::Key(Qt::Key_Return);
    QVERIFY(fixture->Grid().Cell(1, 50).empty());
    Calculate();
    QCOMPARE(fixture->boxes.errorMessages, std::vector<QString>{InputErrorText});
    QCOMPARE(fixture->ValueTexts(), before);
    QVERIFY(!fixture->Button("ElPopupButton2").isEnabled());
}

void Form1Test::failedCellBecomesCurrentOnceTheBoxIsClosed_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("byMouse");
    QTest::newRow("a y far below, clicked") << 2 << 37 << true;
    QTest::newRow("the last x, by Alt+U") << 1 << 50 << false;
    QTest::newRow("the first x, already current") << 1 << 1 << true;
}

void Form1Test::failedCellBecomesCurrentOnceTheBoxIsClosed() {
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(bool, byMouse);
    SampleGrid& grid = fixture->Grid();
    BoxNotingTheCurrentCell box(grid);
    ReplaceMessageBoxes(&box);
    const auto restore = qScopeGuard([this] { ReplaceMessageBoxes(&fixture->boxes); });
    SetLinearSample();
    grid.SetCell(column, row, "7,5,");
    if (byMouse) {
        QTest::mouseClick(&fixture->Button("ElPopupButton1"), Qt::LeftButton);
    } else {
        Calculate();
    }
    QCOMPARE(box.errorMessages, std::vector<QString>{InputErrorText});
    QCOMPARE(box.currentWhileOpen, grid.model()->index(0, 0));
    const QModelIndex failed = grid.model()->index(row - 1, column - 1);
    QCOMPARE(grid.currentIndex(), failed);
    QCOMPARE(grid.selectionModel()->selectedIndexes(), QModelIndexList{failed});
    QVERIFY(grid.viewport()->rect().contains(grid.visualRect(failed)));
    QVERIFY(!fixture->Button("ElPopupButton2").isEnabled());
}

// The editor closes with what was typed, and the grid keeps the focus.
void Form1Test::failedCellBecomesCurrentFromAnOpenEditor() {
    SampleGrid& grid = fixture->Grid();
    SetLinearSample();
    grid.SetCell(2, 20, "x");
    WindowFixture::Type("4.5");
    QVERIFY(OpenEditor());
    Calculate();
    QCOMPARE(fixture->boxes.errorMessages, std::vector<QString>{InputErrorText});
    QVERIFY(!OpenEditor());
    QCOMPARE(grid.Cell(1, 1), "4,5");
    QCOMPARE(grid.currentIndex(), grid.model()->index(19, 1));
    QCOMPARE(QApplication::focusWidget(), &grid);
}

// 0/0 of the correlation: every cell converted, so none is to blame.
void Form1Test::arithmeticFailureLeavesTheCurrentCell() {
    SampleGrid& grid = fixture->Grid();
    SetLinearSample();
    for (int row = 1; row <= SampleSize; ++row) grid.SetCell(1, row, "3");
    WindowFixture::Key(Qt::Key_Down);
    WindowFixture::Key(Qt::Key_Right);
    const QModelIndex current = grid.currentIndex();
    QCOMPARE(current, grid.model()->index(1, 1));
    Calculate();
    QCOMPARE(fixture->boxes.errorMessages, std::vector<QString>{InputErrorText});
    QCOMPARE(grid.currentIndex(), current);
}

void Form1Test::altMDoesNothingWhileDiagramIsDisabled() {
    WindowFixture::Key(Qt::Key_M, Qt::AltModifier);
    QVERIFY(!fixture->windows->Form3.isVisible());
    QVERIFY(fixture->boxes.defaultErrors.empty());
    QCOMPARE(QApplication::focusWidget(), &fixture->Grid());
}

void Form1Test::diagramShowsTheDiagramWindow() {
    TypeLinearSample();
    Calculate();
    WindowFixture::Key(Qt::Key_M, Qt::AltModifier);
    QVERIFY(fixture->windows->Form3.isVisible());
    QVERIFY(fixture->boxes.defaultErrors.empty());
}

// An imported cell may hold a NUL byte; the default error box still repeats the whole text.
void Form1Test::diagramFailureShowsTheWholeMessage() {
    TypeLinearSample();
    Calculate();
    fixture->Grid().SetCell(1, 3,
                            std::string("1\0"
                                        "5",
                                        3));
    WindowFixture::Key(Qt::Key_M, Qt::AltModifier);
    QCOMPARE(fixture->boxes.defaultErrors.size(), size_t{1});
    const QString expected =
        QString("'1") + QChar(0) + QString("5' is not a valid floating point value.");
    QCOMPARE(fixture->boxes.defaultErrors.front().second, expected);
    QVERIFY(!fixture->windows->Form3.isVisible());
}

void Form1Test::plainLetterOnAFocusedButtonClicksIt_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifier>("modifier");
    QTest::newRow("u") << Qt::Key_U << Qt::NoModifier;
    QTest::newRow("U") << Qt::Key_U << Qt::ShiftModifier;
}

void Form1Test::plainLetterOnAFocusedButtonClicksIt() {
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifier, modifier);
    fixture->Button("ElPopupButton1").setFocus();
    WindowFixture::Key(key, modifier);
    // The empty grid makes Calculate fail, which shows that the button was clicked.
    QCOMPARE(fixture->boxes.errorMessages, std::vector<QString>{InputErrorText});
    WindowFixture::Key(Qt::Key_X);
    QCOMPARE(fixture->boxes.errorMessages.size(), 1u);
}

void Form1Test::spaceClicksOnReleaseAndEnterAtOnce() {
    QPushButton& calculate = fixture->Button("ElPopupButton1");
    calculate.setFocus();
    QTest::keyPress(&calculate, Qt::Key_Space);
    QVERIFY(fixture->boxes.errorMessages.empty());
    QTest::keyRelease(&calculate, Qt::Key_Space);
    QCOMPARE(fixture->boxes.errorMessages.size(), 1u);
    QTest::keyClick(&calculate, Qt::Key_Return);
    QCOMPARE(fixture->boxes.errorMessages.size(), 2u);
}

void Form1Test::menuShortcutsWorkFromAnOpenEditor() {
    WindowFixture::Type("7");
    QVERIFY(OpenEditor());
    WindowFixture::Key(Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(fixture->dialogs.proposedOpenNames.size(), 1u);
    QVERIFY(OpenEditor());
    WindowFixture::Key(Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(fixture->dialogs.proposedSaveNames.size(), 1u);
    QVERIFY(OpenEditor());
    WindowFixture::Key(Qt::Key_F4, Qt::AltModifier);
    QVERIFY(!fixture->Form1().isVisible());
}

void Form1Test::menuShortcutsWorkFromTheDiagramWindow() {
    TForm3& form3 = fixture->windows->Form3;
    form3.Show();
    QVERIFY(QTest::qWaitForWindowActive(&form3));
    QTest::keyClick(&form3, Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(fixture->dialogs.proposedOpenNames.size(), 1u);
    QTest::keyClick(&form3, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(fixture->dialogs.proposedSaveNames.size(), 1u);
}

// The cell editor claims Ctrl+Z (undo) in every key scheme, as it claims Ctrl+E under X11: a
// menu item given that key takes it all the same, and the editor does not undo.
void Form1Test::everyMenuShortcutWinsOverTheEditorsOwnKeys() {
    auto* import = fixture->Form1().findChild<QAction*>("N5");
    import->setShortcuts({import->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z)});
    WindowFixture::Type("7");
    WindowFixture::Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(fixture->dialogs.proposedOpenNames.size(), 1u);
    QVERIFY(OpenEditor());
    QCOMPARE(OpenEditor()->text(), "7");
    QCOMPARE(fixture->Grid().Cell(1, 1), "7");
}

void Form1Test::closingTheMainWindowEndsTheEventLoop() {
    fixture->windows->Form3.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture->windows->Form3));
    QCOMPARE(fixture->RunLoopAndCloseTheMainWindow(), WindowFixture::LoopEnded);
}

SAMPLE2D_WINDOW_TEST_MAIN(Form1Test)
#include "form1_test.moc"
