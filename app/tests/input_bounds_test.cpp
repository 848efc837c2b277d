// SPDX-License-Identifier: GPL-3.0-or-later

// What a user can feed in stays bounded: the cell editor's limit, the box that repeats a long
// cell, and running out of memory in a command, which is a box and no abort.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QScreen>
#include <QStatusBar>
#include <functional>
#include <new>
#include <string>

#include "app/cp1251.h"
#include "app/sample_commands.h"
#include "window_test_support.h"

namespace {

// x = 1..50 and y = slope·x + 1, set straight into the cells.
void SetLinearSample(SampleGrid& grid, int slope = 2) {
    for (int row = 1; row <= SampleSize; ++row) {
        grid.SetCell(1, row, std::to_string(row));
        grid.SetCell(2, row, std::to_string(slope * row + 1));
    }
}

[[noreturn]] void CalculateRunsOutOfMemory(const SampleTable&, CalcState&, CalcReceiver&) {
    throw std::bad_alloc();
}

[[noreturn]] void DiagramRunsOutOfMemory(const SampleTable&, CalcState&, DiagramTarget&) {
    throw std::bad_alloc();
}

[[noreturn]] void ImportRunsOutOfMemory(const std::string&, const CellSetter&, const ReadControl&) {
    throw std::bad_alloc();
}

QLineEdit* OpenEditor() {
    return qobject_cast<QLineEdit*>(QApplication::focusWidget());
}

QString Title() {
    return ApplicationTitle(QCoreApplication::applicationFilePath());
}

}  // namespace

Q_DECLARE_METATYPE(SampleCommands)

class InputBoundsTest : public WindowTest {
    Q_OBJECT

private slots:
    void editorHoldsNoMoreThanTheLimit();
    void pasteBeyondTheLimitInsertsNothing();
    void tooLongFieldStopsTheImportWithItsBox();
    void longCellLooksAsItsStartDoes();
    void conversionErrorBoxShowsTheFirst200Characters_data();
    void conversionErrorBoxShowsTheFirst200Characters();
    void conversionErrorBoxStaysWithinTheScreen();
    void outOfMemoryIsABoxAndTheProgramGoesOn_data();
    void outOfMemoryIsABoxAndTheProgramGoesOn();
    void largePasteUnderAMemoryLimitIsNoCrash();

private:
    void Import(const QByteArray& bytes) {
        fixture->dialogs.answer = fixture->folder.filePath("sample.txt");
        WriteFile(*fixture->dialogs.answer, bytes);
        QTest::keyClick(&fixture->Form1(), Qt::Key_I, Qt::ControlModifier);
    }
    // Into the main window, also while the diagram window is the active one.
    void Calculate() const { QTest::keyClick(&fixture->Form1(), Qt::Key_U, Qt::AltModifier); }
    void Diagram() const { QTest::keyClick(&fixture->Form1(), Qt::Key_M, Qt::AltModifier); }
};

// A cell draws only what of its text can show, and that looks the same as the whole text would.
void InputBoundsTest::longCellLooksAsItsStartDoes() {
    SampleGrid& grid = fixture->Grid();
    const auto cellPicture = [&grid](const std::string& text) {
        grid.SetCell(2, 2, text);
        return grid.viewport()->grab(grid.visualRect(grid.model()->index(1, 1))).toImage();
    };
    std::string text;
    while (text.size() < MaxCellTextBytes) text += "\xC6 1,5 w";
    text.resize(MaxCellTextBytes);
    const QImage whole = cellPicture(text);
    QCOMPARE(whole, cellPicture(text.substr(0, 100)));
    // The text runs on to the cell's right edge, where the grid line is.
    const auto inkAt = [&whole](int x) {
        for (int y = 0; y < whole.height() - 1; ++y) {
            if (qGray(whole.pixel(x, y)) < 128) return true;
        }
        return false;
    };
    bool inkNearTheEdge = false;
    for (int x = whole.width() - 8; x < whole.width() - 2; ++x) inkNearTheEdge |= inkAt(x);
    QVERIFY(inkNearTheEdge);
}

void InputBoundsTest::conversionErrorBoxShowsTheFirst200Characters_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("shown");
    const QString text = "\u0416" + QString(200, 'x');
    QTest::newRow("200 characters whole") << 200 << text.left(200);
    QTest::newRow("201 cut") << 201 << text.left(200) + "\u2026";
    QTest::newRow("as long as a cell may be")
        << static_cast<int>(MaxCellTextBytes) << text.left(200) + "\u2026";
}

void InputBoundsTest::conversionErrorBoxShowsTheFirst200Characters() {
    QFETCH(int, length);
    QFETCH(QString, shown);
    SetLinearSample(fixture->Grid());
    Calculate();
    fixture->Grid().SetCell(2, 7, "\xC6" + std::string(length - 1, 'x'));
    Diagram();
    const std::pair<QString, QString> box{ApplicationTitle(QCoreApplication::applicationFilePath()),
                                          "'" + shown + "' is not a valid floating point value."};
    QCOMPARE(fixture->boxes.defaultErrors, std::vector{box});
}

void InputBoundsTest::editorHoldsNoMoreThanTheLimit() {
    SampleGrid& grid = fixture->Grid();
    const std::string full(MaxCellTextBytes, '7');
    grid.SetCell(1, 1, full.substr(1));
    WindowFixture::Key(Qt::Key_F2);
    QVERIFY(OpenEditor());
    WindowFixture::Key(Qt::Key_End);
    WindowFixture::Type("7");
    QCOMPARE(grid.Cell(1, 1), full);
    WindowFixture::Type("8.");
    QCOMPARE(grid.Cell(1, 1), full);
    WindowFixture::Key(Qt::Key_Backspace);
    WindowFixture::Type(".");
    QCOMPARE(grid.Cell(1, 1), full.substr(1) + ",");
}

void InputBoundsTest::pasteBeyondTheLimitInsertsNothing() {
    SampleGrid& grid = fixture->Grid();
    const std::string almostFull(MaxCellTextBytes - 2, '7');
    grid.SetCell(1, 1, almostFull);
    WindowFixture::Key(Qt::Key_F2);
    WindowFixture::Key(Qt::Key_End);
    QApplication::clipboard()->setText("3.5");
    WindowFixture::Key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(grid.Cell(1, 1), almostFull);
    QCOMPARE(OpenEditor()->text().size(), qsizetype(MaxCellTextBytes - 2));
    QApplication::clipboard()->setText(".5");
    WindowFixture::Key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(grid.Cell(1, 1), almostFull + ".5");
    // Replacing the selection counts what is left, not what was there.
    WindowFixture::Key(Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->setText(QString(MaxCellTextBytes, '1'));
    WindowFixture::Key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(grid.Cell(1, 1), std::string(MaxCellTextBytes, '1'));
}

void InputBoundsTest::tooLongFieldStopsTheImportWithItsBox() {
    SampleGrid& grid = fixture->Grid();
    grid.SetCell(1, 3, "kept");
    Import("1\t2\r\n" + QByteArray(MaxCellTextBytes, '3') + "\t4\r\n5\t" +
           QByteArray(MaxCellTextBytes + 1, '6') + "\r\n");
    const QString text =
        QString(
            "Строка данных 3 содержит слишком длинное поле: в ячейке может быть не "
            "более %1 символов. Импорт остановлен на этой строке.")
            .arg(MaxCellTextBytes);
    QCOMPARE(fixture->boxes.defaultErrors, (std::vector{std::pair{Title(), text}}));
    QCOMPARE(grid.Cell(1, 1), "1");
    QCOMPARE(grid.Cell(1, 2), std::string(MaxCellTextBytes, '3'));
    QCOMPARE(grid.Cell(1, 3), "kept");
    QVERIFY(grid.Cell(2, 3).empty());
}

// The real box: its text of one long run still wraps, so all of it shows on the screen.
void InputBoundsTest::conversionErrorBoxStaysWithinTheScreen() {
    SetLinearSample(fixture->Grid());
    Calculate();
    fixture->Grid().SetCell(1, 1, std::string(MaxCellTextBytes, 'x'));
    ReplaceMessageBoxes(nullptr);
    QRect frame;
    QRect screen;
    int textWidthNeeded = -1;
    int textWidthGiven = 0;
    WhileModal([this] { Diagram(); },
               [&](QDialog& box) {
                   frame = box.frameGeometry();
                   screen = box.screen()->availableGeometry();
                   const auto* text = box.findChild<QLabel*>("qt_msgbox_label");
                   textWidthNeeded = text->minimumSizeHint().width();
                   textWidthGiven = text->width();
                   QTest::keyClick(&box, Qt::Key_Return);
               });
    ReplaceMessageBoxes(&fixture->boxes);
    QVERIFY(!frame.isEmpty());
    QVERIFY2(screen.contains(frame), qPrintable(QString("%1 wide").arg(frame.width())));
    QVERIFY(textWidthNeeded >= 0 && textWidthNeeded <= textWidthGiven);
}

void InputBoundsTest::outOfMemoryIsABoxAndTheProgramGoesOn_data() {
    QTest::addColumn<SampleCommands>("failing");
    QTest::addColumn<Qt::Key>("command");
    QTest::addColumn<bool>("diagramShown");
    const SampleCommands real = RealSampleCommands;
    QTest::newRow("Calculate") << SampleCommands{CalculateRunsOutOfMemory, real.diagram,
                                                 real.readSampleFile}
                               << Qt::Key_U << false;
    QTest::newRow("Diagram") << SampleCommands{real.calculate, DiagramRunsOutOfMemory,
                                               real.readSampleFile}
                             << Qt::Key_M << false;
    QTest::newRow("import") << SampleCommands{real.calculate, real.diagram, ImportRunsOutOfMemory}
                            << Qt::Key_I << false;
}

void InputBoundsTest::outOfMemoryIsABoxAndTheProgramGoesOn() {
    QFETCH(SampleCommands, failing);
    QFETCH(Qt::Key, command);
    QFETCH(bool, diagramShown);
    SampleGrid& grid = fixture->Grid();
    SetLinearSample(grid);
    const SampleTable before = grid.Table();
    Calculate();
    const QStringList results = fixture->ValueTexts();
    fixture->commands = failing;
    if (command == Qt::Key_I)
        Import("1\t2\r\n");
    else
        QTest::keyClick(&fixture->Form1(), command, Qt::AltModifier);
    fixture->commands = RealSampleCommands;
    QCOMPARE(fixture->boxes.defaultErrors,
             (std::vector{std::pair{Title(), QString("Out of memory.")}}));
    QCOMPARE(fixture->windows->Form3.isVisible(), diagramShown);
    QCOMPARE(fixture->ValueTexts(), results);
    for (int row = 1; row <= SampleSize; ++row) {
        QCOMPARE(grid.Table().X(row), before.X(row));
        QCOMPARE(grid.Table().Y(row), before.Y(row));
    }
    SetLinearSample(grid, 3);
    Calculate();
    QCOMPARE(fixture->ValueTexts(), QStringList({"25,5", "77,5", "637,5", "1", "3", "1"}));
    QVERIFY(fixture->boxes.errorMessages.empty());
}

// What a paste under a limit of the address space ended in, as the child's exit status.
enum PasteOutcome { Pasted = 10, Refused, OutOfMemoryBox, Neither };

// In a child of its own, so that the limit and whatever the paste did stay there. The limit
// may lie below what the process holds already: then the paste has only the heap's free room.
PasteOutcome UnderLimit(rlim_t limitBytes, const std::function<void()>& paste,
                        const std::function<PasteOutcome()>& outcome) {
    const pid_t child = fork();
    if (child == 0) {
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        const rlimit lowered{limitBytes, limit.rlim_max};
        setrlimit(RLIMIT_AS, &lowered);
        paste();
        setrlimit(RLIMIT_AS, &limit);
        _exit(outcome());
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status)) return Neither;
    return static_cast<PasteOutcome>(WEXITSTATUS(status));
}

// 100 MB in 17 million lines of two numbers each.
QString HundredMegabyteBlock() {
    QString text;
    text.reserve(100'000'000);
    for (int line = 0; text.size() + 6 <= 100'000'000; ++line) {
        text += QString::number(10 + line % 90) + '\t' + QString::number(10 + line % 89) + '\n';
    }
    return text;
}

// A clipboard of 100 MB pasted with the address space limited from 300 MB to 1.3 GB: the block,
// or the out-of-memory box, and never a crash; into an open editor, a single line of 100 MB is
// refused, as any text longer than a cell.
void InputBoundsTest::largePasteUnderAMemoryLimitIsNoCrash() {
#ifdef __SANITIZE_ADDRESS__
    QSKIP("AddressSanitizer reserves more address space than any of these limits");
#endif
    if (QGuiApplication::platformName() != "offscreen") {
        QSKIP("a forked child would share the parent's connection to the display");
    }
    SampleGrid& grid = fixture->Grid();
    const QStatusBar& statusBar = *fixture->Form1().statusBar();
    const auto pressCtrlV = [] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    };
    const auto blockOutcome = [&] {
        const bool box = fixture->boxes.defaultErrors ==
                         std::vector{std::pair{Title(), QString("Out of memory.")}};
        if (box) return grid.Cell(2, SampleSize).empty() ? OutOfMemoryBox : Neither;
        const bool pasted = grid.Cell(2, SampleSize) == "59" &&
                            statusBar.currentMessage().startsWith("Вставлено строк: 50 из ");
        return pasted ? Pasted : Neither;
    };
    const auto editorOutcome = [&] {
        const bool unchanged =
            grid.Cell(1, 1) == "7" && OpenEditor() && OpenEditor()->text() == "7";
        return unchanged && fixture->boxes.defaultErrors.empty() ? Refused : Neither;
    };
    QApplication::clipboard()->setText(HundredMegabyteBlock());
    for (rlim_t megabytes = 300; megabytes <= 1300; megabytes += 100) {
        QVERIFY2(UnderLimit(megabytes << 20, pressCtrlV, blockOutcome) != Neither,
                 qPrintable(QString("a limit of %1 MB").arg(megabytes)));
    }
    QApplication::clipboard()->setText(QString(100'000'000, '8'));
    grid.SetCell(1, 1, "7");
    WindowFixture::Key(Qt::Key_F2);
    QVERIFY(OpenEditor());
    for (rlim_t megabytes = 300; megabytes <= 1300; megabytes += 100) {
        QVERIFY2(UnderLimit(megabytes << 20, pressCtrlV, editorOutcome) == Refused,
                 qPrintable(QString("a limit of %1 MB, in the editor").arg(megabytes)));
    }
}

SAMPLE2D_WINDOW_TEST_MAIN(InputBoundsTest)
#include "input_bounds_test.moc"
