// SPDX-License-Identifier: GPL-3.0-or-later

// «Ход решения»: how it is reached, what it shows after each Calculate, its digits, copy and
// save; the value labels' tooltips.
#include <sys/stat.h>

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextTable>
#include <QToolTip>
#include <string>
#include <utility>
#include <vector>

#include "app/solution_view/check_window.h"
#include "app/solution_view/solution_window.h"
#include "sample_file/sample_file.h"
#include "solution/solution_document.h"
#include "solution/worked_solution.h"
#include "solution_window_samples.h"
#include "window_test_support.h"

namespace {

const QString NotCalculatedText = "Сначала нажмите Calculate";

// x̄ is exactly 0,12344999999999999998, which rounds to 0,1234; the main window's extended
// number for it lies just below that, and its text at 4 digits is 0,1235.
SampleTable WindowRoundsOtherwiseSample() {
    SampleTable table = NoisySample();
    for (int row = 1; row <= SampleSize; ++row) table.SetCell(SampleTable::ColumnX, row, "0");
    table.SetCell(SampleTable::ColumnX, 1, "6,17249999999999999");
    return table;
}

// The document's runs in order, each with its place on the line.
std::vector<std::pair<QString, QTextCharFormat::VerticalAlignment>> Runs(
    const QTextDocument& document) {
    std::vector<std::pair<QString, QTextCharFormat::VerticalAlignment>> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            runs.emplace_back(it.fragment().text(), it.fragment().charFormat().verticalAlignment());
    }
    return runs;
}

QString Utf8(const std::string& text) {
    return QString::fromStdString(text);
}

// A table of pairs, one TAB-separated pair a line.
QByteArray PairLines(const std::vector<std::pair<std::string, std::string>>& pairs) {
    QByteArray bytes;
    for (const auto& [x, y] : pairs) bytes += QByteArray::fromStdString(x + '\t' + y + '\n');
    return bytes;
}

// x = 1..n, y = 2x + 1: x̄ = (n + 1)/2 exactly.
std::vector<std::pair<std::string, std::string>> LinePairs(int n) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int x = 1; x <= n; ++x) pairs.emplace_back(std::to_string(x), std::to_string(2 * x + 1));
    return pairs;
}

SampleTable TableOf(const std::vector<std::pair<std::string, std::string>>& pairs) {
    SampleTable table;
    for (int row = 1; row <= static_cast<int>(pairs.size()); ++row) {
        table.SetCell(SampleTable::ColumnX, row, pairs[row - 1].first);
        table.SetCell(SampleTable::ColumnY, row, pairs[row - 1].second);
    }
    return table;
}

}  // namespace

class SolutionWindowTest : public WindowTest {
    Q_OBJECT

private slots:
    void savingNeverReplacesTheSampleFile();
    void f3BeforeAnyCalculateAsksForOne();
    void f3FromTheDiagramWindowShowsTheSolution();
    void resultBlockContextMenuOpensTheWindow();
    void rightClickOutsideTheResultBlockShowsNoMenu();
    void followsEachCalculate();
    void failedCalculateShowsTheCellThatDoesNotConvert();
    void firstRowsAloneGiveTheirSolutionAfterCalculatesError();
    void calculateStoppedByItsArithmeticShowsWhereAndTheExactSteps();
    void editingTheSampleAfterCalculateSaysSo();
    void digitBoxChangesEveryValue();
    void windowTextThatDiffersFromTheExactOneIsShownBeside();
    void tableNumbersStayWholeInNarrowColumns();
    void ctrlCCopiesTheWholeSolutionAsHtmlAndText();
    void ctrlCWithASelectionCopiesTheSelection();
    void theSolutionIsTypesetAndCopiesAsUnicode();
    void ctrlSSavesEachFileType_data();
    void ctrlSSavesEachFileType();
    void aTypedExtensionNamesTheFileType();
    void aFailedSaveShowsTheErrorBox();
    void aFailedSaveNamesItsCause_data();
    void aFailedSaveNamesItsCause();
    void valueLabelsExplainThemselves();
    void fitsTheScreenAndResizes();
    void closingTheMainWindowEndsTheProgramWithTheSolutionOpen();
    void ctrlOShowsAFileInTheWindowAloneUntilTheNextCalculate();
    void f4JudgesTheOpenedFileUntilTheNextCalculate();
    void aWrongLineOfTheOpenedFileIsNamedInABox();

private:
    void Calculate() const { fixture->KeyInMainWindow(Qt::Key_U, Qt::AltModifier); }
    SolutionWindow& OpenWithF3() const {
        SolutionWindow& window = fixture->OpenFromMainWindow(Qt::Key_F3, &TForm1::Solution);
        WaitUntilWorkedOut(window);
        return window;
    }
    // The texts are worked out away from the GUI thread: the window says «Считается…» until
    // they are there, as a user sees it.
    void WaitUntilWorkedOut(SolutionWindow& window) const {
        // A test that reads the window too early fails on what it reads.
        (void)QTest::qWaitFor(
            [&] {
                return window.findChild<QLabel*>("CalculatingLine")->isHidden() &&
                       View(window).toPlainText() != "Считается…";
            },
            10000);
    }
    QTextBrowser& View(SolutionWindow& window) const {
        return *window.findChild<QTextBrowser*>("SolutionView");
    }
    QString Shown(SolutionWindow& window) const {
        WaitUntilWorkedOut(window);
        return View(window).toPlainText();
    }
    QSpinBox& Digits(SolutionWindow& window) const {
        return *window.findChild<QSpinBox*>("Digits");
    }
    bool SaysSampleChanged(SolutionWindow& window) const {
        return !window.findChild<QWidget*>("SampleChangedLine")->isHidden();
    }
    QString SaveWithCtrlS(SolutionWindow& window, const QString& name, qsizetype fileType);
    // Ctrl+O in the window with the dialog's answer `name` in the test's folder, holding `bytes`;
    // returns once the window's title names the file or an error box came up.
    void OpenWithCtrlO(SolutionWindow& window, const QString& name, const QByteArray& bytes) const {
        const QString path = fixture->folder.filePath(name);
        WriteFile(path, bytes);
        fixture->dialogs.answer = path;
        const std::size_t boxes = fixture->boxes.errorMessages.size();
        QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
        QVERIFY(QTest::qWaitFor(
            [&] {
                return window.windowTitle().endsWith(name) ||
                       fixture->boxes.errorMessages.size() > boxes;
            },
            10000));
    }
};

void SolutionWindowTest::f3BeforeAnyCalculateAsksForOne() {
    QVERIFY(!fixture->Form1().Solution());
    SolutionWindow& window = OpenWithF3();
    QVERIFY(window.isVisible());
    QVERIFY(window.isActiveWindow());
    QCOMPARE(window.windowTitle(), "Ход решения");
    QCOMPARE(Shown(window), NotCalculatedText);
    QVERIFY(!SaysSampleChanged(window));
    // Nothing to copy or save yet.
    QApplication::clipboard()->setText("before");
    QTest::keyClick(&window, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), "before");
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(fixture->dialogs.proposedTypedNames.empty());
    // The main window stays usable beside it.
    fixture->Form1().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&fixture->Form1()));
    fixture->Enter(NoisySample());
    Calculate();
    QVERIFY(fixture->boxes.errorMessages.empty());
}

void SolutionWindowTest::f3FromTheDiagramWindowShowsTheSolution() {
    fixture->Enter(NoisySample());
    Calculate();
    QTest::keyClick(fixture->Form1().windowHandle(), Qt::Key_M, Qt::AltModifier);
    TForm3& form3 = fixture->windows->Form3;
    QVERIFY(QTest::qWaitForWindowActive(&form3));
    QTest::keyClick(&form3, Qt::Key_F3);
    SolutionWindow* window = fixture->Form1().Solution();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    QCOMPARE(Shown(*window), AsShown(NoisySample(), 4));
}

void SolutionWindowTest::resultBlockContextMenuOpensTheWindow() {
    TForm1& form1 = fixture->Form1();
    QMenu* menu = fixture->OpenResultBlockMenu();
    QVERIFY(menu);
    // «Ход решения…», «Проверить решение…», «Печать отчёта…», a separator and «Копировать
    // результаты».
    QCOMPARE(menu->actions().size(), 5);
    QAction* showSolution = menu->actions().front();
    QCOMPARE(showSolution->text(), "Ход решения…");
    QCOMPARE(showSolution->shortcut(), QKeySequence(Qt::Key_F3));
    QCOMPARE(menu->actions().at(1)->text(), "Проверить решение…");
    QCOMPARE(menu->actions().at(1)->shortcut(), QKeySequence(Qt::Key_F4));
    QCOMPARE(menu->actions().at(2)->text(), "Печать отчёта…");
    QCOMPARE(menu->actions().at(2)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    QVERIFY(menu->actions().at(3)->isSeparator());
    QCOMPARE(menu->actions().back()->text(), "Копировать результаты");
    QCOMPARE(menu->actions().back()->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                      menu->actionGeometry(showSolution).center());
    QTRY_VERIFY(form1.Solution() && form1.Solution()->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(form1.Solution()));
    QCOMPARE(Shown(*form1.Solution()), NotCalculatedText);
}

void SolutionWindowTest::rightClickOutsideTheResultBlockShowsNoMenu() {
    TForm1& form1 = fixture->Form1();
    auto* heading = form1.findChild<QLabel*>("Label22");
    QTest::mouseClick(form1.windowHandle(), Qt::RightButton, Qt::NoModifier,
                      heading->mapTo(&form1, heading->rect().center()));
    QCoreApplication::processEvents();
    QVERIFY(!QApplication::activePopupWidget());
    QVERIFY(!form1.Solution());
}

void SolutionWindowTest::followsEachCalculate() {
    fixture->Enter(NoisySample());
    Calculate();
    SolutionWindow& window = OpenWithF3();
    const QString first = Shown(window);
    QCOMPARE(first, AsShown(NoisySample(), 4));
    SampleTable changed = NoisySample();
    changed.SetCell(SampleTable::ColumnY, 7, "1000");
    fixture->Enter(changed);
    Calculate();
    QCOMPARE(Shown(window), AsShown(changed, 4));
    QVERIFY(!SaysSampleChanged(window));
    // A hidden window catches up when it is shown again.
    window.close();
    fixture->Enter(NoisySample());
    Calculate();
    OpenWithF3();
    QCOMPARE(Shown(window), first);
}

void SolutionWindowTest::failedCalculateShowsTheCellThatDoesNotConvert() {
    fixture->Enter(NoisySample());
    Calculate();
    SolutionWindow& window = OpenWithF3();
    fixture->Grid().SetCell(SampleTable::ColumnY, 12, "1,2,3");
    Calculate();
    QCOMPARE(fixture->boxes.errorMessages.size(), 1u);
    QCOMPARE(Shown(window),
             "Ввод значений произведен некорректно: в строке 12 значение y «1,2,3» не является "
             "числом.");
    QVERIFY(!SaysSampleChanged(window));
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(fixture->dialogs.proposedTypedNames.empty());
}

// Twelve filled rows: Calculate says its error as ever, F3 works the twelve pairs out and says
// why the main window did not; one more cell in row 14 makes it Calculate's error everywhere.
void SolutionWindowTest::firstRowsAloneGiveTheirSolutionAfterCalculatesError() {
    for (int row = 1; row <= 12; ++row) {
        fixture->Grid().SetCell(SampleTable::ColumnX, row, std::to_string(row));
        fixture->Grid().SetCell(SampleTable::ColumnY, row, std::to_string(2 * row + 1));
    }
    Calculate();
    QCOMPARE(fixture->boxes.errorMessages.size(), 1u);
    SolutionWindow& window = OpenWithF3();
    const QString shown = Shown(window);
    QVERIFY2(shown.startsWith("n = 12: строки 13–50 пусты; главное окно считает только выборку "
                              "из 50 пар\n"),
             qPrintable(shown));
    QVERIFY2(shown.contains("= 6,5"), qPrintable(shown));
    fixture->Grid().SetCell(SampleTable::ColumnX, 14, "7");
    Calculate();
    QCOMPARE(fixture->boxes.errorMessages.size(), 2u);
    QVERIFY2(Shown(window).startsWith("Ввод значений произведен некорректно: в строке 13"),
             qPrintable(Shown(window)));
}

// All x equal: the main window stops at R's 0/0; the exact solution still has every step that
// is defined, and says why r is not.
void SolutionWindowTest::calculateStoppedByItsArithmeticShowsWhereAndTheExactSteps() {
    SampleTable constantX = NoisySample();
    for (int row = 1; row <= SampleSize; ++row) constantX.SetCell(SampleTable::ColumnX, row, "3");
    fixture->Enter(constantX);
    Calculate();
    QCOMPARE(fixture->boxes.errorMessages.size(), 1u);
    SolutionWindow& window = OpenWithF3();
    const WorkedSolution solution = WorkedSolution::Solve(constantX);
    QVERIFY(!solution.WindowFailure().empty());
    QVERIFY(Shown(window).contains(Utf8(solution.WindowFailure())));
    QVERIFY(Shown(window).contains(Utf8(solution.UndefinedReason(Quantity::r))));
    QCOMPARE(Shown(window), AsShown(constantX, 4));
    // The value labels that this Calculate wrote explain themselves from it.
    QCOMPARE(fixture->Label("Label5"), "3");
    QVERIFY(fixture->Form1()
                .ResultLabelOf(ResultLabel::MeanX)
                .toolTip()
                .contains(Utf8(StepLine(solution, Quantity::mean_x, 10)).toHtmlEscaped()));
}

void SolutionWindowTest::editingTheSampleAfterCalculateSaysSo() {
    fixture->Enter(NoisySample());
    Calculate();
    SolutionWindow& window = OpenWithF3();
    QVERIFY(!SaysSampleChanged(window));
    const QString shown = Shown(window);
    // Typed into the grid, as the user does.
    fixture->Form1().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&fixture->Form1()));
    fixture->Grid().setFocus();
    WindowFixture::Type("9");
    WindowFixture::Key(Qt::Key_Return);
    QCOMPARE(fixture->Grid().Cell(1, 1), "9");
    QVERIFY(SaysSampleChanged(window));
    QCOMPARE(Shown(window), shown);
    // Back to the calculated text: the sample is the calculated one again.
    WindowFixture::Type("1");
    WindowFixture::Key(Qt::Key_Return);
    QVERIFY(!SaysSampleChanged(window));
    WindowFixture::Type("9");
    WindowFixture::Key(Qt::Key_Return);
    QVERIFY(SaysSampleChanged(window));
    Calculate();
    QVERIFY(!SaysSampleChanged(window));
    // A window first opened after the edit says so at once.
    ShowNewWindows();
    fixture->Enter(NoisySample());
    Calculate();
    fixture->Grid().SetCell(SampleTable::ColumnX, 3, "");
    QVERIFY(SaysSampleChanged(OpenWithF3()));
}

void SolutionWindowTest::digitBoxChangesEveryValue() {
    fixture->Enter(NoisySample());
    Calculate();
    SolutionWindow& window = OpenWithF3();
    QSpinBox& digits = Digits(window);
    QCOMPARE(digits.value(), 4);
    QCOMPARE(digits.minimum(), 2);
    QCOMPARE(digits.maximum(), 15);
    const WorkedSolution solution = WorkedSolution::Solve(NoisySample());
    digits.setFocus();
    QTest::keyClick(&digits, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&digits, "15");
    QCOMPARE(digits.value(), 15);
    QCOMPARE(Shown(window), AsShown(NoisySample(), 15));
    QTest::keyClick(&digits, Qt::Key_Down);
    QCOMPARE(Shown(window), AsShown(NoisySample(), 14));
    for (int press = 0; press < 20; ++press) QTest::keyClick(&digits, Qt::Key_Down);
    QCOMPARE(digits.value(), 2);
    QCOMPARE(Shown(window), AsShown(NoisySample(), 2));
    QVERIFY(Shown(window).contains(Utf8(solution.Text(Quantity::r, 2))));
}

void SolutionWindowTest::windowTextThatDiffersFromTheExactOneIsShownBeside() {
    fixture->Enter(WindowRoundsOtherwiseSample());
    Calculate();
    QCOMPARE(fixture->Label("Label5"), "0,1235");
    SolutionWindow& window = OpenWithF3();
    QVERIFY2(Shown(window).contains("в окне: 0,1235; точно: 0,1234"), qPrintable(Shown(window)));
    // Where the two agree, one value is enough.
    QVERIFY(!Shown(window).contains("в окне: " + fixture->Label("Label6")));
}

// The installed example at four digits has 0,06111 in its narrow e² column, which the view once
// broke after the comma; at 15 digits every column is crowded, and the table scrolls instead.
void SolutionWindowTest::tableNumbersStayWholeInNarrowColumns() {
    fixture->Enter(ReadSampleTable(SAMPLE2D_EXAMPLE_SAMPLE));
    Calculate();
    SolutionWindow& window = OpenWithF3();
    QSpinBox& digits = Digits(window);
    digits.setFocus();
    for (const char* chosen : {"2", "4", "15"}) {
        QTest::keyClick(&digits, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&digits, chosen);
        WaitUntilWorkedOut(window);
        QTextDocument& document = *View(window).document();
        // Laid out whole, not only as far as the view shows.
        (void)document.documentLayout()->documentSize();
        int tables = 0;
        for (QTextFrame* frame : document.rootFrame()->childFrames()) {
            const auto* table = qobject_cast<QTextTable*>(frame);
            if (!table) continue;
            ++tables;
            // The headings, over the first piece, may take two lines.
            for (int row = tables == 1 ? 1 : 0; row < table->rows(); ++row) {
                for (int column = 0; column < table->columns(); ++column) {
                    const QTextTableCell cell = table->cellAt(row, column);
                    for (auto block = cell.begin(); !block.atEnd(); ++block) {
                        const QTextBlock text = block.currentBlock();
                        QVERIFY2(text.layout()->lineCount() <= 1,
                                 qPrintable(QString("%1 digits: %2").arg(chosen, text.text())));
                    }
                }
            }
        }
        QVERIFY(tables > 0);
    }
}

void SolutionWindowTest::ctrlCCopiesTheWholeSolutionAsHtmlAndText() {
    fixture->Enter(NoisySample());
    Calculate();
    SolutionWindow& window = OpenWithF3();
    const SolutionDocument document =
        BuildSolutionDocument(WorkedSolution::Solve(NoisySample()), 4);
    for (QWidget* focus :
         {static_cast<QWidget*>(&View(window)), static_cast<QWidget*>(&Digits(window))}) {
        QApplication::clipboard()->clear();
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
        const QMimeData* copied = QApplication::clipboard()->mimeData();
        QVERIFY(copied->hasHtml());
        QVERIFY(copied->hasText());
        QCOMPARE(copied->html(), Utf8(RenderHtml(document)));
        QVERIFY(copied->html().contains("<table"));
        QCOMPARE(copied->text(), Utf8(RenderPlainText(document)));
    }
}

void SolutionWindowTest::ctrlCWithASelectionCopiesTheSelection() {
    fixture->Enter(NoisySample());
    Calculate();
    SolutionWindow& window = OpenWithF3();
    QTextBrowser& view = View(window);
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_End, Qt::ShiftModifier);
    const QString selected = view.textCursor().selectedText();
    QVERIFY(!selected.isEmpty());
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), selected);
}

// The window sets a power of ten with a superscript exponent and the «в» of Dв(x) below the
// line, never an underscore or a hyphen for a minus; Ctrl+C gives the same in plain Unicode.
void SolutionWindowTest::theSolutionIsTypesetAndCopiesAsUnicode() {
    fixture->Enter(FallingSample());
    Calculate();
    SolutionWindow& window = OpenWithF3();
    const auto runs = Runs(*View(window).document());
    bool powerOfTen = false;
    bool subscriptB = false;
    for (std::size_t i = 1; i < runs.size(); ++i) {
        powerOfTen |= runs[i].second == QTextCharFormat::AlignSuperScript &&
                      runs[i - 1].first.endsWith("·10") &&
                      QRegularExpression("^−?\\d+$").match(runs[i].first).hasMatch();
        subscriptB |= runs[i].second == QTextCharFormat::AlignSubScript && runs[i].first == "в" &&
                      runs[i - 1].first.endsWith("D");
    }
    QVERIFY(powerOfTen);
    QVERIFY(subscriptB);
    const QRegularExpression hyphenMinus("-\\d");
    const QString shown = View(window).toPlainText();
    QVERIFY(!shown.contains('_'));
    QVERIFY2(!shown.contains(hyphenMinus), qPrintable(hyphenMinus.match(shown).captured()));

    View(window).setFocus();
    QTest::keyClick(&View(window), Qt::Key_C, Qt::ControlModifier);
    const QString copied = QApplication::clipboard()->text();
    QVERIFY(copied.contains("Dв(x)"));
    QVERIFY(copied.contains("r(x,y) = "));
    QVERIFY(copied.contains(QRegularExpression("·10[⁻⁰¹²³⁴⁵⁶⁷⁸⁹]+")));
    QVERIFY(copied.contains(QRegularExpression("= −\\d")));
    QVERIFY(!copied.contains('_'));
    QVERIFY(!copied.contains(hyphenMinus));
}

void SolutionWindowTest::ctrlSSavesEachFileType_data() {
    QTest::addColumn<qsizetype>("fileType");
    QTest::addColumn<QString>("extension");
    QTest::newRow("ODT") << qsizetype{0} << "odt";
    QTest::newRow("HTML") << qsizetype{1} << "html";
    QTest::newRow("text") << qsizetype{2} << "txt";
    QTest::newRow("report") << qsizetype{3} << "pdf";
}

QString SolutionWindowTest::SaveWithCtrlS(SolutionWindow& window, const QString& name,
                                          qsizetype fileType) {
    fixture->dialogs.answer = fixture->folder.filePath(name);
    fixture->dialogs.fileType = fileType;
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    return fixture->dialogs.answer.value_or(QString());
}

void SolutionWindowTest::ctrlSSavesEachFileType() {
    QFETCH(qsizetype, fileType);
    QFETCH(QString, extension);
    fixture->Enter(NoisySample());
    Calculate();
    SolutionWindow& window = OpenWithF3();
    SaveWithCtrlS(window, "решение", fileType);
    QCOMPARE(fixture->dialogs.proposedTypedNames, std::vector<QString>{"Ход решения"});
    QCOMPARE(fixture->dialogs.offeredFileTypes,
             QStringList({"Документ ODF (*.odt)", "Веб-страница HTML (*.html)",
                          "Текст UTF-8 (*.txt)", "Отчёт PDF (*.pdf)"}));
    QVERIFY(fixture->boxes.errorMessages.empty());
    const QString path = fixture->folder.filePath("решение." + extension);
    const QByteArray bytes = FileBytes(path);
    const SolutionDocument document =
        BuildSolutionDocument(WorkedSolution::Solve(NoisySample()), 4);
    if (extension == "odt") {
        // A zip archive, as every OpenDocument file is.
        QVERIFY(bytes.startsWith("PK"));
        QVERIFY(bytes.contains("application/vnd.oasis.opendocument.text"));
    } else if (extension == "html") {
        QCOMPARE(bytes, QByteArray::fromStdString(RenderHtml(document)));
    } else if (extension == "pdf") {
        // The report's own tests read its pages.
        QVERIFY(bytes.startsWith("%PDF-"));
    } else {
        QCOMPARE(bytes, QByteArray::fromStdString(RenderPlainText(document)));
    }
    // The next save proposes the name just saved.
    SaveWithCtrlS(window, "второе", fileType);
    QCOMPARE(fixture->dialogs.proposedTypedNames.back(), path);
}

void SolutionWindowTest::aTypedExtensionNamesTheFileType() {
    fixture->Enter(NoisySample());
    Calculate();
    SolutionWindow& window = OpenWithF3();
    SaveWithCtrlS(window, "решение.TXT", 0);
    const QByteArray bytes = FileBytes(fixture->folder.filePath("решение.TXT"));
    QCOMPARE(bytes, QByteArray::fromStdString(RenderPlainText(
                        BuildSolutionDocument(WorkedSolution::Solve(NoisySample()), 4))));
    QVERIFY(!QFile::exists(fixture->folder.filePath("решение.TXT.odt")));
}

void SolutionWindowTest::aFailedSaveShowsTheErrorBox() {
    fixture->Enter(NoisySample());
    Calculate();
    SolutionWindow& window = OpenWithF3();
    // Cancelled: nothing happens.
    fixture->dialogs.answer.reset();
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(fixture->boxes.errorMessages.empty());
    const QString path = SaveWithCtrlS(window, "нет такой папки/решение.odt", 0);
    QCOMPARE(fixture->boxes.errorMessages,
             std::vector<QString>{"Не удалось сохранить ход решения в файл «" + path +
                                  "»: нет такой папки"});
}

void SolutionWindowTest::aFailedSaveNamesItsCause_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cause");
    QTest::newRow("a folder") << "папка.txt"
                              << "это папка";
    QTest::newRow("a pipe") << "канал.txt"
                            << "не обычный файл (канал, устройство или сокет)";
    QTest::newRow("a link loop") << "петля.txt"
                                 << "цикл символических ссылок";
    QTest::newRow("a file as a folder") << "решение.txt/второе.txt"
                                        << "часть пути — не папка";
}

// The box says why, in Russian, as the check window's does, and nothing is written.
void SolutionWindowTest::aFailedSaveNamesItsCause() {
    QFETCH(QString, name);
    QFETCH(QString, cause);
    QVERIFY(QDir(fixture->folder.path()).mkdir("папка.txt"));
    QCOMPARE(mkfifo(QFile::encodeName(fixture->folder.filePath("канал.txt")).constData(), 0600), 0);
    QVERIFY(QFile::link("петля.txt", fixture->folder.filePath("петля.txt")));
    WriteFile(fixture->folder.filePath("решение.txt"), "old");
    fixture->Enter(NoisySample());
    Calculate();
    SolutionWindow& window = OpenWithF3();
    const QString path = SaveWithCtrlS(window, name, 2);
    QCOMPARE(
        fixture->boxes.errorMessages,
        std::vector<QString>{"Не удалось сохранить ход решения в файл «" + path + "»: " + cause});
    QCOMPARE(FileBytes(fixture->folder.filePath("решение.txt")), QByteArray("old"));
    QCOMPARE(QDir(fixture->folder.path())
                 .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System),
             QStringList({"канал.txt", "папка.txt", "петля.txt", "решение.txt"}));
}

void SolutionWindowTest::valueLabelsExplainThemselves() {
    TForm1& form1 = fixture->Form1();
    for (ResultLabel label : {ResultLabel::MeanX, ResultLabel::CorrXY}) {
        QVERIFY(form1.ResultLabelOf(label).toolTip().isEmpty());
    }
    fixture->Enter(NoisySample());
    Calculate();
    const WorkedSolution solution = WorkedSolution::Solve(NoisySample());
    const std::pair<ResultLabel, Quantity> labels[] = {
        {ResultLabel::MeanX, Quantity::mean_x}, {ResultLabel::MeanY, Quantity::mean_y},
        {ResultLabel::CovXY, Quantity::R},      {ResultLabel::CorrXY, Quantity::r},
        {ResultLabel::A1, Quantity::a1},        {ResultLabel::A0, Quantity::a0}};
    for (const auto& [label, quantity] : labels) {
        QLabel& valueLabel = form1.ResultLabelOf(label);
        QTest::mouseMove(form1.windowHandle(), valueLabel.mapTo(&form1, QPoint(2, 2)));
        QTRY_VERIFY(QToolTip::isVisible());
        QTextDocument shown;
        shown.setHtml(QToolTip::text());
        QStringList expected{Utf8(StepLine(solution, quantity, 10))};
        if (label == ResultLabel::CorrXY) {
            expected << Utf8(StepLine(solution, Quantity::t, 10)) << Utf8(solution.Conclusion());
        }
        expected << "F3 — ход решения, F4 — проверить решение, Ctrl+P — отчёт";
        QCOMPARE(shown.toPlainText(), expected.join(QChar::LineFeed));
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
    }
}

// The designed size on a large screen, within the screen on a small one, and resizable.
void SolutionWindowTest::fitsTheScreenAndResizes() {
    fixture->Enter(NoisySample());
    Calculate();
    SolutionWindow& window = OpenWithF3();
    const QRect screen = window.screen()->availableGeometry();
    QVERIFY(window.frameGeometry().width() <= screen.width());
    QVERIFY(window.frameGeometry().height() <= screen.height());
    QVERIFY(window.width() >= std::min(700, screen.width() * 8 / 10));
    QVERIFY(window.minimumSize().width() < window.width());
    QVERIFY(window.maximumSize().width() > window.width());
    window.resize(520, 320);
    QTRY_COMPARE(window.size(), QSize(520, 320));
    QVERIFY(View(window).verticalScrollBar()->isVisible());
}

void SolutionWindowTest::closingTheMainWindowEndsTheProgramWithTheSolutionOpen() {
    OpenWithF3();
    QCOMPARE(fixture->RunLoopAndCloseTheMainWindow(), WindowFixture::LoopEnded);
}

// The sample's own file, imported or exported, is never replaced by what the window saves.
void SolutionWindowTest::savingNeverReplacesTheSampleFile() {
    const QString imported = fixture->folder.filePath("выборка.txt");
    WriteSampleFile(QFile::encodeName(imported).toStdString(), NoisySample());
    fixture->Form1().ImportFile(QFile::encodeName(imported).toStdString());
    Calculate();
    SolutionWindow& window = OpenWithF3();
    VerifySavingKeepsTheSampleFile(*fixture, window, imported);
}

SAMPLE2D_WINDOW_TEST_MAIN(SolutionWindowTest)
#include "solution_window_test.moc"

// A file opened by Ctrl+O is worked out in «Ход решения» alone: the grid and the main window's
// results keep the grid's sample, and the next Calculate takes the window back to it.
void SolutionWindowTest::ctrlOShowsAFileInTheWindowAloneUntilTheNextCalculate() {
    fixture->Enter(NoisySample());
    Calculate();
    const QStringList gridResults = fixture->ValueTexts();
    SolutionWindow& window = OpenWithF3();
    OpenWithCtrlO(window, "пары.txt", PairLines(LinePairs(50)));
    QCOMPARE(fixture->dialogs.proposedOpenNames.size(), 1u);
    QCOMPARE(window.windowTitle(), "Ход решения — пары.txt");
    QCOMPARE(Shown(window), AsShown(TableOf(LinePairs(50)), 4));
    QVERIFY(!SaysSampleChanged(window));
    QVERIFY(fixture->boxes.errorMessages.empty());
    for (int row = 1; row <= SampleSize; ++row) {
        QCOMPARE(fixture->Grid().Cell(SampleTable::ColumnX, row), NoisySample().X(row));
        QCOMPARE(fixture->Grid().Cell(SampleTable::ColumnY, row), NoisySample().Y(row));
    }
    QCOMPARE(fixture->ValueTexts(), gridResults);
    Calculate();
    QCOMPARE(window.windowTitle(), "Ход решения");
    QCOMPARE(Shown(window), AsShown(NoisySample(), 4));
}

// The check judges the sample that «Ход решения» shows: twelve pairs of the file with x̄ = 6,5,
// then the grid's, whose x̄ is 25,5, after Calculate. Nothing of the twelve pairs' document is
// read here.
void SolutionWindowTest::f4JudgesTheOpenedFileUntilTheNextCalculate() {
    fixture->Enter(NoisySample());
    Calculate();
    SolutionWindow& window = OpenWithF3();
    OpenWithCtrlO(window, "twelve.txt", PairLines(LinePairs(12)));
    QCOMPARE(window.windowTitle(), "Ход решения — twelve.txt");
    QTest::keyClick(&window, Qt::Key_F4);
    CheckWindow* check = fixture->Form1().Check();
    QVERIFY(check);
    QVERIFY(QTest::qWaitForWindowActive(check));
    auto* meanX = check->findChild<QLineEdit*>("Field_mean_x");
    QTRY_VERIFY(meanX->isVisible());
    QTest::mouseClick(meanX, Qt::LeftButton);
    QTRY_VERIFY(meanX->hasFocus());
    QTest::keyClicks(meanX, "6,5");
    auto* verdict = check->findChild<QLabel*>("Verdict_mean_x");
    QTRY_COMPARE(verdict->text(), "верно");
    Calculate();
    QTRY_VERIFY2(verdict->text().startsWith("неверно"), qPrintable(verdict->text()));
    QTest::keyClick(meanX, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(meanX, "25,5");
    QTRY_COMPARE(verdict->text(), "верно");
}

// A line of the file that holds no pair: the box names the file and the line, and the window
// keeps what it showed.
void SolutionWindowTest::aWrongLineOfTheOpenedFileIsNamedInABox() {
    fixture->Enter(NoisySample());
    Calculate();
    SolutionWindow& window = OpenWithF3();
    const QString before = Shown(window);
    std::vector<std::pair<std::string, std::string>> pairs = LinePairs(12);
    pairs[6].second = "7y";
    OpenWithCtrlO(window, "bad.txt", PairLines(pairs));
    QCOMPARE(fixture->boxes.errorMessages.size(), 1u);
    const QString& message = fixture->boxes.errorMessages.front();
    QVERIFY2(message.startsWith("Не удалось открыть выборку «" +
                                fixture->folder.filePath("bad.txt") + "»: "),
             qPrintable(message));
    QVERIFY2(message.contains("строка 7"), qPrintable(message));
    QVERIFY2(message.contains("«7y»"), qPrintable(message));
    QCOMPARE(window.windowTitle(), "Ход решения");
    QCOMPARE(Shown(window), before);
}
