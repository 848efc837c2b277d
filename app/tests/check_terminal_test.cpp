// SPDX-License-Identifier: GPL-3.0-or-later
// sample2d --check, run as the real program without any display.
#include <fcntl.h>
#include <unistd.h>
#include <QFile>
#include <QProcess>
#include <QTest>

#include "app/tests/program_run.h"
#include "app/tests/sample_failures.h"
#include "check/tests/samples.h"
#include "sample_file/sample_file.h"

namespace {

// x = 1..50 and y = 2x + 1: x̄ = 25,5, ŷ = 1 + 2x exactly.
QByteArray LinearPairs() {
    QByteArray text;
    for (int row = 1; row <= 50; ++row) {
        text += QByteArray::number(row) + "\t" + QByteArray::number(2 * row + 1) + "\n";
    }
    return text;
}

}  // namespace

class CheckTerminalTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void printsFiveFieldsAnAnswerAndTheSummary();
    void showGivesTheExactValues();
    void showKeepsTheAnswersDigits_data();
    void showKeepsTheAnswersDigits();
    void allAcceptedIsStatusZero();
    void forecastPointIsTheOneJudged();
    void noAnswersIsStatusOne();
    void skippedLinesAreToldWithTheirNumbers();
    void windows1251AndCrLf();
    void fileNamesThatAreNoUtf8ShowAsQuestionMarks();
    void fileErrorsAreStatusTwo_data();
    void fileErrorsAreStatusTwo();
    void sampleFailuresNameTheCellAndTheCause_data();
    void sampleFailuresNameTheCellAndTheCause();
    void badUsage_data();
    void badUsage();
    void hostileDigitsEndWithAStatusNotASignal();
    void controlCharactersFromTheAnswersShowAsQuestionMarks();

private:
    ProgramFolder folder;
};

void CheckTerminalTest::initTestCase() {
    QVERIFY(folder.isValid());
    WriteSampleFile(folder.filePath("sample.txt").toStdString(), Samples().front().table);
    WriteSampleFile(folder.filePath("zeros.txt").toStdString(), ShownZerosSample());
    folder.Write("answers.txt",
                 "# x̄ and s² of the sample\n"
                 "mean_x = 21,51\n"
                 "s²x = 45,16\n"
                 "s_x = 6,72\n"
                 "\n"
                 "conclusion = значим\n");
    folder.Write("right.txt", "x̄ = 21,5\r\nt_crit_05 = 2,02\r\n");
    folder.Write("bad-cells.txt", "1\tx\n");
    folder.Write("utf16.txt", QByteArray("\xFF\xFEr\0 \0=\0 \0"
                                         "0\0,\09\0",
                                         16));
}

void CheckTerminalTest::printsFiveFieldsAnAnswerAndTheSummary() {
    const Run run = folder.Sample2d({"--check", "sample.txt", "answers.txt"});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, "");
    QCOMPARE(run.out,
             "mean_x\t21,51\tверно\t\t\n"
             "s2_x\t45,16\tневерно\t\tDв(x) вместо s²ₓ (делитель n вместо n − 1)\n"
             "s_x\t6,72\tневерно, но следует из вашего значения s²ₓ\t\t\n"
             "conclusion\tзначим\tверно\t\t\n"
             "Верно 2 из 4; первая ошибка: s²ₓ\n");
}

void CheckTerminalTest::showGivesTheExactValues() {
    const Run run = folder.Sample2d({"--check", "--show", "sample.txt", "answers.txt"});
    QCOMPARE(run.exitCode, 1);
    const QStringList lines = run.out.split('\n');
    QCOMPARE(lines[0], "mean_x\t21,51\tверно\t21,51\t");
    QCOMPARE(lines[1].section('\t', 3, 3), "46,09");
    QCOMPARE(lines[3].section('\t', 3, 3), "коэффициент корреляции значим при α = 0,05");
}

void CheckTerminalTest::showKeepsTheAnswersDigits_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("shown");
    QTest::newRow("zero at the end") << "mean_x = 0.8831110"
                                     << "0,8831110";
    QTest::newRow("zeros of an integer") << "mean_y = 11.00"
                                         << "11,00";
    QTest::newRow("negative") << "r = -1,000"
                              << "−1,000";
    QTest::newRow("power of ten") << "a1 = -1,000E9"
                                  << "−1,000·10⁹";
}

// The exact value at the answer's digits, as the answer writes them, typeset.
void CheckTerminalTest::showKeepsTheAnswersDigits() {
    QFETCH(QString, answer);
    QFETCH(QString, shown);
    folder.Write("zeros-answers.txt", answer.toUtf8() + "\n");
    const Run run = folder.Sample2d({"--check", "--show", "zeros.txt", "zeros-answers.txt"});
    QCOMPARE(run.err, "");
    QCOMPARE(run.exitCode, 0);
    const QString line = run.out.section('\n', 0, 0);
    QCOMPARE(line.section('\t', 2, 2), "верно");
    QCOMPARE(line.section('\t', 3, 3), shown);
}

void CheckTerminalTest::allAcceptedIsStatusZero() {
    const Run run = folder.Sample2d({"--check", "sample.txt", "right.txt"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out,
             "mean_x\t21,5\tверно\t\t\n"
             "t_crit_05\t2,02\tверно (табличное значение)\t\t\n"
             "Верно 2 из 2\n");
}

void CheckTerminalTest::skippedLinesAreToldWithTheirNumbers() {
    folder.Write("skipped.txt", "x̄ = 21,5\nfoo = 1\nr = abc\nx̄ = 21,51\nno equals\n");
    const Run run = folder.Sample2d({"--check", "sample.txt", "skipped.txt"});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out,
             "mean_x\t21,5\tверно\t\t\nВерно 1 из 1; пропущены неизвестные имена: «foo»\n");
    QCOMPARE(run.err,
             "sample2d: skipped.txt:2: нет такой величины «foo»: строка пропущена\n"
             "sample2d: skipped.txt:3: «abc» — не число: строка пропущена\n"
             "sample2d: skipped.txt:4: x̄ уже задано в строке 1: строка пропущена\n"
             "sample2d: skipped.txt:5: нет знака «=»: строка пропущена\n");
}

// Blank lines and comments alone: nothing is accepted, and the summary says so.
// x_p = 28,05 is right for K = 1,1 alone, x_p = 200 for --xp 200.
void CheckTerminalTest::forecastPointIsTheOneJudged() {
    folder.Write("linear.txt", LinearPairs());
    folder.Write("forecast.txt", "xp = 28,05\n");
    folder.Write("point.txt", "xp = 200\nyp = 401\n");
    const Run told =
        folder.Sample2d({"--check", "linear.txt", "forecast.txt", "--forecast", "1,1"});
    QCOMPARE(told.out, "xp\t28,05\tверно\t\t\nВерно 1 из 1\n");
    QCOMPARE(told.exitCode, 0);
    const Run untold = folder.Sample2d({"--check", "linear.txt", "forecast.txt"});
    QVERIFY2(untold.out.startsWith("xp\t28,05\tневерно\t"), qPrintable(untold.out));
    QCOMPARE(untold.exitCode, 1);
    const Run point = folder.Sample2d({"--check", "--xp", "200", "linear.txt", "point.txt"});
    QCOMPARE(point.out, "xp\t200\tверно\t\t\nyp\t401\tверно\t\t\nВерно 2 из 2\n");
    QCOMPARE(point.exitCode, 0);
}

void CheckTerminalTest::noAnswersIsStatusOne() {
    folder.Write("comments.txt", "# x̄ = 21,5\n\n  \n");
    const Run run = folder.Sample2d({"--check", "sample.txt", "comments.txt"});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, "Ответов нет: ничего не принято\n");
    QCOMPARE(run.err, "");
}

// A name from an archive made on Windows: the bytes open the file, the message stays UTF-8.
void CheckTerminalTest::fileNamesThatAreNoUtf8ShowAsQuestionMarks() {
    const QByteArray name = "bad\xff\xfe.txt";
    const int descriptor = open(QFile::encodeName(folder.path()) + "/" + name,
                                O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    QVERIFY(descriptor >= 0);
    const QByteArray answers = "foo = 1\n";
    QCOMPARE(write(descriptor, answers.constData(), answers.size()), answers.size());
    close(descriptor);
    // QProcess would pass the arguments through UTF-16: the shell gives the bytes as they are.
    const Run run =
        RunInFolder("/bin/sh",
                    {"-c", "exec \"$0\" --check sample.txt \"$(printf 'bad\\377\\376.txt')\"",
                     SAMPLE2D_PROGRAM},
                    folder.path(), WithoutDisplay("ru_RU.UTF-8"));
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, "sample2d: bad??.txt:1: нет такой величины «foo»: строка пропущена\n");
}

// «связь = прямая весьма высокая» in Windows-1251 with CR LF.
void CheckTerminalTest::windows1251AndCrLf() {
    folder.Write("cp1251.txt",
                 "\xF1\xE2\xFF\xE7\xFC = \xEF\xF0\xFF\xEC\xE0\xFF \xE2\xE5\xF1\xFC\xEC\xE0 "
                 "\xE2\xFB\xF1\xEE\xEA\xE0\xFF\r\nsum_x = 1075,5\r\n");
    const Run run = folder.Sample2d({"--check", "sample.txt", "cp1251.txt"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(
        run.out,
        "sum_x\t1075,5\tверно\t\t\nstrength\tпрямая весьма высокая\tверно\t\t\nВерно 2 из 2\n");
}

void CheckTerminalTest::fileErrorsAreStatusTwo_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing sample")
        << QStringList{"missing.txt", "answers.txt"} << "sample2d: missing.txt: нет такого файла\n";
    QTest::newRow("missing answers")
        << QStringList{"sample.txt", "missing.txt"} << "sample2d: missing.txt: нет такого файла\n";
    QTest::newRow("cells") << QStringList{"bad-cells.txt", "answers.txt"}
                           << "sample2d: bad-cells.txt: строка 1, y: «x» — не число\n";
    QTest::newRow("folder") << QStringList{"sample.txt", "."} << "";
    QTest::newRow("UTF-16 answers")
        << QStringList{"sample.txt", "utf16.txt"}
        << "sample2d: utf16.txt: Файл ответов записан в UTF-16: эта кодировка не поддерживается, "
           "сохраните его в UTF-8 или Windows-1251\n";
}

void CheckTerminalTest::fileErrorsAreStatusTwo() {
    QFETCH(QStringList, files);
    QFETCH(QString, message);
    const Run run = folder.Sample2d(QStringList{"--check"} + files);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, "");
    if (!message.isEmpty()) QCOMPARE(run.err, message);
    QVERIFY(!run.err.isEmpty());
}

void CheckTerminalTest::sampleFailuresNameTheCellAndTheCause_data() {
    QTest::addColumn<SampleFailure>("failure");
    for (const SampleFailure& failure : SampleFailures()) {
        QTest::newRow(qPrintable(failure.file + " " + failure.locale)) << failure;
    }
}

// No answer is judged: the sample's file and the cause on stderr, status 2.
void CheckTerminalTest::sampleFailuresNameTheCellAndTheCause() {
    QFETCH(SampleFailure, failure);
    if (!failure.bytes.isNull()) folder.Write(failure.file, failure.bytes);
    const Run run = folder.Sample2d({"--check", failure.file, "right.txt"}, failure.locale);
    QCOMPARE(run.err, "sample2d: " + failure.file + ": " + failure.cause + "\n");
    QCOMPARE(run.out, QString());
    QCOMPARE(run.exitCode, 2);
}

void CheckTerminalTest::badUsage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("one file") << QStringList{"--check", "sample.txt"};
    QTest::newRow("three files") << QStringList{"--check", "sample.txt", "a", "b"};
    QTest::newRow("with --print") << QStringList{"--check", "--print", "sample.txt", "answers.txt"};
    QTest::newRow("with --steps") << QStringList{"--check", "--steps", "sample.txt", "answers.txt"};
    QTest::newRow("--show alone") << QStringList{"--show", "sample.txt"};
}

void CheckTerminalTest::badUsage() {
    QFETCH(QStringList, arguments);
    const Run run = folder.Sample2d(arguments);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, "");
    QVERIFY(run.err.endsWith("Справка: sample2d --help\n"));
}

// A value of more digits than the exact values are worked to: whatever the check makes of it,
// the program answers it with a verdict or a message and its exit status, never with abort().
void CheckTerminalTest::hostileDigitsEndWithAStatusNotASignal() {
    folder.Write("many-digits.txt", "mean_x = 25.500000000000000000000000000000000000000\n");
    const Run run = folder.Sample2d({"--check", "--show", "sample.txt", "many-digits.txt"});
    QVERIFY2(run.exitCode >= 0 && run.exitCode <= 2, qPrintable(QString::number(run.exitCode)));
    QVERIFY2(run.out.startsWith("mean_x\t") || run.err.startsWith("sample2d: "),
             qPrintable(run.out + run.err));
}

// A NUL would cut a message, a TAB shift a field, an escape sequence recolour the terminal.
void CheckTerminalTest::controlCharactersFromTheAnswersShowAsQuestionMarks() {
    constexpr char answers[] = "mean_x = 2\0x\x1B[31m\nstrength = прямая\0высокая\n";
    folder.Write("control.txt", QByteArray(answers, sizeof answers - 1));
    const Run run = folder.Sample2d({"--check", "sample.txt", "control.txt"});
    QCOMPARE(run.err, "sample2d: control.txt:1: «2?x?[31m» — не число: строка пропущена\n");
    QCOMPARE(run.out.section('\n', 0, 0).section('\t', 0, 2), "strength\tпрямая?высокая\tневерно");
    QCOMPARE(run.exitCode, 1);
}

QTEST_GUILESS_MAIN(CheckTerminalTest)
#include "check_terminal_test.moc"
