// SPDX-License-Identifier: GPL-3.0-or-later
// sample2d --steps, run as the real program without any display.
#include <QProcess>
#include <QTest>
#include <csignal>

#include "app/tests/program_run.h"
#include "app/tests/sample_failures.h"
#include "solution/quantity.h"

namespace {

QByteArray Sample(int slope) {
    QByteArray text = "heading\r\n";
    for (int row = 1; row <= 50; ++row) {
        text += QByteArray::number(row) + "\t" + QByteArray::number(slope * row + (row * 37) % 11) +
                "\r\n";
    }
    return text;
}

// Pairs x = row, y = 2·row + 1 on lines after a heading, cells parted by `separator`.
QByteArray LinePairs(int count, const QByteArray& separator) {
    QByteArray text = "x y\n";
    for (int row = 1; row <= count; ++row) {
        text += QByteArray::number(row) + separator + QByteArray::number(2 * row + 1) + "\n";
    }
    return text;
}

}  // namespace

class StepsTerminalTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void printsTheWorkedSolution();
    void printsSixFieldsPerQuantity();
    void undefinedQuantitiesGiveTheirReason();
    void failuresGiveOneLineAndStatusOne();
    void failuresNameTheCellAndTheCause_data();
    void failuresNameTheCellAndTheCause();
    void theHintsLocaleReadsTheCommas();
    void tablesOfPairsGiveTheSolutionOfTheirN_data();
    void tablesOfPairsGiveTheSolutionOfTheirN();
    void digitsAndLocaleShapeTheValues();
    void forecastPointMovesXpAndYp_data();
    void forecastPointMovesXpAndYp();
    void helpNamesTheCommand();
    void badUsage_data();
    void badUsage();
    void digitsTwiceIsRefusedAsByTheReport();
    void controlCharactersOfACellShowAsQuestionMarks();
    void aReaderThatStopsEarlyEndsItQuietly_data();
    void aReaderThatStopsEarlyEndsItQuietly();

private:
    ProgramFolder folder;
};

void StepsTerminalTest::initTestCase() {
    QVERIFY(folder.isValid());
    folder.Write("good.txt", Sample(2));
    folder.Write("constant.txt", ConstantX());
    folder.Write("bad.txt", "1\tx\n");
}

void StepsTerminalTest::printsTheWorkedSolution() {
    const Run run = folder.Sample2d({"--steps", "good.txt"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.startsWith("Файл: good.txt\nХод решения\n"), qPrintable(run.out));
    QVERIFY(run.out.contains("x̄ = Σx / n = 1275 / 50 = 25,5\n"));
    QVERIFY(run.out.contains("— угловой коэффициент регрессии y на x\n"));
    QVERIFY(run.out.contains("коэффициент корреляции значим при α = 0,05"));
    QVERIFY(run.out.contains("\n50    50   102   2500   10404   5100"));
    QCOMPARE(run.err, QString());
}

void StepsTerminalTest::printsSixFieldsPerQuantity() {
    const Run run = folder.Sample2d({"--steps", "--tsv", "good.txt"});
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    // One line per quantity, in the table's order: the regression's quantities come last.
    QCOMPARE(lines.size(), static_cast<qsizetype>(AllQuantities().size()));
    QVERIFY(lines.last().startsWith("good.txt\typ_ratio\t"));
    for (const QString& line : lines) QCOMPARE(line.count('\t'), 5);
    QCOMPARE(lines.at(5), "good.txt\tmean_x\t25,5\t2.55000000000000000000000000000e+01\t25,5\t");
    QCOMPARE(lines.at(0), "good.txt\tsum_x\t1275\t1.27500000000000000000000000000e+03\t\t");
    QVERIFY(lines.at(27).startsWith("good.txt\tdf\t48\t4.8"));
    QVERIFY(lines.at(28).startsWith(
        "good.txt\tt_crit_05\t2,011\t2.01063475762423222756999801276e+00\t\t"));
}

void StepsTerminalTest::undefinedQuantitiesGiveTheirReason() {
    const Run run = folder.Sample2d({"--steps", "--tsv", "constant.txt"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.contains("constant.txt\tr\t\t\t\tвсе x равны: s_x = 0, деление на ноль\n"));
    QVERIFY(
        run.out.contains("constant.txt\tmean_x\t3\t3.00000000000000000000000000000e+00\t3\t\n"));
    QVERIFY(run.out.contains("constant.txt\tb0\t3\t"));
    const Run steps = folder.Sample2d({"--steps", "constant.txt"});
    QVERIFY(steps.out.contains("В главном окне расчёт прерван"));
}

void StepsTerminalTest::failuresGiveOneLineAndStatusOne() {
    const Run run = folder.Sample2d({"--steps", "--tsv", "missing.txt", "bad.txt", "good.txt"});
    QCOMPARE(run.exitCode, 1);
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), static_cast<qsizetype>(AllQuantities().size()) + 2);
    QCOMPARE(lines.at(0), "missing.txt\t\t\t\t\tнет такого файла");
    QCOMPARE(lines.at(1), "bad.txt\t\t\t\t\tстрока 1, y: «x» — не число");
    const Run plain = folder.Sample2d({"--steps", "missing.txt"});
    QCOMPARE(plain.out, "missing.txt\tнет такого файла\n");
    QCOMPARE(plain.exitCode, 1);
}

void StepsTerminalTest::failuresNameTheCellAndTheCause_data() {
    QTest::addColumn<SampleFailure>("failure");
    for (const SampleFailure& failure : SampleFailures()) {
        QTest::newRow(qPrintable(failure.file + " " + failure.locale)) << failure;
    }
}

// The message in the line of the file, in the note's field with --tsv; nothing on stderr.
void StepsTerminalTest::failuresNameTheCellAndTheCause() {
    QFETCH(SampleFailure, failure);
    if (!failure.bytes.isNull()) folder.Write(failure.file, failure.bytes);
    const Run plain = folder.Sample2d({"--steps", failure.file}, failure.locale);
    QCOMPARE(plain.out, failure.file + "\t" + failure.cause + "\n");
    QCOMPARE(plain.err, QString());
    QCOMPARE(plain.exitCode, 1);
    const Run table = folder.Sample2d({"--steps", "--tsv", failure.file}, failure.locale);
    QCOMPARE(table.out, failure.file + "\t\t\t\t\t" + failure.cause + "\n");
    QCOMPARE(table.err, QString());
    QCOMPARE(table.exitCode, 1);
}

void StepsTerminalTest::tablesOfPairsGiveTheSolutionOfTheirN_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("sumX");   // Σx = n(n + 1)/2, exactly
    QTest::addColumn<QString>("meanX");  // (n + 1)/2
    QTest::addColumn<QString>("sumY");   // n(n + 1) + n
    QTest::addColumn<QString>("freedom");
    QTest::newRow("three pairs, semicolons") << LinePairs(3, ";") << "6"
                                             << "2"
                                             << "15"
                                             << "1";
    QTest::newRow("twelve pairs the import leaves short") << LinePairs(12, "\t") << "78"
                                                          << "6,5"
                                                          << "168"
                                                          << "10";
    QTest::newRow("a hundred pairs, spaces") << LinePairs(100, "   ") << "5050"
                                             << "50,5"
                                             << "1,02E4"
                                             << "98";
    QTest::newRow("sixty pairs, more than the import keeps") << LinePairs(60, "\t") << "1830"
                                                             << "30,5"
                                                             << "3720"
                                                             << "58";
}

// A file the import leaves short of 50 rows, or one of more than 50 pairs, is read as a table
// of pairs: every pair counts, and no main window's text stands beside the values.
void StepsTerminalTest::tablesOfPairsGiveTheSolutionOfTheirN() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, sumX);
    QFETCH(QString, meanX);
    QFETCH(QString, sumY);
    QFETCH(QString, freedom);
    folder.Write("pairs.txt", bytes);
    const Run run = folder.Sample2d({"--steps", "--tsv", "pairs.txt"});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), qsizetype(AllQuantities().size()));
    const auto value = [&](const QString& name) {
        for (const QString& line : lines) {
            const QStringList fields = line.split('\t');
            if (fields.at(1) == name) return fields;
        }
        return QStringList();
    };
    QCOMPARE(value("sum_x").mid(2, 1), QStringList{sumX});
    QCOMPARE(value("mean_x").mid(2, 1), QStringList{meanX});
    QCOMPARE(value("mean_x").at(4), QString());
    QCOMPARE(value("sum_y").mid(2, 1), QStringList{sumY});
    QCOMPARE(value("df").mid(2, 1), QStringList{freedom});
    // y = 2x + 1 exactly: r = 1 and the line of y on x through every pair.
    QCOMPARE(value("r").mid(2, 2), (QStringList{"1", "1.00000000000000000000000000000e+00"}));
    QCOMPARE(value("a1").mid(2, 1), QStringList{"2"});
    QCOMPARE(value("a0").mid(2, 1), QStringList{"1"});
}

// The hint names the variable that decides, and its advice reads the file with decimal commas.
void StepsTerminalTest::theHintsLocaleReadsTheCommas() {
    const SampleFailure comma = SampleFailures().constFirst();
    QCOMPARE(comma.file, "comma.txt");
    folder.Write(comma.file, comma.bytes);
    const auto run = [&](const char* variable, const char* locale) {
        QProcessEnvironment environment = WithoutDisplay("en_US.UTF-8");
        environment.insert(variable, locale);
        return RunInFolder(SAMPLE2D_PROGRAM, {"--steps", "--tsv", comma.file}, folder.path(),
                           environment);
    };
    const Run underLcAll = run("LC_ALL", "en_US.UTF-8");
    QCOMPARE(underLcAll.out,
             "comma.txt\t\t\t\t\tстрока 4, x: «17,1» — не число; в этой локали "
             "дробная часть отделяется точкой (или запустите с "
             "LC_ALL=ru_RU.UTF-8)\n");
    QCOMPARE(underLcAll.exitCode, 1);
    for (const char* variable : {"LC_NUMERIC", "LC_ALL"}) {
        const Run advised = run(variable, "ru_RU.UTF-8");
        QCOMPARE(advised.exitCode, 0);
        QVERIFY2(advised.out.startsWith("comma.txt\tsum_x\t1291\t"), qPrintable(advised.out));
    }
}

void StepsTerminalTest::digitsAndLocaleShapeTheValues() {
    const Run run = folder.Sample2d({"--steps", "--tsv", "--digits", "10", "good.txt"}, "C");
    QVERIFY(run.out.contains(
        "good.txt\tr_crit_05\t0.2787105932\t2.78710593230516677072771818580e-01\t\t\n"));
    QVERIFY(
        run.out.contains("good.txt\tmean_x\t25.5\t2.55000000000000000000000000000e+01\t25.5\t\n"));
    QCOMPARE(run.exitCode, 0);
}

// good.txt has x̄ = 51/2, a1 = 8303/4165 and a0 = 6303/1225 exactly; x_p and ŷ_p = a0 + a1·x_p
// are the rationals 5457/200 and 416769/7000 for K = 1,07, 561/20 and 299211/4900 for K = 1,1,
// 200 and 8410151/20825 for x_p = 200.
void StepsTerminalTest::forecastPointMovesXpAndYp_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("xp");
    QTest::addColumn<QString>("yp");
    QTest::newRow("K = 1,07 unless told") << QStringList{} << "ru_RU.UTF-8"
                                          << "27,29\t2.72850000000000000000000000000e+01"
                                          << "59,54\t5.95384285714285714285714285714e+01";
    QTest::newRow("K with the locale's comma") << QStringList{"--forecast", "1,1"} << "ru_RU.UTF-8"
                                               << "28,05\t2.80500000000000000000000000000e+01"
                                               << "61,06\t6.10634693877551020408163265306e+01";
    QTest::newRow("K with a point, as a cell takes it")
        << QStringList{"--forecast", "1.1"} << "ru_RU.UTF-8"
        << "28,05\t2.80500000000000000000000000000e+01"
        << "61,06\t6.10634693877551020408163265306e+01";
    QTest::newRow("K under a locale of the point") << QStringList{"--forecast", "1.1"} << "C"
                                                   << "28.05\t2.80500000000000000000000000000e+01"
                                                   << "61.06\t6.10634693877551020408163265306e+01";
    QTest::newRow("K in E notation") << QStringList{"--forecast", "11e-1"} << "ru_RU.UTF-8"
                                     << "28,05\t2.80500000000000000000000000000e+01"
                                     << "61,06\t6.10634693877551020408163265306e+01";
    QTest::newRow("x_p itself") << QStringList{"--xp", "200"} << "ru_RU.UTF-8"
                                << "200\t2.00000000000000000000000000000e+02"
                                << "403,8\t4.03848787515006002400960384154e+02";
}

void StepsTerminalTest::forecastPointMovesXpAndYp() {
    QFETCH(QStringList, options);
    QFETCH(QString, locale);
    QFETCH(QString, xp);
    QFETCH(QString, yp);
    const Run run = folder.Sample2d(
        QStringList{"--steps", "--tsv"} + options + QStringList{"good.txt"}, locale);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains("good.txt\txp\t" + xp + "\t\t\n"), qPrintable(run.out));
    QVERIFY2(run.out.contains("good.txt\typ\t" + yp + "\t\t\n"), qPrintable(run.out));
}

void StepsTerminalTest::helpNamesTheCommand() {
    const Run help = folder.Sample2d({"--help"});
    QVERIFY(help.out.contains("--steps [--tsv] [--digits N] ФАЙЛ..."));
    QVERIFY(help.out.contains("[--forecast K | --xp X]\n"));
    QVERIFY(
        help.out.contains("\n  --forecast K     с --steps, --check или --report: прогноз в точке"));
    QVERIFY(
        help.out.contains("\n  --xp X           с --steps, --check или --report: прогноз в точке"));
}

void StepsTerminalTest::badUsage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no file") << QStringList{"--steps"};
    QTest::newRow("too few digits") << QStringList{"--steps", "--digits", "1", "good.txt"};
    QTest::newRow("too many digits") << QStringList{"--steps", "--digits", "16", "good.txt"};
    QTest::newRow("digits no number") << QStringList{"--steps", "--digits", "4x", "good.txt"};
    QTest::newRow("digits missing") << QStringList{"--steps", "good.txt", "--digits"};
    QTest::newRow("tsv alone") << QStringList{"--tsv", "good.txt"};
    QTest::newRow("with print") << QStringList{"--steps", "--print", "good.txt"};
}

void StepsTerminalTest::badUsage() {
    QFETCH(QStringList, arguments);
    const Run run = folder.Sample2d(arguments);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    QVERIFY(run.err.startsWith("sample2d: "));
}

void StepsTerminalTest::digitsTwiceIsRefusedAsByTheReport() {
    const QString refusal =
        "sample2d: параметр «--digits» задан дважды\nСправка: sample2d --help\n";
    const Run steps =
        folder.Sample2d({"--steps", "--digits", "3", "--tsv", "--digits", "5", "good.txt"});
    QCOMPARE(steps.err, refusal);
    QCOMPARE(steps.out, QString());
    QCOMPARE(steps.exitCode, 2);
    const Run report =
        folder.Sample2d({"--report", "good.txt", "-o", "r.pdf", "--digits", "3", "--digits", "5"});
    QCOMPARE(report.err, refusal);
    QCOMPARE(report.exitCode, 2);
}

// A NUL would cut the message, an escape sequence recolour the terminal.
void StepsTerminalTest::controlCharactersOfACellShowAsQuestionMarks() {
    constexpr char cells[] = "1\tx\0\x1B[31m\n";
    folder.Write("control.txt", QByteArray(cells, sizeof cells - 1));
    const Run run = folder.Sample2d({"--steps", "control.txt"});
    QCOMPARE(run.out, "control.txt\tстрока 1, y: «x??[31m» — не число\n");
    QCOMPARE(run.exitCode, 1);
}

// `| head -1`: the reader has what it wanted, the rest is no loss to tell. The program ends as
// cat does: killed by SIGPIPE, or, where SIGPIPE is ignored, with status 1; never a message.
void StepsTerminalTest::aReaderThatStopsEarlyEndsItQuietly_data() {
    QTest::addColumn<QString>("signalRule");
    QTest::addColumn<QList<int>>("statuses");
    const int killedBySigpipe = 128 + SIGPIPE;
    // The shell keeps SIGPIPE as it got it, which may be ignored already.
    QTest::newRow("SIGPIPE as inherited") << "" << QList<int>{killedBySigpipe, 1};
    QTest::newRow("SIGPIPE ignored") << "trap '' PIPE; " << QList<int>{1};
}

void StepsTerminalTest::aReaderThatStopsEarlyEndsItQuietly() {
    QFETCH(QString, signalRule);
    QFETCH(QList<int>, statuses);
    // Far more than a pipe holds, so that the program is still writing when the reader is gone.
    QStringList arguments{"--steps"};
    for (int file = 0; file < 40; ++file) arguments << "good.txt";
    const QString script =
        signalRule + "{ \"$0\" \"$@\" 2>err.txt; echo $? >status.txt; } | head -n 1";
    const Run run = RunInFolder("/bin/sh", QStringList{"-c", script, SAMPLE2D_PROGRAM} + arguments,
                                folder.path(), WithoutDisplay("ru_RU.UTF-8"));
    QCOMPARE(run.out, "Файл: good.txt\n");
    QFile err(folder.filePath("err.txt"));
    QVERIFY(err.open(QIODevice::ReadOnly));
    QCOMPARE(err.readAll(), QByteArray());
    QFile status(folder.filePath("status.txt"));
    QVERIFY(status.open(QIODevice::ReadOnly));
    const int exitStatus = status.readAll().trimmed().toInt();
    QVERIFY2(statuses.contains(exitStatus), qPrintable(QString::number(exitStatus)));
}

QTEST_GUILESS_MAIN(StepsTerminalTest)
#include "steps_terminal_test.moc"
