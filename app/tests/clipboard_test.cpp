#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QUrl>
#include <string>
#include <tuple>
#include <vector>

#include "app/application.h"
#include "app/command_line.h"
#include "window_test_support.h"

namespace {

// Column, row and text of a sample cell.
using Cells = std::vector<std::tuple<int, int, std::string>>;

// As LibreOffice Calc puts two columns on the clipboard: LF after every row, comma decimals.
const QString SpreadsheetRows = "1,5\t2\n3\t4,25\n";

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray LinearSampleText(const char* lineEnd) {
    QByteArray text;
    for (int row = 1; row <= SampleSize; ++row) {
        text += QByteArray::number(row) + "\t" + QByteArray::number(2 * row + 1) + lineEnd;
    }
    return text;
}

// A file URL dropped on the widget as a file manager drops it.
bool DropFile(QWidget& target, const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPoint centre = target.rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &drop);
    return drop.isAccepted();
}

}  // namespace

Q_DECLARE_METATYPE(Cells)

class ClipboardTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        fixture = std::make_unique<WindowFixture>();
        QVERIFY(QTest::qWaitForWindowActive(&fixture->Form1()));
    }
    void cleanup() {
        fixture.reset();
        folder.reset();
    }

    void pasteBlock_data();
    void pasteBlock();
    void pasteLeavesTheResultsAlone();
    void copiedSampleReadsBack();
    void copyOfTheCurrentCell();
    void pasteIntoAnOpenEditorStaysAsItWas();
    void undoTakesBackPasteClearAndImport();
    void openEditorKeepsItsOwnUndo();
    void droppedFileIsImported();
    void droppedMissingFileReachesTheDefaultErrorBox();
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
    void FillWithMarks() const {
        for (int row = 1; row <= SampleSize; ++row) {
            fixture->Grid().SetCell(1, row, "x" + std::to_string(row));
            fixture->Grid().SetCell(2, row, "y" + std::to_string(row));
        }
    }

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<WindowFixture> fixture;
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
    const QString atTheLimit(static_cast<qsizetype>(MaxCellTextBytes), '1');
    QTest::newRow("a cell at the limit is pasted")
        << 1 << 1 << "2\t" + atTheLimit << Cells{{1, 1, "2"}, {2, 1, atTheLimit.toStdString()}}
        << "Вставлено строк: 1";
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

void ClipboardTest::pasteIntoAnOpenEditorStaysAsItWas() {
    WindowFixture::Key(Qt::Key_F2);
    Paste("1.5\t2\n3\t4\n");
    QCOMPARE(fixture->Grid().Cell(1, 1), "1.5\t2\n3\t4\n");
    QVERIFY(fixture->Grid().Cell(2, 1).empty());
    QVERIFY(StatusMessage().isEmpty());
}

void ClipboardTest::undoTakesBackPasteClearAndImport() {
    FillWithMarks();
    const QString path = folder->filePath("data.txt");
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

void ClipboardTest::droppedFileIsImported() {
    fixture->Grid().SetCell(1, 3, "kept");
    const QString path = folder->filePath("dropped.txt");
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
    QVERIFY(DropFile(fixture->Form1(), folder->filePath("missing.txt")));
    const std::pair<QString, QString> fileNotFound{
        ApplicationTitle(QCoreApplication::applicationFilePath()), "File not found."};
    QTRY_COMPARE(fixture->boxes.defaultErrors, std::vector{fileNotFound});
    QMimeData twoFiles;
    twoFiles.setUrls({QUrl::fromLocalFile("/a.txt"), QUrl::fromLocalFile("/b.txt")});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &twoFiles, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&fixture->Form1(), &enter);
    QVERIFY(!enter.isAccepted());
}

void ClipboardTest::commandLineNamesTheFileToImport_data() {
    using Command = CommandLine::Command;
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("inTerminal");
    QTest::addColumn<int>("command");
    QTest::addColumn<QStringList>("files");

    QTest::newRow("no arguments") << QStringList{} << false << int(Command::Window)
                                  << QStringList{};
    QTest::newRow("one file") << QStringList{"data.txt"} << false << int(Command::Window)
                              << QStringList{"data.txt"};
    QTest::newRow("a file named after --")
        << QStringList{"--", "--print"} << false << int(Command::Window) << QStringList{"--print"};
    QTest::newRow("two files") << QStringList{"a", "b"} << true << int(Command::BadUsage)
                               << QStringList{};
    QTest::newRow("an unknown option")
        << QStringList{"--frob"} << false << int(Command::BadUsage) << QStringList{};
    QTest::newRow("print") << QStringList{"--print", "a", "-", "b"} << true << int(Command::Print)
                           << QStringList{"a", "-", "b"};
    QTest::newRow("print without files")
        << QStringList{"--print"} << true << int(Command::BadUsage) << QStringList{};
    QTest::newRow("print with an unknown option")
        << QStringList{"--print", "-x", "a"} << true << int(Command::BadUsage) << QStringList{};
    QTest::newRow("help wins") << QStringList{"--print", "--help", "-x"} << true
                               << int(Command::Help) << QStringList{};
    QTest::newRow("version") << QStringList{"--version"} << true << int(Command::Version)
                             << QStringList{};
}

void ClipboardTest::commandLineNamesTheFileToImport() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, inTerminal);
    QFETCH(int, command);
    QFETCH(QStringList, files);
    std::vector<std::string> argumentTexts;
    for (const QString& argument : arguments) argumentTexts.push_back(argument.toStdString());
    QCOMPARE(AnswersInTerminal(argumentTexts), inTerminal);
    const CommandLine commandLine = ParseCommandLine(argumentTexts);
    QCOMPARE(int(commandLine.command), command);
    QStringList parsedFiles;
    for (const std::string& file : commandLine.files) parsedFiles << QString::fromStdString(file);
    QCOMPARE(parsedFiles, files);
    QCOMPARE(commandLine.problem.empty(), command != int(CommandLine::Command::BadUsage));
}

void ClipboardTest::fileFromTheCommandLineIsImportedAndProposed() {
    WriteFile(folder->filePath("given.txt"), "1\t2\n");
    QVERIFY(QDir::setCurrent(folder->path()));
    fixture->Form1().ImportFileLater("given.txt");
    QTRY_COMPARE(fixture->Grid().Cell(2, 1), "2");
    WindowFixture::Key(Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(fixture->dialogs.proposedOpenNames,
             std::vector<QString>{QDir(folder->path()).absoluteFilePath("given.txt")});
    QVERIFY(fixture->boxes.defaultErrors.empty());
}

void ClipboardTest::valueLabelsAreNamedForScreenReaders() {
    Paste(LinearSampleText("\n"));
    WindowFixture::Key(Qt::Key_U, Qt::AltModifier);
    const std::pair<const char*, QString> labels[] = {{"Label5", "x̄"},       {"Label6", "ȳ"},
                                                      {"Label13", "R(x,y)"}, {"Label14", "r(x,y)"},
                                                      {"Label1", "a1"},      {"Label2", "a0"}};
    const QString values[] = {"25,5", "52", "425", "1", "2", "1"};
    for (size_t i = 0; i < std::size(labels); ++i) {
        QLabel* label = fixture->Form1().findChild<QLabel*>(labels[i].first);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(label);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), labels[i].second);
        QCOMPARE(accessible->text(QAccessible::Value), values[i]);
        QAccessibleTextInterface* text = accessible->textInterface();
        QVERIFY(text);
        QCOMPARE(text->text(0, text->characterCount()), values[i]);
    }
}

SAMPLE2D_WINDOW_TEST_MAIN(ClipboardTest)
#include "clipboard_test.moc"
