// SPDX-License-Identifier: GPL-3.0-or-later

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QRect>
#include <QStatusBar>
#include <QUrl>
#include <cstdio>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/application.h"
#include "app/terminal/command_line.h"
#include "solution/quantity.h"
#include "stats/result_table.h"
#include "window_test_support.h"

namespace {

// Column, row and text of a sample cell.
using Cells = std::vector<std::tuple<int, int, std::string>>;
using Keys = std::vector<Qt::Key>;

// As LibreOffice Calc puts two columns on the clipboard: LF after every row, comma decimals.
const QString SpreadsheetRows = "1,5\t2\n3\t4,25\n";

QByteArray LinearSampleText(const char* lineEnd) {
    QByteArray text;
    for (int row = 1; row <= SampleSize; ++row) {
        text += QByteArray::number(row) + "\t" + QByteArray::number(2 * row + 1) + lineEnd;
    }
    return text;
}

// A name from an archive made on Windows: bytes that are no UTF-8.
const std::string NoUtf8Name = "bad\xFF\xFE.txt";

// A file URL dropped on the widget as a file manager drops it.
bool DropUrl(QWidget& target, const QUrl& url) {
    QMimeData data;
    data.setUrls({url});
    const QPoint centre = target.rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &drop);
    return drop.isAccepted();
}

bool DropFile(QWidget& target, const QString& path) {
    return DropUrl(target, QUrl::fromLocalFile(path));
}

// As a file manager names any file: its bytes percent-encoded.
QUrl FileUrl(const std::string& path) {
    return QUrl::fromEncoded("file://" + QByteArray::fromStdString(path).toPercentEncoding("/"));
}

// A fixture file under a name that QFile cannot spell.
void WriteBytesFile(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary);
    file << bytes;
    QVERIFY(file.good());
}

}  // namespace

Q_DECLARE_METATYPE(Cells)
Q_DECLARE_METATYPE(Keys)

class ClipboardTest : public WindowTest {
    Q_OBJECT

private slots:
    void pasteBlock_data();
    void pasteBlock();
    void pasteLeavesTheResultsAlone();
    void copiedSampleReadsBack();
    void copyOfTheCurrentCell();
    void blockPastedIntoAnOpenEditorIsPastedAsABlock_data();
    void blockPastedIntoAnOpenEditorIsPastedAsABlock();
    void readmePasteStepsOnAFreshProgram();
    void middleButtonPastesTheSelectionAsABlock();
    void undoTakesBackPasteClearAndImport();
    void openEditorKeepsItsOwnUndo();
    void typingIsUndoneBeforeThePaste_data();
    void typingIsUndoneBeforeThePaste();
    void eachTypedCellIsAStepOfItsOwn();
    void importWhileTypingIsUndoneInItsPlace();
    void shiftArrowsSelectARectangle_data();
    void shiftArrowsSelectARectangle();
    void shiftClickSelectsFromTheAnchor();
    void dragSelectsARectangleThatDeleteClearsAsOneStep_data();
    void dragSelectsARectangleThatDeleteClearsAsOneStep();
    void plainClickCollapsesTheSelection_data();
    void plainClickCollapsesTheSelection();
    void typingWithARangeSelectedEditsTheCurrentCell();
    void selectedCellsAreHighlighted();
    void droppedFileIsImported();
    void droppedMissingFileReachesTheDefaultErrorBox();
    void nameThatIsNoUtf8IsOpened();
    void commandLineNamesTheFileToImport_data();
    void commandLineNamesTheFileToImport();
    void fileFromTheCommandLineIsImportedAndProposed();
    void valueLabelsAreNamedForScreenReaders();

private:
    void SetCurrent(int column, int row) const {
        fixture->Grid().setCurrentIndex(fixture->Grid().model()->index(row - 1, column - 1));
    }
    void Paste(const QString& text) const {
        QApplication::clipboard()->setText(text);
        WindowFixture::Key(Qt::Key_V, Qt::ControlModifier);
    }
    QString StatusMessage() const { return fixture->Form1().statusBar()->currentMessage(); }
    QRect CellRect(int column, int row) const {
        return fixture->Grid().visualRect(fixture->Grid().model()->index(row - 1, column - 1));
    }
    void Click(int column, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        QTest::mouseClick(fixture->Grid().viewport(), Qt::LeftButton, modifiers,
                          CellRect(column, row).center());
    }
    QPoint Current() const {
        const QModelIndex current = fixture->Grid().currentIndex();
        return {current.column() + 1, current.row() + 1};
    }
    // The selection as Ctrl+C copies it, and the same cells' texts as FillWithMarks wrote them.
    QString Copied() const {
        WindowFixture::Key(Qt::Key_C, Qt::ControlModifier);
        return QApplication::clipboard()->text();
    }
    static QString Marks(const QRect& cells) {
        QString text;
        for (int row = cells.top(); row <= cells.bottom(); ++row) {
            for (int column = cells.left(); column <= cells.right(); ++column) {
                if (column != cells.left()) text += '\t';
                text += (column == 1 ? "x" : "y") + QString::number(row);
            }
            text += "\r\n";
        }
        return text;
    }
    void VerifySelected(const QRect& cells) const {
        QCOMPARE(fixture->Grid().selectionModel()->selectedIndexes().size(),
                 cells.width() * cells.height());
        QCOMPARE(Copied(), Marks(cells));
    }
    static bool EditorIsOpen() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
    // Long enough for a click on the current cell to open its editor.
    static void WaitPastDoubleClick() { QTest::qWait(QApplication::doubleClickInterval() + 100); }
    void FillWithMarks() const {
        for (int row = 1; row <= SampleSize; ++row) {
            fixture->Grid().SetCell(1, row, "x" + std::to_string(row));
            fixture->Grid().SetCell(2, row, "y" + std::to_string(row));
        }
    }
};

void ClipboardTest::pasteBlock_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<QString>("message");

    QTest::newRow("at row 1, column 1")
        << 1 << 1 << SpreadsheetRows
        << Cells{{1, 1, "1,5"}, {2, 1, "2"}, {1, 2, "3"}, {2, 2, "4,25"}, {1, 3, "x3"}}
        << "Вставлено строк: 2";
    QTest::newRow("at column 2 the second column is dropped")
        << 2 << 1 << SpreadsheetRows
        << Cells{{1, 1, "x1"}, {2, 1, "1,5"}, {2, 2, "3"}, {1, 2, "x2"}, {2, 3, "y3"}}
        << "Вставлено строк: 2";
    QTest::newRow("past row 50")
        << 1 << 49 << "1\t2\n3\t4\n5\t6\n"
        << Cells{{1, 48, "x48"}, {1, 49, "1"}, {2, 49, "2"}, {1, 50, "3"}, {2, 50, "4"}}
        << "Вставлено строк: 2 из 3";
    QTest::newRow("a lone value") << 2 << 7 << "3.5"
                                  << Cells{{2, 7, "3,5"}, {1, 7, "x7"}, {2, 8, "y8"}}
                                  << "Вставлено строк: 1";
    QTest::newRow("CR LF") << 1 << 1 << "1\t2\r\n3\t4\r\n"
                           << Cells{{1, 1, "1"}, {2, 1, "2"}, {1, 2, "3"}, {2, 2, "4"}}
                           << "Вставлено строк: 2";
    QTest::newRow("LF, no end after the last line")
        << 1 << 1 << "1\t2\n3\t4" << Cells{{1, 2, "3"}, {2, 2, "4"}} << "Вставлено строк: 2";
    QTest::newRow("points") << 1 << 1 << "1.2.3\t.5\n"
                            << Cells{{1, 1, "1,2.3"}, {2, 1, ",5"}} << "Вставлено строк: 1";
    QTest::newRow("a third column is dropped")
        << 1 << 1 << "a\tb\tc\n"
        << Cells{{1, 1, "a"}, {2, 1, "b"}} << "Вставлено строк: 1";
    QTest::newRow("one column pastes down")
        << 2 << 2 << "7\n\n9\n"
        << Cells{{2, 2, "7"}, {2, 3, ""}, {2, 4, "9"}, {1, 2, "x2"}} << "Вставлено строк: 3";
    QTest::newRow("the export's heading lines are skipped")
        << 1 << 1 << "Значения двумерной выборки по ТВиМС:\r\n \r\n5\t6\r\n"
        << Cells{{1, 1, "5"}, {2, 1, "6"}, {1, 2, "x2"}} << "Вставлено строк: 1";
    QTest::newRow("lone CR line ends")
        << 1 << 1 << "1\t2\r3\t4\r5\t6\r"
        << Cells{{1, 1, "1"}, {2, 1, "2"}, {1, 2, "3"}, {2, 2, "4"}, {1, 3, "5"}, {2, 3, "6"}}
        << "Вставлено строк: 3";
    QTest::newRow("grouped numbers")
        << 1 << 1 << QString("1 234,50\t12\u00A0345\n-1\u202F000.5\t7\n")
        << Cells{{1, 1, "1234,50"}, {2, 1, "12345"}, {1, 2, "-1000,5"}, {2, 2, "7"}}
        << "Вставлено строк: 2; убраны разделители разрядов";
    QTest::newRow("grouped numbers past row 50")
        << 1 << 50 << "1 000\t2\n3\t4\n"
        << Cells{{1, 50, "1000"}, {2, 50, "2"}}
        << "Вставлено строк: 1 из 2; убраны разделители разрядов";
    const QString atTheLimit(static_cast<qsizetype>(MaxCellTextBytes), '1');
    QTest::newRow("a cell at the limit is pasted")
        << 1 << 1 << "2\t" + atTheLimit << Cells{{1, 1, "2"}, {2, 1, atTheLimit.toStdString()}}
        << "Вставлено строк: 1";
    QString outsideThePlane;
    for (size_t i = 0; i < MaxCellTextBytes; ++i)
        outsideThePlane += QString::fromUcs4(U"\U0001D400", 1);
    QTest::newRow("a cell at the limit of characters outside the 16-bit plane")
        << 1 << 1 << "2\t" + outsideThePlane
        << Cells{{1, 1, "2"}, {2, 1, std::string(MaxCellTextBytes, '?')}} << "Вставлено строк: 1";
    QTest::newRow("a cell past the limit pastes nothing")
        << 1 << 1 << "2\t3\n4\t" + atTheLimit + "1"
        << Cells{{1, 1, "x1"}, {2, 1, "y1"}, {1, 2, "x2"}, {2, 2, "y2"}} << "";
}

void ClipboardTest::pasteBlock() {
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(Cells, cells);
    QFETCH(QString, message);
    FillWithMarks();
    SetCurrent(column, row);
    Paste(text);
    for (const auto& [cellColumn, cellRow, cellText] : cells) {
        QCOMPARE(fixture->Grid().Cell(cellColumn, cellRow), cellText);
    }
    QCOMPARE(StatusMessage(), message);
    QCOMPARE(QApplication::focusWidget(), &fixture->Grid());
}

void ClipboardTest::pasteLeavesTheResultsAlone() {
    Paste(LinearSampleText("\n"));
    WindowFixture::Key(Qt::Key_U, Qt::AltModifier);
    QCOMPARE(fixture->Label("Label1"), "2");
    QVERIFY(fixture->Button("ElPopupButton2").isEnabled());
    Paste("word\tword\n");
    WindowFixture::Key(Qt::Key_A, Qt::ControlModifier);
    WindowFixture::Key(Qt::Key_Delete);
    WindowFixture::Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(fixture->Label("Label5"), "25,5");
    QCOMPARE(fixture->Label("Label1"), "2");
    QVERIFY(fixture->Button("ElPopupButton2").isEnabled());
    QVERIFY(fixture->boxes.errorMessages.empty());
}

void ClipboardTest::copiedSampleReadsBack() {
    Paste(LinearSampleText("\r\n").replace("1\t", "1.5\t"));
    const QByteArray copied = LinearSampleText("\r\n").replace("1\t", "1,5\t");
    SetCurrent(2, 20);
    WindowFixture::Key(Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(fixture->Grid().selectionModel()->selectedIndexes().size(), 2 * SampleSize);
    WindowFixture::Key(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString::fromLatin1(copied));
    WindowFixture::Key(Qt::Key_Delete);
    for (int row = 1; row <= SampleSize; ++row) {
        QVERIFY(fixture->Grid().Cell(1, row).empty());
        QVERIFY(fixture->Grid().Cell(2, row).empty());
    }
    // A move selects the current cell alone again, as the grid always did.
    WindowFixture::Key(Qt::Key_Up);
    QCOMPARE(fixture->Grid().selectionModel()->selectedIndexes().size(), 1);
    SetCurrent(1, 1);
    WindowFixture::Key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(fixture->Grid().Cell(1, 1), "1,5");
    QCOMPARE(fixture->Grid().Cell(2, 50), "101");
    QCOMPARE(StatusMessage(), "Вставлено строк: 50");
}

void ClipboardTest::copyOfTheCurrentCell() {
    FillWithMarks();
    fixture->Grid().SetCell(2, 3, "3,5");
    SetCurrent(2, 3);
    WindowFixture::Key(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), "3,5\r\n");
    WindowFixture::Key(Qt::Key_Delete);
    QVERIFY(fixture->Grid().Cell(2, 3).empty());
    QCOMPARE(fixture->Grid().Cell(1, 3), "x3");
}

void ClipboardTest::blockPastedIntoAnOpenEditorIsPastedAsABlock_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<QString>("message");

    QTest::newRow("rows with TABs, after typing")
        << "9"
        << "1.5\t2\n3\t4\n"
        << Cells{{1, 2, "1,5"}, {2, 2, "2"}, {1, 3, "3"}, {2, 3, "4"}, {1, 4, "x4"}}
        << "Вставлено строк: 2";
    QTest::newRow("a column, editor opened by F2")
        << ""
        << "7\r\n8\r\n"
        << Cells{{1, 2, "7"}, {1, 3, "8"}, {2, 2, "y2"}} << "Вставлено строк: 2";
    QTest::newRow("one value with its line end, as a spreadsheet copies one cell")
        << "12"
        << "3.5\n"
        << Cells{{1, 2, "3,5"}, {1, 3, "x3"}} << "Вставлено строк: 1";
    QTest::newRow("a single value goes into the editor")
        << "1"
        << "3.5" << Cells{{1, 2, "x213.5"}, {1, 3, "x3"}} << "";
}

void ClipboardTest::blockPastedIntoAnOpenEditorIsPastedAsABlock() {
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(Cells, cells);
    QFETCH(QString, message);
    FillWithMarks();
    SetCurrent(1, 2);
    WindowFixture::Key(Qt::Key_F2);
    WindowFixture::Key(Qt::Key_End);
    WindowFixture::Type(typed);
    QVERIFY(EditorIsOpen());
    Paste(text);
    for (const auto& [cellColumn, cellRow, cellText] : cells) {
        QCOMPARE(fixture->Grid().Cell(cellColumn, cellRow), cellText);
    }
    QCOMPARE(StatusMessage(), message);
    if (message.isEmpty()) {
        QVERIFY(EditorIsOpen());
        return;
    }
    QVERIFY(!EditorIsOpen());
    QCOMPARE(QApplication::focusWidget(), &fixture->Grid());
    QCOMPARE(Current(), QPoint(1, 2));
    // One step, back to the cell as it was before the editor opened: what was typed is gone.
    WindowFixture::Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(fixture->Grid().Cell(1, 2), "x2");
    QCOMPARE(fixture->Grid().Cell(2, 2), "y2");
    QCOMPARE(fixture->Grid().Cell(1, 3), "x3");
    WindowFixture::Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(fixture->Grid().Cell(1, 2), "x2");
}

// The README's steps to the letter, on the program as it starts: the first x cell is current
// already, so the click on it opens its editor before Ctrl+V.
void ClipboardTest::readmePasteStepsOnAFreshProgram() {
    QApplication::clipboard()->setText(LinearSampleText("\n"));
    Click(1, 1);
    WaitPastDoubleClick();
    QVERIFY(EditorIsOpen());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(StatusMessage(), "Вставлено строк: 50");
    QCOMPARE(fixture->Grid().Cell(1, 1), "1");
    QCOMPARE(fixture->Grid().Cell(2, 50), "101");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_U, Qt::AltModifier);
    QCOMPARE(fixture->Label("Label1"), "2");
    QVERIFY(fixture->boxes.errorMessages.empty());
}

void ClipboardTest::middleButtonPastesTheSelectionAsABlock() {
    if (!QApplication::clipboard()->supportsSelection()) QSKIP("this platform has no selection");
    FillWithMarks();
    QApplication::clipboard()->setText("typed\tword\n", QClipboard::Clipboard);
    QApplication::clipboard()->setText("5\t6\n", QClipboard::Selection);
    QTRY_COMPARE(QApplication::clipboard()->text(QClipboard::Selection), "5\t6\n");
    SetCurrent(1, 3);
    WindowFixture::Key(Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(EditorIsOpen());
    QTest::mouseClick(editor, Qt::MiddleButton, Qt::NoModifier, editor->rect().center());
    QTRY_COMPARE(fixture->Grid().Cell(2, 3), "6");
    QCOMPARE(fixture->Grid().Cell(1, 3), "5");
    QVERIFY(!EditorIsOpen());
    QCOMPARE(StatusMessage(), "Вставлено строк: 1");
}

void ClipboardTest::undoTakesBackPasteClearAndImport() {
    FillWithMarks();
    const QString path = fixture->folder.filePath("data.txt");
    WriteFile(path, "7\t8\r\n");
    fixture->dialogs.answer = path;
    Paste(SpreadsheetRows);
    WindowFixture::Key(Qt::Key_A, Qt::ControlModifier);
    WindowFixture::Key(Qt::Key_Delete);
    WindowFixture::Key(Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(fixture->Grid().Cell(1, 1), "7");
    WindowFixture::Key(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(fixture->Grid().Cell(1, 1).empty());
    QVERIFY(fixture->Grid().Cell(2, 1).empty());
    WindowFixture::Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(fixture->Grid().Cell(1, 1), "1,5");
    QCOMPARE(fixture->Grid().Cell(2, 50), "y50");
    WindowFixture::Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(fixture->Grid().Cell(1, 1), "x1");
    QCOMPARE(fixture->Grid().Cell(2, 2), "y2");
    // Nothing more to undo.
    WindowFixture::Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(fixture->Grid().Cell(1, 1), "x1");
}

void ClipboardTest::openEditorKeepsItsOwnUndo() {
    Paste("5\t6\n");
    WindowFixture::Key(Qt::Key_Down);
    WindowFixture::Type("12");
    QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    WindowFixture::Key(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(fixture->Grid().Cell(1, 2).empty());
    QCOMPARE(fixture->Grid().Cell(1, 1), "5");
    WindowFixture::Key(Qt::Key_Return);
    WindowFixture::Key(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(fixture->Grid().Cell(1, 1).empty());
}

void ClipboardTest::typingIsUndoneBeforeThePaste_data() {
    QTest::addColumn<Qt::Key>("opener");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Qt::Key>("closer");
    QTest::addColumn<std::string>("text");

    QTest::newRow("a typed character, closed by Enter")
        << Qt::Key_unknown << "7" << Qt::Key_Return << std::string("7");
    QTest::newRow("F2 and characters, closed by moving down")
        << Qt::Key_F2 << "25" << Qt::Key_Down << std::string("25");
    QTest::newRow("Enter, closed by moving up")
        << Qt::Key_Return << "1" << Qt::Key_Up << std::string("1");
    QTest::newRow("Backspace, closed by Enter")
        << Qt::Key_Backspace << "" << Qt::Key_Return << std::string();
}

void ClipboardTest::typingIsUndoneBeforeThePaste() {
    QFETCH(Qt::Key, opener);
    QFETCH(QString, typed);
    QFETCH(Qt::Key, closer);
    QFETCH(std::string, text);
    FillWithMarks();
    Paste("5\t6\n3\t4\n");
    WindowFixture::Key(Qt::Key_Down);
    if (opener != Qt::Key_unknown) WindowFixture::Key(opener);
    WindowFixture::Type(typed);
    QVERIFY(EditorIsOpen());
    WindowFixture::Key(closer);
    QVERIFY(!EditorIsOpen());
    QCOMPARE(fixture->Grid().Cell(1, 2), text);
    WindowFixture::Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(fixture->Grid().Cell(1, 2), "3");
    QCOMPARE(fixture->Grid().Cell(2, 2), "4");
    WindowFixture::Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(fixture->Grid().Cell(1, 2), "x2");
    QCOMPARE(fixture->Grid().Cell(1, 1), "x1");
}

void ClipboardTest::eachTypedCellIsAStepOfItsOwn() {
    FillWithMarks();
    Paste("5\t6\n");
    WindowFixture::Type("8");
    WindowFixture::Key(Qt::Key_Return);
    WindowFixture::Key(Qt::Key_Right);
    WindowFixture::Type("9");
    // Clicking another cell closes the editor as well.
    Click(2, 5);
    QVERIFY(!EditorIsOpen());
    QCOMPARE(fixture->Grid().Cell(1, 1), "8");
    QCOMPARE(fixture->Grid().Cell(2, 1), "9");
    WindowFixture::Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(fixture->Grid().Cell(2, 1), "6");
    QCOMPARE(fixture->Grid().Cell(1, 1), "8");
    WindowFixture::Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(fixture->Grid().Cell(1, 1), "5");
    WindowFixture::Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(fixture->Grid().Cell(1, 1), "x1");
    QCOMPARE(fixture->Grid().Cell(2, 1), "y1");
}

void ClipboardTest::importWhileTypingIsUndoneInItsPlace() {
    FillWithMarks();
    WriteFile(fixture->folder.filePath("data.txt"), "7\t8\r\n");
    WindowFixture::Type("9");
    fixture->Form1().ImportFileLater(fixture->folder.filePath("data.txt").toStdString());
    QTRY_COMPARE(fixture->Grid().Cell(2, 1), "8");
    QVERIFY(EditorIsOpen());
    WindowFixture::Type("5");
    WindowFixture::Key(Qt::Key_Return);
    QCOMPARE(fixture->Grid().Cell(1, 1), "75");
    WindowFixture::Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(fixture->Grid().Cell(1, 1), "7");
    WindowFixture::Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(fixture->Grid().Cell(1, 1), "9");
    QCOMPARE(fixture->Grid().Cell(2, 1), "y1");
    WindowFixture::Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(fixture->Grid().Cell(1, 1), "x1");
}

void ClipboardTest::shiftArrowsSelectARectangle_data() {
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<QRect>("cells");
    QTest::addColumn<QPoint>("current");

    QTest::newRow("down twice and right")
        << QPoint(1, 2) << Keys{Qt::Key_Down, Qt::Key_Down, Qt::Key_Right}
        << QRect(QPoint(1, 2), QPoint(2, 4)) << QPoint(2, 4);
    QTest::newRow("back over the anchor")
        << QPoint(2, 5)
        << Keys{Qt::Key_Up, Qt::Key_Up, Qt::Key_Left, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}
        << QRect(QPoint(1, 5), QPoint(2, 6)) << QPoint(1, 6);
    QTest::newRow("End and down") << QPoint(1, 3) << Keys{Qt::Key_End, Qt::Key_Down}
                                  << QRect(QPoint(1, 3), QPoint(2, 4)) << QPoint(2, 4);
    QTest::newRow("Home") << QPoint(2, 3) << Keys{Qt::Key_Home} << QRect(QPoint(1, 3), QPoint(2, 3))
                          << QPoint(1, 3);
    QTest::newRow("never into the headings")
        << QPoint(1, 1) << Keys{Qt::Key_Up, Qt::Key_Left} << QRect(1, 1, 1, 1) << QPoint(1, 1);
    QTest::newRow("no further than row 50")
        << QPoint(2, 49) << Keys{Qt::Key_Down, Qt::Key_Down, Qt::Key_Right}
        << QRect(QPoint(2, 49), QPoint(2, 50)) << QPoint(2, 50);
}

void ClipboardTest::shiftArrowsSelectARectangle() {
    QFETCH(QPoint, start);
    QFETCH(Keys, keys);
    QFETCH(QRect, cells);
    QFETCH(QPoint, current);
    FillWithMarks();
    SetCurrent(start.x(), start.y());
    for (const Qt::Key key : keys) WindowFixture::Key(key, Qt::ShiftModifier);
    VerifySelected(cells);
    QCOMPARE(Current(), current);
    QVERIFY(!EditorIsOpen());
    // A plain arrow key moves on from the current cell and selects it alone.
    WindowFixture::Key(current.y() == 1 ? Qt::Key_Down : Qt::Key_Up);
    VerifySelected(QRect(current.x(), current.y() == 1 ? 2 : current.y() - 1, 1, 1));
}

void ClipboardTest::shiftClickSelectsFromTheAnchor() {
    FillWithMarks();
    Click(2, 3);
    Click(1, 6, Qt::ShiftModifier);
    VerifySelected(QRect(QPoint(1, 3), QPoint(2, 6)));
    QCOMPARE(Current(), QPoint(1, 6));
    // A Shift+click on a selected cell makes the rectangle smaller and opens no editor.
    Click(2, 4, Qt::ShiftModifier);
    VerifySelected(QRect(QPoint(2, 3), QPoint(2, 4)));
    QCOMPARE(Current(), QPoint(2, 4));
    WaitPastDoubleClick();
    QVERIFY(!EditorIsOpen());
    // Shift with the arrow keys goes on from the same corner.
    WindowFixture::Key(Qt::Key_Left, Qt::ShiftModifier);
    VerifySelected(QRect(QPoint(1, 3), QPoint(2, 4)));
}

void ClipboardTest::dragSelectsARectangleThatDeleteClearsAsOneStep_data() {
    QTest::addColumn<QPoint>("current");

    QTest::newRow("from another cell") << QPoint(1, 1);
    // A press on the current cell selects nothing new until the mouse moves or is released.
    QTest::newRow("from the current cell") << QPoint(2, 2);
}

void ClipboardTest::dragSelectsARectangleThatDeleteClearsAsOneStep() {
    QFETCH(QPoint, current);
    FillWithMarks();
    SetCurrent(current.x(), current.y());
    QWidget* viewport = fixture->Grid().viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, CellRect(2, 2).center());
    QTest::mouseMove(viewport, CellRect(1, 3).center());
    QTest::mouseMove(viewport, CellRect(1, 5).center());
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, CellRect(1, 5).center());
    const QRect cells(QPoint(1, 2), QPoint(2, 5));
    VerifySelected(cells);
    QCOMPARE(Current(), QPoint(1, 5));
    WaitPastDoubleClick();
    QVERIFY(!EditorIsOpen());
    WindowFixture::Key(Qt::Key_Delete);
    for (int row = 1; row <= 6; ++row) {
        for (int column = 1; column <= 2; ++column) {
            QCOMPARE(fixture->Grid().Cell(column, row).empty(), cells.contains(column, row));
        }
    }
    WindowFixture::Key(Qt::Key_Z, Qt::ControlModifier);
    VerifySelected(cells);
    WindowFixture::Key(Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(Copied(), Marks(QRect(QPoint(1, 1), QPoint(2, SampleSize))));
}

void ClipboardTest::plainClickCollapsesTheSelection_data() {
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<bool>("opensEditor");

    QTest::newRow("inside the rectangle") << QPoint(1, 3) << false;
    QTest::newRow("outside the rectangle") << QPoint(1, 8) << false;
    // As a click on the current cell did with nothing else selected.
    QTest::newRow("on the current cell") << QPoint(2, 4) << true;
}

void ClipboardTest::plainClickCollapsesTheSelection() {
    QFETCH(QPoint, cell);
    QFETCH(bool, opensEditor);
    FillWithMarks();
    SetCurrent(1, 2);
    WindowFixture::Key(Qt::Key_Down, Qt::ShiftModifier);
    WindowFixture::Key(Qt::Key_Down, Qt::ShiftModifier);
    WindowFixture::Key(Qt::Key_Right, Qt::ShiftModifier);
    Click(cell.x(), cell.y());
    QCOMPARE(Current(), cell);
    QCOMPARE(fixture->Grid().selectionModel()->selectedIndexes().size(), 1);
    WaitPastDoubleClick();
    QCOMPARE(EditorIsOpen(), opensEditor);
    if (opensEditor) WindowFixture::Key(Qt::Key_Escape);
    VerifySelected(QRect(cell, QSize(1, 1)));
}

void ClipboardTest::typingWithARangeSelectedEditsTheCurrentCell() {
    FillWithMarks();
    SetCurrent(1, 2);
    WindowFixture::Key(Qt::Key_Down, Qt::ShiftModifier);
    WindowFixture::Key(Qt::Key_Right, Qt::ShiftModifier);
    WindowFixture::Type("4");
    QVERIFY(EditorIsOpen());
    WindowFixture::Key(Qt::Key_Return);
    QCOMPARE(fixture->Grid().Cell(2, 3), "4");
    QCOMPARE(fixture->Grid().Cell(1, 2), "x2");
    QCOMPARE(fixture->Grid().Cell(2, 2), "y2");
    QCOMPARE(fixture->Grid().Cell(1, 3), "x3");
    // The rectangle stays selected for Ctrl+C and Delete.
    QCOMPARE(Copied(), "x2\ty2\r\nx3\t4\r\n");
}

void ClipboardTest::selectedCellsAreHighlighted() {
    SetCurrent(1, 2);
    WindowFixture::Key(Qt::Key_Down, Qt::ShiftModifier);
    WindowFixture::Key(Qt::Key_Right, Qt::ShiftModifier);
    const QImage image = fixture->Grid().viewport()->grab().toImage();
    const QColor highlight = fixture->Grid().palette().color(QPalette::Highlight);
    // A point inside each cell, clear of its text, its lines and the focus frame.
    const auto colourOf = [&](int column, int row) {
        return image.pixelColor(CellRect(column, row).bottomRight() - QPoint(4, 4));
    };
    QCOMPARE(colourOf(1, 2), highlight);
    QCOMPARE(colourOf(2, 2), highlight);
    QCOMPARE(colourOf(1, 3), highlight);
    QCOMPARE(colourOf(1, 4), QColor(Qt::white));
    // The current cell shows the focus frame instead, as it did alone, also when the focus came
    // by no Tab: it must not look like an empty cell left out of the range.
    QVERIFY(colourOf(2, 3) != highlight);
    const auto cellImage = [&](int column, int row) { return image.copy(CellRect(column, row)); };
    QVERIFY(cellImage(2, 3) != cellImage(2, 4));
}

void ClipboardTest::droppedFileIsImported() {
    fixture->Grid().SetCell(1, 3, "kept");
    const QString path = fixture->folder.filePath("dropped.txt");
    WriteFile(path, "heading\r\n1.5\t2\r\n3\t4\r\n");
    QVERIFY(DropFile(fixture->Form1(), path));
    QTRY_COMPARE(fixture->Grid().Cell(2, 2), "4");
    QCOMPARE(fixture->Grid().Cell(1, 1), "1,5");
    QCOMPARE(fixture->Grid().Cell(1, 3), "kept");
    WindowFixture::Key(Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(fixture->dialogs.proposedOpenNames, std::vector<QString>{path});
    WindowFixture::Key(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(fixture->Grid().Cell(1, 1).empty());
}

void ClipboardTest::droppedMissingFileReachesTheDefaultErrorBox() {
    QVERIFY(DropFile(fixture->Form1(), fixture->folder.filePath("missing.txt")));
    const std::pair<QString, QString> fileNotFound{
        ApplicationTitle(QCoreApplication::applicationFilePath()), "File not found."};
    QTRY_COMPARE(fixture->boxes.defaultErrors, std::vector{fileNotFound});
    QMimeData twoFiles;
    twoFiles.setUrls({QUrl::fromLocalFile("/a.txt"), QUrl::fromLocalFile("/b.txt")});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &twoFiles, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&fixture->Form1(), &enter);
    QVERIFY(!enter.isAccepted());
}

// As `sample2d $'bad\xff\xfe.txt'` gives it, and as a file manager drops it; the open dialog
// shows it with replacement characters and, confirmed as proposed, opens that file again.
void ClipboardTest::nameThatIsNoUtf8IsOpened() {
    const std::string path =
        QFile::encodeName(fixture->folder.path()).toStdString() + "/" + NoUtf8Name;
    WriteBytesFile(path, "1\t2\n");
    // The temporary folder cannot spell the name to remove it.
    const auto remove = qScopeGuard([&path] { std::remove(path.c_str()); });
    QVERIFY(QDir::setCurrent(fixture->folder.path()));
    fixture->Form1().ImportFileLater(NoUtf8Name);
    QTRY_COMPARE(fixture->Grid().Cell(2, 1), "2");
    QVERIFY(fixture->boxes.defaultErrors.empty());
    WriteBytesFile(path, "3\t4\n");
    fixture->dialogs.answer = fixture->folder.path() + "/bad\uFFFD\uFFFD.txt";
    WindowFixture::Key(Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(fixture->dialogs.proposedOpenNames, std::vector{*fixture->dialogs.answer});
    QTRY_COMPARE(fixture->Grid().Cell(2, 1), "4");
    WriteBytesFile(path, "5\t6\n");
    QVERIFY(DropUrl(fixture->Form1(), FileUrl(path)));
    QTRY_COMPARE(fixture->Grid().Cell(2, 1), "6");
    QVERIFY(fixture->boxes.defaultErrors.empty());
}

void ClipboardTest::commandLineNamesTheFileToImport_data() {
    using Command = CommandLine::Command;
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("command");
    QTest::addColumn<QStringList>("files");

    QTest::newRow("no arguments") << QStringList{} << int(Command::Window) << QStringList{};
    QTest::newRow("one file") << QStringList{"data.txt"} << int(Command::Window)
                              << QStringList{"data.txt"};
    QTest::newRow("a file named after --")
        << QStringList{"--", "--print"} << int(Command::Window) << QStringList{"--print"};
    QTest::newRow("two files") << QStringList{"a", "b"} << int(Command::BadUsage) << QStringList{};
    QTest::newRow("an unknown option")
        << QStringList{"--frob"} << int(Command::BadUsage) << QStringList{};
    QTest::newRow("Qt's options with their values")
        << QStringList{"-style", "fusion", "--platform", "xcb", "-reverse", "data.txt"}
        << int(Command::Window) << QStringList{"data.txt"};
    QTest::newRow("a Qt option with its value after =")
        << QStringList{"-style=fusion", "data.txt"} << int(Command::Window)
        << QStringList{"data.txt"};
    QTest::newRow("a Qt option without its value")
        << QStringList{"data.txt", "-style"} << int(Command::Window) << QStringList{"data.txt"};
    QTest::newRow("a Qt option's name after --")
        << QStringList{"--", "-style"} << int(Command::Window) << QStringList{"-style"};
    QTest::newRow("print") << QStringList{"--print", "a", "-", "b"} << int(Command::Print)
                           << QStringList{"a", "-", "b"};
    QTest::newRow("print without files")
        << QStringList{"--print"} << int(Command::BadUsage) << QStringList{};
    QTest::newRow("print with an unknown option")
        << QStringList{"--print", "-x", "a"} << int(Command::BadUsage) << QStringList{};
    QTest::newRow("help wins") << QStringList{"--print", "--help", "-x"} << int(Command::Help)
                               << QStringList{};
    QTest::newRow("version") << QStringList{"--version"} << int(Command::Version) << QStringList{};
}

void ClipboardTest::commandLineNamesTheFileToImport() {
    QFETCH(QStringList, arguments);
    QFETCH(int, command);
    QFETCH(QStringList, files);
    std::vector<std::string> argumentTexts;
    for (const QString& argument : arguments) argumentTexts.push_back(argument.toStdString());
    const CommandLine commandLine = ParseCommandLine(argumentTexts);
    QCOMPARE(int(commandLine.command), command);
    QStringList parsedFiles;
    for (const std::string& file : commandLine.files) parsedFiles << QString::fromStdString(file);
    QCOMPARE(parsedFiles, files);
    QCOMPARE(commandLine.problem.empty(), command != int(CommandLine::Command::BadUsage));
}

void ClipboardTest::fileFromTheCommandLineIsImportedAndProposed() {
    WriteFile(fixture->folder.filePath("given.txt"), "1\t2\n");
    QVERIFY(QDir::setCurrent(fixture->folder.path()));
    fixture->Form1().ImportFileLater("given.txt");
    QTRY_COMPARE(fixture->Grid().Cell(2, 1), "2");
    WindowFixture::Key(Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(fixture->dialogs.proposedOpenNames,
             std::vector<QString>{QDir(fixture->folder.path()).absoluteFilePath("given.txt")});
    QVERIFY(fixture->boxes.defaultErrors.empty());
}

void ClipboardTest::valueLabelsAreNamedForScreenReaders() {
    Paste(LinearSampleText("\n"));
    WindowFixture::Key(Qt::Key_U, Qt::AltModifier);
    // From the window's top row down.
    const QString values[] = {"25,5", "52", "425", "1", "2", "1"};
    for (size_t i = 0; i < ResultTable.size(); ++i) {
        const ResultRow& result = ResultTable[i];
        QLabel* label = fixture->Form1().findChild<QLabel*>(result.valueLabel);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(label);
        QVERIFY(accessible);
        // The symbol that the worked solution writes for the quantity.
        const QuantityInfo& quantity = Info(QuantityOf(result.label));
        QCOMPARE(
            accessible->text(QAccessible::Name),
            QString::fromUtf8(PlainSymbol(quantity.id).data(), PlainSymbol(quantity.id).size()));
        QCOMPARE(accessible->text(QAccessible::Value), values[i]);
        QAccessibleTextInterface* text = accessible->textInterface();
        QVERIFY(text);
        QCOMPARE(text->text(0, text->characterCount()), values[i]);
    }
}

SAMPLE2D_WINDOW_TEST_MAIN(ClipboardTest)
#include "clipboard_test.moc"
