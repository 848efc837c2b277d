// SPDX-License-Identifier: GPL-3.0-or-later
// Ctrl+P: the report's print preview from the main window and the diagram window.
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <string>

#include "app/solution_view/solution_window.h"
#include "app/tests/window_test_support.h"
#include "solution/worked_solution.h"

namespace {

QString PdfText(const QString& pdf) {
    QProcess process;
    process.start("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Key events that carry Cyrillic characters, which QTest's key names do not reach.
void TypeInto(QWidget* widget, const QString& text) {
    for (const QChar character : text) {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character),
                            Qt::NoModifier);
    }
}

}  // namespace

class ReportPreviewTest : public WindowTest {
    Q_OBJECT

private slots:
    void beforeCalculateSaysSo();
    void opensAndCloses_data();
    void opensAndCloses();
    void aCellChangedSinceCalculateIsNotReported();
    void aFailedCalculateSaysSo();
    void resultBlockMenuPrintsTheReport();
    void solutionWindowPrintsAtItsDigits();
    void printingToAPdfFileGivesWhatTheCommandWrites();
    void econometricsBoxAddsAndTakesAwayItsPage();

private:
    void FillAndCalculate();
    // Presses Ctrl+P and runs `whileOpen` in the preview, which must come up.
    void InPreview(const std::function<void(QPrintPreviewDialog&)>& whileOpen);
    // Opens the preview with `open`, prints it to a PDF file with the name typed into the
    // preview's field, and gives the file's text.
    QString PrintThroughThePreview(const std::function<void()>& open, const QString& name);
};

void ReportPreviewTest::FillAndCalculate() {
    for (int row = 1; row <= SampleSize; ++row) {
        fixture->Grid().SetCell(SampleTable::ColumnX, row, std::to_string(row));
        fixture->Grid().SetCell(SampleTable::ColumnY, row, std::to_string(3 * row % 17));
    }
    fixture->Button("ElPopupButton1").click();
    QVERIFY(fixture->boxes.errorMessages.empty());
}

void ReportPreviewTest::InPreview(const std::function<void(QPrintPreviewDialog&)>& whileOpen) {
    bool opened = false;
    WhileModal([] { WindowFixture::Key(Qt::Key_P, Qt::ControlModifier); },
               [&](QDialog& box) {
                   auto* preview = qobject_cast<QPrintPreviewDialog*>(&box);
                   QVERIFY(preview);
                   opened = true;
                   whileOpen(*preview);
               });
    QVERIFY(opened);
}

QString ReportPreviewTest::PrintThroughThePreview(const std::function<void()>& open,
                                                  const QString& name) {
    const QString printed = fixture->folder.filePath("printed.pdf");
    QFile::remove(printed);
    WhileModal(open, [&](QDialog& box) {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(&box);
        QVERIFY(dialog);
        TypeInto(dialog->findChild<QLineEdit*>("ReportName"), name);
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(printed);
        dialog->findChild<QPrintPreviewWidget*>()->print();
        dialog->accept();
    });
    return PdfText(printed);
}

void ReportPreviewTest::beforeCalculateSaysSo() {
    WindowFixture::Key(Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(fixture->boxes.errorMessages, std::vector<QString>{"Сначала нажмите Calculate"});
    QVERIFY(!QApplication::activeModalWidget());
}

void ReportPreviewTest::opensAndCloses_data() {
    QTest::addColumn<QString>("from");
    QTest::newRow("the main window") << "main";
    QTest::newRow("a cell being edited") << "editor";
    QTest::newRow("the diagram window") << "diagram";
}

// One or two pages, and the window it came from has the keyboard again afterwards.
void ReportPreviewTest::opensAndCloses() {
    QFETCH(QString, from);
    FillAndCalculate();
    QWidget* window = &fixture->Form1();
    if (from == "editor") {
        fixture->Grid().setFocus();
        WindowFixture::Key(Qt::Key_F2);
        QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    } else if (from == "diagram") {
        fixture->Button("ElPopupButton2").click();
        window = &fixture->windows->Form3;
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    InPreview([](QPrintPreviewDialog& dialog) {
        auto* preview = dialog.findChild<QPrintPreviewWidget*>();
        QVERIFY(preview);
        QTRY_VERIFY(preview->pageCount() >= 1);
        QVERIFY(preview->pageCount() <= 2);
        auto* name = dialog.findChild<QLineEdit*>("ReportName");
        QVERIFY(name);
        // Not hidden behind the tool bar's extension button where the screen has room.
        const int toolBarWidth = dialog.findChild<QToolBar*>()->sizeHint().width();
        if (dialog.screen()->availableGeometry().width() > toolBarWidth + 40)
            QTRY_VERIFY(name->isVisible());
        dialog.reject();
    });
    QVERIFY(fixture->boxes.errorMessages.empty());
    QVERIFY(fixture->boxes.defaultErrors.empty());
    QVERIFY(!QApplication::activeModalWidget());
    // The offscreen platform gives no activation back.
    if (QGuiApplication::platformName() == "xcb") QTRY_VERIFY(window->isActiveWindow());
}

// The report shows what the result labels show: the sample of the last Calculate.
void ReportPreviewTest::aCellChangedSinceCalculateIsNotReported() {
    FillAndCalculate();
    fixture->Grid().SetCell(SampleTable::ColumnY, 7, "семь");
    const QString text =
        PrintThroughThePreview([] { WindowFixture::Key(Qt::Key_P, Qt::ControlModifier); }, {});
    QVERIFY(fixture->boxes.errorMessages.empty());
    QVERIFY(!text.contains("семь"));
    QVERIFY(text.contains("25,5"));
}

void ReportPreviewTest::aFailedCalculateSaysSo() {
    FillAndCalculate();
    fixture->Grid().SetCell(SampleTable::ColumnY, 7, "семь");
    fixture->Button("ElPopupButton1").click();
    fixture->boxes.errorMessages.clear();
    WindowFixture::Key(Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(fixture->boxes.errorMessages, std::vector<QString>{"Сначала нажмите Calculate"});
}

void ReportPreviewTest::resultBlockMenuPrintsTheReport() {
    FillAndCalculate();
    QMenu* menu = fixture->OpenResultBlockMenu();
    QVERIFY(menu);
    QAction* print = menu->actions().at(2);
    QCOMPARE(print->text(), "Печать отчёта…");
    const QString text = PrintThroughThePreview(
        [&] {
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                              menu->actionGeometry(print).center());
        },
        {});
    QVERIFY(text.contains("Расчет параметров двумерной выборки"));
}

// From «Ход решения», at the digits of its box, by Ctrl+P and by the text's menu.
void ReportPreviewTest::solutionWindowPrintsAtItsDigits() {
    FillAndCalculate();
    WindowFixture::Key(Qt::Key_F3);
    SolutionWindow* window = fixture->Form1().Solution();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->findChild<QSpinBox*>("Digits")->setValue(12);
    const WorkedSolution solution = WorkedSolution::Solve(fixture->Grid().Table());
    const QString twelve = QString::fromStdString(solution.Text(Quantity::r, 12));
    const QString byKey = PrintThroughThePreview(
        [&] { QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier); }, {});
    QVERIFY2(byKey.contains(twelve), qPrintable(twelve));
    auto* view = window->findChild<QTextBrowser*>("SolutionView");
    // Through the window, which makes a context menu event of a right click.
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, Qt::NoModifier,
                      view->viewport()->mapTo(window, QPoint(20, 20)));
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QAction* print = menu->actions().back();
    QCOMPARE(print->text(), "Печать отчёта…");
    const QString byMenu = PrintThroughThePreview(
        [&] {
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                              menu->actionGeometry(print).center());
        },
        {});
    QCOMPARE(byMenu, byKey);
}

// The preview's own printing, to a PDF file, with a name typed into its field.
void ReportPreviewTest::printingToAPdfFileGivesWhatTheCommandWrites() {
    FillAndCalculate();
    const QString text = PrintThroughThePreview(
        [] { WindowFixture::Key(Qt::Key_P, Qt::ControlModifier); }, "Петров П. П.");
    QFile sample(fixture->folder.filePath("sample.txt"));
    QVERIFY(sample.open(QIODevice::WriteOnly));
    for (int row = 1; row <= SampleSize; ++row) {
        sample.write(QByteArray::number(row) + "\t" + QByteArray::number(3 * row % 17) + "\r\n");
    }
    sample.close();
    const QString written = fixture->folder.filePath("written.pdf");
    QProcess command;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LANG", "ru_RU.UTF-8");
    environment.remove("LC_ALL");
    environment.remove("LC_NUMERIC");
    command.setProcessEnvironment(environment);
    command.start(SAMPLE2D_PROGRAM,
                  {"--report", sample.fileName(), "-o", written, "--name", "Петров П. П."});
    QVERIFY(command.waitForFinished(60000));
    QCOMPARE(command.exitCode(), 0);
    QVERIFY(text.contains("Выполнил: Петров П. П."));
    QCOMPARE(text, PdfText(written));
}

// «Эконометрика» by the mouse and by the keyboard: the regression's page comes and goes.
void ReportPreviewTest::econometricsBoxAddsAndTakesAwayItsPage() {
    FillAndCalculate();
    InPreview([](QPrintPreviewDialog& dialog) {
        auto* preview = dialog.findChild<QPrintPreviewWidget*>();
        auto* box = dialog.findChild<QCheckBox*>("ReportEconometrics");
        QVERIFY(preview);
        QVERIFY(box);
        QVERIFY(!box->isChecked());
        QTRY_COMPARE(preview->pageCount(), 1);
        // On a narrow screen the tool bar's end is behind its extension button.
        if (auto* more = dialog.findChild<QToolButton*>("qt_toolbar_ext_button");
            more && more->isVisible() && !box->isVisible()) {
            QTest::mouseClick(more, Qt::LeftButton, Qt::NoModifier, more->rect().center());
        }
        QTRY_VERIFY(box->isVisible());
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
        QVERIFY(box->isChecked());
        QTRY_COMPARE(preview->pageCount(), 2);
        QVERIFY(box->hasFocus());
        QTest::keyClick(box, Qt::Key_Space);
        QVERIFY(!box->isChecked());
        QTRY_COMPARE(preview->pageCount(), 1);
        dialog.reject();
    });
    QVERIFY(fixture->boxes.errorMessages.empty());
    QVERIFY(fixture->boxes.defaultErrors.empty());
}

SAMPLE2D_WINDOW_TEST_MAIN(ReportPreviewTest)
#include "report_preview_test.moc"
