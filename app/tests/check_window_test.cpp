// SPDX-License-Identifier: GPL-3.0-or-later
// «Проверить решение»: how it is reached, the fields judged as they are typed, the marks and
// the summary, the exact value on request, saving and loading the answers.
#include <sys/stat.h>

#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>

#include "app/solution_view/check_window.h"
#include "app/solution_view/solution_window.h"
#include "check/tests/samples.h"
#include "sample_file/sample_file.h"
#include "window_test_support.h"

namespace {

const QString NotCalculatedText = "Сначала нажмите Calculate";

// r = 0,9465: x̄ = 21,51, D_B(x) = 45,16, s²x = 46,09 at four digits; F = 412,84, t_a1 = 20,318,
// A = 7,0450 %, Э = 0,71139, a1н(0,95) = 0,46923, x_p = 1,07·x̄ = 23,0157, ŷ_p = 16,5301,
// m_ŷp = 1,23069 and m_ȳp = 0,176516, t(0,975; 48) = 2,010635.
SampleTable DirectSample() {
    return Samples().front().table;
}

// x = 1…12, y = x + 7x mod 13, one TAB-separated pair a line: F = 150/7, |T| = √F = 4,629;
// t(0,975; 10) = 2,228139, so F(0,95; 1; 10) = 4,9646.
QByteArray TwelvePairsFile() {
    QByteArray bytes;
    for (int x = 1; x <= 12; ++x)
        bytes += QByteArray::number(x) + '\t' + QByteArray::number(x + 7 * x % 13) + '\n';
    return bytes;
}

}  // namespace

class CheckWindowTest : public WindowTest {
    Q_OBJECT

private slots:
    void savingNeverReplacesTheSampleFile();
    void f4BeforeAnyCalculateAsksForOne();
    void f4FromTheDiagramWindowAndTheSolutionWindowsButton();
    void resultBlockContextMenuHasTheCheck();
    void eachFieldIsJudgedAsItIsTyped();
    void aWrongStepIsNamedAndLaterOnesFollowFromIt();
    void revealShowsTheCurrentFieldsExactValueAlone();
    void aLongValueAfterRevealIsJudgedAtFortyDigits();
    void ctrlSSavesTheAnswersWithTheirVerdicts();
    void ctrlOLoadsAnAnswersFileAndTellsTheSkippedLines();
    void aFileThatFailsIsNamedWithItsCause();
    void aNewCalculateJudgesAgain();
    void studentsLawNamesTheSamplesOwnFreedom();
    void theRegressionsFieldsAreJudgedAsTheyAreTyped();
    void anAnswersFileOfTheRegressionsQuantitiesIsJudged();
    void aSampleOpenedInTheSolutionWindowIsJudgedWithItsOwnK();

private:
    void Calculate() const { fixture->KeyInMainWindow(Qt::Key_U, Qt::AltModifier); }
    CheckWindow& OpenWithF4() const {
        return fixture->OpenFromMainWindow(Qt::Key_F4, &TForm1::Check);
    }
    static QLineEdit& Field(CheckWindow& window, const QString& name) {
        return *window.findChild<QLineEdit*>("Field_" + name);
    }
    static QString Mark(CheckWindow& window, const QString& name) {
        return window.findChild<QLabel*>("Mark_" + name)->text();
    }
    static QString Verdict(CheckWindow& window, const QString& name) {
        return window.findChild<QLabel*>("Verdict_" + name)->text();
    }
    static QString Title(CheckWindow& window, const QString& name) {
        return window.findChild<QLabel*>("Title_" + name)->text();
    }
    static QString Summary(CheckWindow& window) {
        return window.findChild<QLabel*>("Summary")->text();
    }
    // Clicks the field and types the text key by key.
    static void TypeInto(CheckWindow& window, const QString& name, const QString& text) {
        QLineEdit& field = Field(window, name);
        QTest::mouseClick(&field, Qt::LeftButton);
        QTRY_VERIFY(field.hasFocus());
        Type(field, text);
    }
    // Key by key; a letter no ASCII key gives arrives as a keyboard layout would send it.
    static void Type(QLineEdit& field, const QString& text) {
        for (const QChar character : text) {
            if (character.unicode() < 0x80) {
                QTest::keyClick(&field, char(character.unicode()));
            } else {
                QTest::sendKeyEvent(QTest::Click, &field, Qt::Key_unknown, QString(character),
                                    Qt::NoModifier);
            }
        }
    }
};

void CheckWindowTest::f4BeforeAnyCalculateAsksForOne() {
    QVERIFY(!fixture->Form1().Check());
    CheckWindow& window = OpenWithF4();
    QCOMPARE(window.windowTitle(), "Проверить решение");
    auto* notCalculated = window.findChild<QLabel*>("NotCalculated");
    QVERIFY(notCalculated->isVisible());
    QCOMPARE(notCalculated->text(), NotCalculatedText);
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    QVERIFY(fixture->dialogs.proposedSaveNames.empty());
    QVERIFY(fixture->dialogs.proposedOpenNames.empty());
    // A failed Calculate is no Calculate to check against.
    fixture->Grid().SetCell(SampleTable::ColumnX, 1, "x");
    Calculate();
    QCOMPARE(fixture->boxes.errorMessages.size(), 1u);
    QVERIFY(notCalculated->isVisible());
    // Non-modal: the main window goes on beside it.
    fixture->Enter(DirectSample());
    Calculate();
    QTRY_VERIFY(!notCalculated->isVisible());
    QVERIFY(Field(window, "mean_x").isVisible());
}

void CheckWindowTest::f4FromTheDiagramWindowAndTheSolutionWindowsButton() {
    fixture->Enter(DirectSample());
    Calculate();
    QTest::keyClick(fixture->Form1().windowHandle(), Qt::Key_M, Qt::AltModifier);
    TForm3& form3 = fixture->windows->Form3;
    QVERIFY(QTest::qWaitForWindowActive(&form3));
    QTest::keyClick(&form3, Qt::Key_F4);
    CheckWindow* window = fixture->Form1().Check();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->hide();
    form3.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form3));
    QTest::keyClick(&form3, Qt::Key_F3);
    SolutionWindow* solution = fixture->Form1().Solution();
    QVERIFY(solution && QTest::qWaitForWindowActive(solution));
    auto* button = solution->findChild<QPushButton*>("CheckSolutionButton");
    QVERIFY(button);
    QCOMPARE(button->text(), "Проверить решение…");
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowActive(window));
}

void CheckWindowTest::resultBlockContextMenuHasTheCheck() {
    TForm1& form1 = fixture->Form1();
    QMenu* menu = fixture->OpenResultBlockMenu();
    QVERIFY(menu);
    QAction* check = menu->actions().at(1);
    QCOMPARE(check->text(), "Проверить решение…");
    QCOMPARE(check->shortcut(), QKeySequence(Qt::Key_F4));
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(check).center());
    QTRY_VERIFY(form1.Check() && form1.Check()->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(form1.Check()));
}

void CheckWindowTest::eachFieldIsJudgedAsItIsTyped() {
    fixture->Enter(DirectSample());
    Calculate();
    CheckWindow& window = OpenWithF4();
    QCOMPARE(Summary(window), "Ответов нет: ничего не принято");
    TypeInto(window, "mean_x", "2");
    QCOMPARE(Mark(window, "mean_x"), "✗");
    QTest::keyClick(&Field(window, "mean_x"), Qt::Key_1);
    QCOMPARE(Mark(window, "mean_x"), "≈");
    QCOMPARE(Verdict(window, "mean_x"), "почти верно — ошибка в последней цифре: округлите точнее");
    Type(Field(window, "mean_x"), ".5");
    QCOMPARE(Mark(window, "mean_x"), "✓");
    QCOMPARE(Verdict(window, "mean_x"), "верно");
    QTest::keyClick(&Field(window, "mean_x"), Qt::Key_2);
    QCOMPARE(Mark(window, "mean_x"), "≈");
    QCOMPARE(Verdict(window, "mean_x").left(11), "почти верно");
    TypeInto(window, "r", "0,9");
    QCOMPARE(Verdict(window, "r"), "слишком грубо — нужны хотя бы две значащие цифры");
    Field(window, "r").clear();
    QTest::keyClick(&Field(window, "mean_x"), Qt::Key_Backspace);
    QTest::keyClick(&Field(window, "mean_x"), Qt::Key_1);
    QCOMPARE(Mark(window, "mean_x"), "✓");
    TypeInto(window, "sum_xy", "18 110,8");
    QCOMPARE(Mark(window, "sum_xy"), "✓");
    TypeInto(window, "r", "abc");
    QCOMPARE(Mark(window, "r"), "?");
    QCOMPARE(Summary(window), "Верно 2 из 3");
    TypeInto(window, "strength", "прямая весьма высокая");
    QCOMPARE(Mark(window, "strength"), "✓");
}

void CheckWindowTest::aWrongStepIsNamedAndLaterOnesFollowFromIt() {
    fixture->Enter(DirectSample());
    Calculate();
    CheckWindow& window = OpenWithF4();
    TypeInto(window, "s2_x", "45,16");
    QCOMPARE(Mark(window, "s2_x"), "✗");
    QCOMPARE(Verdict(window, "s2_x"), "неверно — Dв(x) вместо s²ₓ (делитель n вместо n − 1)");
    TypeInto(window, "s_x", "6,72");
    QCOMPARE(Verdict(window, "s_x"), "неверно, но следует из вашего значения s²ₓ");
    QCOMPARE(Summary(window), "Верно 0 из 2; первая ошибка: s²ₓ");
}

void CheckWindowTest::revealShowsTheCurrentFieldsExactValueAlone() {
    fixture->Enter(DirectSample());
    Calculate();
    CheckWindow& window = OpenWithF4();
    TypeInto(window, "r", "0,95");
    TypeInto(window, "mean_x", "21,5");
    QVERIFY(!Verdict(window, "mean_x").contains("верное значение"));
    QTest::mouseClick(window.findChild<QPushButton*>("Reveal"), Qt::LeftButton);
    QCOMPARE(Verdict(window, "mean_x"), "верно; верное значение: 21,5");
    QVERIFY(!Verdict(window, "r").contains("верное значение"));
    QTRY_VERIFY(Field(window, "mean_x").hasFocus());
    TypeInto(window, "a1", "");
    QTest::mouseClick(window.findChild<QPushButton*>("Reveal"), Qt::LeftButton);
    QCOMPARE(Verdict(window, "a1"), "верное значение: 0,5208");
}

// 44 digits typed key by key, then a long text pasted: the field keeps what it holds, and the
// verdict and the exact value beside it are at the 40 digits the check reads.
void CheckWindowTest::aLongValueAfterRevealIsJudgedAtFortyDigits() {
    fixture->Enter(DirectSample());
    Calculate();
    CheckWindow& window = OpenWithF4();
    TypeInto(window, "mean_x", "");
    QTest::mouseClick(window.findChild<QPushButton*>("Reveal"), Qt::LeftButton);
    QCOMPARE(Verdict(window, "mean_x"), "верное значение: 21,51");
    const QString digits44 = "21,51" + QString(40, '1');
    TypeInto(window, "mean_x", digits44);
    QCOMPARE(Field(window, "mean_x").text(), digits44);
    QCOMPARE(Verdict(window, "mean_x"),
             "неверно — оценено по первым 40 значащим цифрам; верное значение: 21,51" +
                 QString(36, '0'));
    QCOMPARE(Mark(window, "mean_x"), "✗");
    Field(window, "mean_x").selectAll();
    QApplication::clipboard()->setText("21,51" + QString(300, '0'));
    QTest::keyClick(&Field(window, "mean_x"), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Field(window, "mean_x").text(), "21,51" + QString(95, '0'));
    QCOMPARE(Verdict(window, "mean_x"), "верно; верное значение: 21,51" + QString(36, '0'));
    QVERIFY(fixture->boxes.defaultErrors.empty());
    QVERIFY(fixture->boxes.errorMessages.empty());
    QVERIFY(window.isVisible());
}

void CheckWindowTest::ctrlSSavesTheAnswersWithTheirVerdicts() {
    fixture->Enter(DirectSample());
    Calculate();
    CheckWindow& window = OpenWithF4();
    TypeInto(window, "mean_x", "21,51");
    TypeInto(window, "s2_x", "45,16");
    const QString path = fixture->folder.filePath("ответы");
    fixture->dialogs.answer = path;
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(fixture->dialogs.proposedSaveNames, std::vector<QString>{"Ответы"});
    QVERIFY(fixture->boxes.errorMessages.empty());
    const QString saved = QString::fromUtf8(FileBytes(path + ".txt"));
    QVERIFY2(saved.contains("# Верно 1 из 2; первая ошибка: s²ₓ\n"), qPrintable(saved));
    QVERIFY2(saved.contains("# x̄: верно\nmean_x = 21,51\n"), qPrintable(saved));
    QVERIFY2(saved.contains(
                 "# s²ₓ: неверно — Dв(x) вместо s²ₓ (делитель n вместо n − 1)\ns2_x = 45,16\n"),
             qPrintable(saved));
    // A file that cannot be written says so and keeps nothing half-written.
    fixture->dialogs.answer = fixture->folder.filePath("missing/folder.txt");
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(fixture->boxes.errorMessages.size(), 1u);
    QVERIFY(fixture->boxes.errorMessages.front().startsWith("Не удалось сохранить ответы"));
}

void CheckWindowTest::ctrlOLoadsAnAnswersFileAndTellsTheSkippedLines() {
    fixture->Enter(DirectSample());
    Calculate();
    CheckWindow& window = OpenWithF4();
    TypeInto(window, "r", "0,5");
    const QString path = fixture->folder.filePath("answers.txt");
    // Windows-1251 with CR LF: «x̄» is no Windows-1251 text, so the name is used.
    WriteFile(path,
              "# \xEE\xF2\xE2\xE5\xF2\xFB\r\nmean_x = 21,51\r\nfoo = 1\r\n"
              "\xF1\xE2\xFF\xE7\xFC = \xEF\xF0\xFF\xEC\xE0\xFF \xE2\xE5\xF1\xFC\xEC\xE0 "
              "\xE2\xFB\xF1\xEE\xEA\xE0\xFF\r\n");
    fixture->dialogs.answer = path;
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(Field(window, "mean_x").text(), "21,51");
    QCOMPARE(Field(window, "strength").text(), "прямая весьма высокая");
    QCOMPARE(Field(window, "r").text(), "");
    QCOMPARE(Summary(window), "Верно 2 из 2; пропущены неизвестные имена: «foo»");
    QCOMPARE(fixture->boxes.errorMessages.size(), 1u);
    QVERIFY2(fixture->boxes.errorMessages.front().contains("3: нет такой величины «foo»"),
             qPrintable(fixture->boxes.errorMessages.front()));
    fixture->dialogs.answer = fixture->folder.filePath("missing.txt");
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(fixture->boxes.errorMessages.size(), 2u);
    QCOMPARE(Field(window, "mean_x").text(), "21,51");
}

// Saving into a folder's name, loading a pipe or from a missing folder: the box names the file
// and the cause in Russian.
void CheckWindowTest::aFileThatFailsIsNamedWithItsCause() {
    fixture->Enter(DirectSample());
    Calculate();
    CheckWindow& window = OpenWithF4();
    const QString folderName = fixture->folder.filePath("ответы.txt");
    QVERIFY(QDir().mkdir(folderName));
    const QString pipe = fixture->folder.filePath("канал.txt");
    QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString missing = fixture->folder.filePath("нет/ответы.txt");
    fixture->dialogs.answer = folderName;
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    fixture->dialogs.answer = pipe;
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    fixture->dialogs.answer = missing;
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(fixture->boxes.errorMessages,
             std::vector<QString>(
                 {"Не удалось сохранить ответы в файл «" + folderName + "»: это папка",
                  "Не удалось загрузить ответы из файла «" + pipe +
                      "»: не обычный файл (канал, устройство или сокет)",
                  "Не удалось загрузить ответы из файла «" + missing + "»: нет такой папки"}));
}

void CheckWindowTest::aNewCalculateJudgesAgain() {
    fixture->Enter(DirectSample());
    Calculate();
    CheckWindow& window = OpenWithF4();
    TypeInto(window, "mean_x", "21,51");
    QCOMPARE(Mark(window, "mean_x"), "✓");
    fixture->Grid().SetCell(SampleTable::ColumnX, 1, "1000");
    Calculate();
    QTRY_COMPARE(Mark(window, "mean_x"), "✗");
    QCOMPARE(Field(window, "mean_x").text(), "21,51");
}

// The critical points and p's title name k = n − 2 of the sample judged: 10 for 12 pairs, and 48
// again for the next sample of 50.
void CheckWindowTest::studentsLawNamesTheSamplesOwnFreedom() {
    CheckWindow window;
    const auto title = [&](const QString& name) {
        return window.findChild<QLabel*>("Title_" + name)->text();
    };
    window.ShowSolution(
        std::make_shared<const WorkedSolution>(WorkedSolution::Solve(DirectSample(), 12)));
    QVERIFY2(title("t_crit_05").contains("<b>tкр(0,05;&nbsp;10)</b>"),
             qPrintable(title("t_crit_05")));
    QVERIFY2(title("t_crit_01").contains("<b>tкр(0,01;&nbsp;10)</b>"),
             qPrintable(title("t_crit_01")));
    QVERIFY(!title("t_crit_05").contains("48"));
    window.ShowSolution(
        std::make_shared<const WorkedSolution>(WorkedSolution::Solve(DirectSample())));
    QVERIFY(title("t_crit_05").contains("<b>tкр(0,05;&nbsp;48)</b>"));
}

// The F test, a parameter's t and the approximation error: a right value and a wrong one each.
void CheckWindowTest::theRegressionsFieldsAreJudgedAsTheyAreTyped() {
    fixture->Enter(DirectSample());
    Calculate();
    CheckWindow& window = OpenWithF4();
    TypeInto(window, "F", "412,8");
    QCOMPARE(Mark(window, "F"), "✓");
    QCOMPARE(Verdict(window, "F"), "верно");
    QTest::keyClick(&Field(window, "F"), Qt::Key_A, Qt::ControlModifier);
    Type(Field(window, "F"), "415,1");
    QCOMPARE(Mark(window, "F"), "✗");
    QCOMPARE(Verdict(window, "F"), "неверно");
    TypeInto(window, "t_a1", "20,32");
    QCOMPARE(Verdict(window, "t_a1"), "верно");
    QTest::keyClick(&Field(window, "t_a1"), Qt::Key_Home);
    QTest::keyClick(&Field(window, "t_a1"), Qt::Key_Minus);
    QCOMPARE(Field(window, "t_a1").text(), "-20,32");
    QCOMPARE(Mark(window, "t_a1"), "✗");
    QCOMPARE(Verdict(window, "t_a1"), "неверно — потерян знак");
    TypeInto(window, "A", "7,045");
    QCOMPARE(Mark(window, "A"), "✓");
    QCOMPARE(Verdict(window, "A"), "верно");
    QTest::keyClick(&Field(window, "A"), Qt::Key_Backspace);
    QTest::keyClick(&Field(window, "A"), Qt::Key_9);
    QCOMPARE(Mark(window, "A"), "✗");
    QCOMPARE(Verdict(window, "A"), "неверно");
    QCOMPARE(Summary(window), "Верно 0 из 3; первая ошибка: Fфакт");
}

// The forecast and its bound, the elasticity, F's table value and a parameter's bound.
void CheckWindowTest::anAnswersFileOfTheRegressionsQuantitiesIsJudged() {
    fixture->Enter(DirectSample());
    Calculate();
    CheckWindow& window = OpenWithF4();
    const QString path = fixture->folder.filePath("прогноз.txt");
    // ŷ_p − t_кр·m_ȳp = 16,18 is the bound of the mean's interval.
    WriteFile(path,
              "F_crit_05 = 4,00\nelasticity = 0,7114\na1_low_95 = 0,4692\nxp = 23,02\n"
              "yp = 16,53\nm_yp = 1,321\nyp_low_95 = 16,18\n");
    fixture->dialogs.answer = path;
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    QVERIFY(fixture->boxes.errorMessages.empty());
    QCOMPARE(Field(window, "yp").text(), "16,53");
    QCOMPARE(Verdict(window, "F_crit_05"), "верно (табличное значение)");
    QCOMPARE(Verdict(window, "elasticity"), "верно");
    QCOMPARE(Verdict(window, "a1_low_95"), "верно");
    QCOMPARE(Verdict(window, "xp"), "верно");
    QCOMPARE(Verdict(window, "yp"), "верно");
    QCOMPARE(Mark(window, "m_yp"), "✗");
    QCOMPARE(Verdict(window, "yp_low_95"),
             "неверно — интервал для среднего вместо индивидуального значения: нет «1 +» под "
             "корнем");
    QCOMPARE(Summary(window), "Верно 5 из 7; первая ошибка: mŷp");
}

// Twelve pairs opened by Ctrl+O in «Ход решения»: the rows of Student's law say k = 10 in their
// titles, their verdicts and the answers file saved, and F's table value is that of k = 10.
void CheckWindowTest::aSampleOpenedInTheSolutionWindowIsJudgedWithItsOwnK() {
    fixture->Enter(DirectSample());
    Calculate();
    SolutionWindow& solution = fixture->OpenFromMainWindow(Qt::Key_F3, &TForm1::Solution);
    const QString sample = fixture->folder.filePath("двенадцать.txt");
    WriteFile(sample, TwelvePairsFile());
    fixture->dialogs.answer = sample;
    QTest::keyClick(&solution, Qt::Key_O, Qt::ControlModifier);
    QTRY_VERIFY(solution.windowTitle().endsWith("двенадцать.txt"));
    QTest::keyClick(&solution, Qt::Key_F4);
    CheckWindow* opened = fixture->Form1().Check();
    QVERIFY(opened && QTest::qWaitForWindowActive(opened));
    CheckWindow& window = *opened;
    QTRY_VERIFY2(Title(window, "t_crit_05").contains("<b>tкр(0,05;&nbsp;10)</b>"),
                 qPrintable(Title(window, "t_crit_05")));
    TypeInto(window, "F_crit_05", "4,96");
    QCOMPARE(Verdict(window, "F_crit_05"), "верно");
    // F(0,95; 1; 48)'s row of the printed table.
    QTest::keyClick(&Field(window, "F_crit_05"), Qt::Key_A, Qt::ControlModifier);
    Type(Field(window, "F_crit_05"), "4,00");
    QCOMPARE(Verdict(window, "F_crit_05"), "неверно");
    // |T| = 4,63 lies below the wrong t_кр alone.
    TypeInto(window, "t_crit_05", "5,5");
    QCOMPARE(Verdict(window, "t_crit_05"), "неверно");
    TypeInto(window, "conclusion", "не значим");
    QCOMPARE(Verdict(window, "conclusion"), "неверно, но следует из вашего значения tкр(0,05; 10)");
    QCOMPARE(Summary(window), "Верно 0 из 3; первая ошибка: tкр(0,05; 10)");
    const QString answers = fixture->folder.filePath("ответы.txt");
    fixture->dialogs.answer = answers;
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    const QString saved = QString::fromUtf8(FileBytes(answers));
    QVERIFY2(saved.contains("# Верно 0 из 3; первая ошибка: tкр(0,05; 10)\n"), qPrintable(saved));
    QVERIFY2(saved.contains("# tкр(0,05; 10): неверно\nt_crit_05 = 5,5\n"), qPrintable(saved));
    QVERIFY2(saved.contains("# вывод: неверно, но следует из вашего значения tкр(0,05; 10)\n"
                            "conclusion = не значим\n"),
             qPrintable(saved));
    QVERIFY2(!saved.contains("48"), qPrintable(saved));
}

// The sample's own file, imported or exported, is never replaced by what the window saves.
void CheckWindowTest::savingNeverReplacesTheSampleFile() {
    const QString imported = fixture->folder.filePath("выборка.txt");
    WriteSampleFile(QFile::encodeName(imported).toStdString(), DirectSample());
    fixture->Form1().ImportFile(QFile::encodeName(imported).toStdString());
    Calculate();
    CheckWindow& window = OpenWithF4();
    QTRY_VERIFY(window.findChild<QLineEdit*>("Field_mean_x")->isVisible());
    VerifySavingKeepsTheSampleFile(*fixture, window, imported);
}

SAMPLE2D_WINDOW_TEST_MAIN(CheckWindowTest)
#include "check_window_test.moc"
