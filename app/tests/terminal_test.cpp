// SPDX-License-Identifier: GPL-3.0-or-later

// sample2d --print, --help and --version, run as the real program without any display.
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QUtf8StringView>
#include <cstdio>
#include <fstream>
#include <string>

#include "app/tests/program_run.h"

namespace {

QByteArray LinearSample() {
    QByteArray text = "heading\r\n";
    for (int row = 1; row <= 50; ++row) {
        text += QByteArray::number(row) + "\t" + QByteArray::number(2 * row + 1) + "\r\n";
    }
    return text;
}

}  // namespace

class TerminalTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void printsOneLinePerFile_data();
    void printsOneLinePerFile();
    void printedNamesAreUtf8_data();
    void printedNamesAreUtf8();
    void decimalSeparatorFollowsTheLocale();
    void helpAndVersion();
    void failedOutputIsAFailure();
    void lostOutputIsTold_data();
    void lostOutputIsTold();
    void reportEndsItsOptionsAtDoubleDash_data();
    void reportEndsItsOptionsAtDoubleDash();
    void badUsage_data();
    void badUsage();
    void forecastUsageErrors_data();
    void forecastUsageErrors();
    void reportTakesTheForecastPoint_data();
    void reportTakesTheForecastPoint();

private:
    QByteArray PrintedUnder(const QByteArray& name) const;

    ProgramFolder folder;
};

void TerminalTest::initTestCase() {
    QVERIFY(folder.isValid());
    folder.Write("good.txt", LinearSample());
    folder.Write("constant.txt", ConstantX());
    folder.Write("short.txt", "1\t2\n");
    folder.Write("tab\tname.txt", LinearSample());
    folder.Write("answers.txt", "mean_x = 25,5\n");
    QVERIFY(QDir(folder.path()).mkdir("folder"));
}

void TerminalTest::printsOneLinePerFile_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");

    const QString good = "good.txt\t25,5\t52\t425\t1\t2\t1\n";
    QTest::newRow("one file") << QStringList{"good.txt"} << 0 << good;
    QTest::newRow("a failure after the means")
        << QStringList{"good.txt", "constant.txt"} << 1
        << good + "constant.txt\t3\t26\t\t\t\t\tВвод значений произведен некорректно\n";
    QTest::newRow("too few rows") << QStringList{"short.txt", "good.txt"} << 1
                                  << "short.txt\t\t\t\t\t\t\tВвод значений произведен "
                                     "некорректно\n" +
                                         good;
    QTest::newRow("file errors")
        << QStringList{"missing.txt", "folder"} << 1
        << "missing.txt\t\t\t\t\t\t\tFile not found\nfolder\t\t\t\t\t\t\tI/O error 21\n";
    QTest::newRow("a TAB in the name")
        << QStringList{"tab\tname.txt"} << 0 << "tab?name.txt\t25,5\t52\t425\t1\t2\t1\n";
    QTest::newRow("a file named like an option")
        << QStringList{"--", "--help"} << 1 << "--help\t\t\t\t\t\t\tFile not found\n";
}

void TerminalTest::printsOneLinePerFile() {
    QFETCH(QStringList, files);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    const Run run = folder.Sample2d(QStringList{"--print"} + files);
    QCOMPARE(run.out, out);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.err, QString());
}

void TerminalTest::printedNamesAreUtf8_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("shown");
    QTest::newRow("from an archive made on Windows")
        << QByteArray("bad\xFF\xFE.txt") << QByteArray("bad??.txt");
    QTest::newRow("UTF-8 stays") << QByteArray("Выборка.txt") << QByteArray("Выборка.txt");
    QTest::newRow("a control character of the upper half")
        << QByteArray("c1\xC2\x85.txt") << QByteArray("c1?.txt");
    QTest::newRow("an overlong form") << QByteArray("o\xC0\xAF.txt") << QByteArray("o??.txt");
    QTest::newRow("a surrogate") << QByteArray("s\xED\xA0\x80.txt") << QByteArray("s???.txt");
    QTest::newRow("a character cut short at the end")
        << QByteArray("cut\xE2\x82") << QByteArray("cut??");
}

// The name's bytes go to the program as they are, which QProcess cannot do: a shell makes them.
QByteArray TerminalTest::PrintedUnder(const QByteArray& name) const {
    const std::string path =
        QFile::encodeName(folder.path()).toStdString() + "/" + name.toStdString();
    {
        std::ofstream file(path, std::ios::binary);
        file << LinearSample().toStdString();
    }
    QString escaped;
    for (const char byte : name)
        escaped += QString("\\0%1").arg(static_cast<unsigned char>(byte), 3, 8, QChar('0'));
    QProcess process;
    process.setProcessEnvironment(WithoutDisplay("ru_RU.UTF-8"));
    process.setWorkingDirectory(folder.path());
    process.start("sh",
                  {"-c", "exec \"$0\" --print \"$(printf %b \"$1\")\"", SAMPLE2D_PROGRAM, escaped});
    process.waitForFinished(30000);
    std::remove(path.c_str());
    return process.readAllStandardOutput();
}

void TerminalTest::printedNamesAreUtf8() {
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, shown);
    const QByteArray out = PrintedUnder(name);
    QCOMPARE(out, shown + "\t25,5\t52\t425\t1\t2\t1\n");
    QVERIFY(QUtf8StringView(out).isValidUtf8());
}

void TerminalTest::decimalSeparatorFollowsTheLocale() {
    const Run run = folder.Sample2d({"--print", "good.txt"}, "C");
    QCOMPARE(run.out, "good.txt\t25.5\t52\t425\t1\t2\t1\n");
    QCOMPARE(run.exitCode, 0);
}

void TerminalTest::helpAndVersion() {
    const Run help = folder.Sample2d({"--help"});
    QVERIFY2(help.out.startsWith("Использование: sample2d [ФАЙЛ]\n"), qPrintable(help.out));
    QVERIFY(help.out.contains("--print ФАЙЛ..."));
    // The report's words are spelt with «ё», as in its windows.
    QVERIFY(help.out.contains("sample2d --report ФАЙЛ -o ОТЧЁТ.pdf"));
    QVERIFY(help.out.contains("записать отчёт о выборке из ФАЙЛА в ОТЧЁТ.pdf"));
    QCOMPARE(help.exitCode, 0);
    const Run version = folder.Sample2d({"--version"});
    QCOMPARE(version.out, "sample2d 1.1\n");
    QCOMPARE(version.exitCode, 0);
}

void TerminalTest::failedOutputIsAFailure() {
    QProcess process;
    process.setWorkingDirectory(folder.path());
    process.setStandardOutputFile("/dev/full");
    process.start(SAMPLE2D_PROGRAM, {"--print", "good.txt"});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
             "sample2d: запись в стандартный вывод не удалась: диск заполнен\n");
}

// Every command that writes to the standard output tells when its output did not arrive: a
// full disk (/dev/full) or a standard output closed by the shell.
void TerminalTest::lostOutputIsTold_data() {
    QTest::addColumn<QString>("redirection");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("cause");
    const QString full = ">/dev/full";
    const QString closed = ">&-";
    QStringList manyFiles{"--print"};
    for (int file = 0; file < 200; ++file) manyFiles << "good.txt";
    QTest::newRow("--print, more than a buffer") << full << manyFiles << "диск заполнен";
    QTest::newRow("--steps, more than a buffer")
        << full << QStringList{"--steps", "good.txt"} << "диск заполнен";
    QTest::newRow("--check") << full << QStringList{"--check", "good.txt", "answers.txt"}
                             << "диск заполнен";
    QTest::newRow("--help") << full << QStringList{"--help"} << "диск заполнен";
    QTest::newRow("--version") << full << QStringList{"--version"} << "диск заполнен";
    QTest::newRow("--print, closed")
        << closed << QStringList{"--print", "good.txt"} << "стандартный вывод закрыт";
    QTest::newRow("--steps --tsv, closed")
        << closed << QStringList{"--steps", "--tsv", "good.txt"} << "стандартный вывод закрыт";
    QTest::newRow("--check, closed") << closed << QStringList{"--check", "good.txt", "answers.txt"}
                                     << "стандартный вывод закрыт";
    QTest::newRow("--version, closed")
        << closed << QStringList{"--version"} << "стандартный вывод закрыт";
}

void TerminalTest::lostOutputIsTold() {
    QFETCH(QString, redirection);
    QFETCH(QStringList, arguments);
    QFETCH(QString, cause);
    const Run run = RunInFolder(
        "/bin/sh",
        QStringList{"-c", "exec \"$0\" \"$@\" " + redirection, SAMPLE2D_PROGRAM} + arguments,
        folder.path(), WithoutDisplay("ru_RU.UTF-8"));
    QCOMPARE(run.err, "sample2d: запись в стандартный вывод не удалась: " + cause + "\n");
    QCOMPARE(run.exitCode, 1);
}

// After "--" every argument is a file name, for the report too: its file is the value of
// --report, so an option cut off by "--" lacks its value and a file after it is one too many.
void TerminalTest::reportEndsItsOptionsAtDoubleDash_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("problem");
    QTest::newRow("--report cut off")
        << QStringList{"--report", "--", "-o", "r.pdf"} << "после «--report» нужно значение";
    QTest::newRow("-o cut off") << QStringList{"--report", "good.txt", "-o", "--", "r.pdf"}
                                << "после «-o» нужно значение";
    QTest::newRow("a file after --")
        << QStringList{"--report", "good.txt", "-o", "r.pdf", "--", "x"}
        << "лишний файл «x»: файл выборки задается после --report";
}

void TerminalTest::reportEndsItsOptionsAtDoubleDash() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, problem);
    const Run run = folder.Sample2d(arguments);
    QCOMPARE(run.err, "sample2d: " + problem + "\nСправка: sample2d --help\n");
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(QDir(folder.path()).entryList({"r.pdf", "-o", "x"}), QStringList());
}

void TerminalTest::badUsage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("--print without a file") << QStringList{"--print"};
    QTest::newRow("an unknown option") << QStringList{"--print", "--frob", "good.txt"};
    QTest::newRow("two files for the window") << QStringList{"good.txt", "short.txt"};
    // Answered before the application object would abort for want of a display.
    QTest::newRow("an unknown option alone") << QStringList{"--bogus"};
    QTest::newRow("an unknown option beside Qt's") << QStringList{"-style", "fusion", "-x"};
}

void TerminalTest::badUsage() {
    QFETCH(QStringList, arguments);
    const Run run = folder.Sample2d(arguments);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    QVERIFY(run.err.startsWith("sample2d: "));
    QVERIFY(run.err.contains("sample2d --help"));
}

void TerminalTest::forecastUsageErrors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("problem");
    const QString factor = "после --forecast нужно число больше нуля, например 1,07";
    const QString x = "после --xp нужно число, например 27,5";
    QTest::newRow("K missing") << QStringList{"--steps", "good.txt", "--forecast"} << "ru_RU.UTF-8"
                               << factor;
    QTest::newRow("K no number") << QStringList{"--steps", "--forecast", "1,1x", "good.txt"}
                                 << "ru_RU.UTF-8" << factor;
    QTest::newRow("K zero") << QStringList{"--steps", "--forecast", "0", "good.txt"}
                            << "ru_RU.UTF-8" << factor;
    QTest::newRow("K below zero") << QStringList{"--steps", "--forecast", "-1,1", "good.txt"}
                                  << "ru_RU.UTF-8" << factor;
    QTest::newRow("K with a comma under a locale of the point")
        << QStringList{"--steps", "--forecast", "1,1", "good.txt"} << "C"
        << "после --forecast нужно число больше нуля, например 1.07";
    QTest::newRow("K wrong for --check")
        << QStringList{"--check", "good.txt", "answers.txt", "--forecast", "-2"} << "ru_RU.UTF-8"
        << factor;
    QTest::newRow("x_p missing") << QStringList{"--check", "good.txt", "answers.txt", "--xp"}
                                 << "ru_RU.UTF-8" << x;
    QTest::newRow("x_p no number")
        << QStringList{"--steps", "--xp", "два", "good.txt"} << "ru_RU.UTF-8" << x;
    QTest::newRow("both at once") << QStringList{"--steps", "--forecast", "1,1",
                                                 "--xp",    "200",        "good.txt"}
                                  << "ru_RU.UTF-8"
                                  << "--forecast и --xp не действуют вместе";
    QTest::newRow("K twice") << QStringList{"--steps",    "--forecast", "1",
                                            "--forecast", "2",          "good.txt"}
                             << "ru_RU.UTF-8"
                             << "параметр «--forecast» задан дважды";
    QTest::newRow("x_p twice") << QStringList{"--steps", "--xp", "1", "--xp", "2", "good.txt"}
                               << "ru_RU.UTF-8"
                               << "параметр «--xp» задан дважды";
    QTest::newRow("K wrong for --report")
        << QStringList{"--report", "good.txt", "-o", "r.pdf", "--forecast", "0"} << "ru_RU.UTF-8"
        << factor;
    QTest::newRow("x_p no number for --report")
        << QStringList{"--report", "good.txt", "--xp", "два", "-o", "r.pdf"} << "ru_RU.UTF-8" << x;
    QTest::newRow("both at once for --report")
        << QStringList{"--report", "good.txt", "-o", "r.pdf", "--xp", "200", "--forecast", "1,1"}
        << "ru_RU.UTF-8"
        << "--forecast и --xp не действуют вместе";
    QTest::newRow("x_p twice for --report")
        << QStringList{"--report", "good.txt", "-o", "r.pdf", "--xp", "1", "--xp", "2"}
        << "ru_RU.UTF-8"
        << "параметр «--xp» задан дважды";
    QTest::newRow("K with --print")
        << QStringList{"--print", "--forecast", "1,1", "good.txt"} << "ru_RU.UTF-8"
        << "--forecast и --xp действуют только с --steps, --check и --report";
    QTest::newRow("x_p for the window")
        << QStringList{"--xp", "200", "good.txt"} << "ru_RU.UTF-8"
        << "--forecast и --xp действуют только с --steps, --check и --report";
}

// Told before any file is read, as every wrong command line is.
void TerminalTest::forecastUsageErrors() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, locale);
    QFETCH(QString, problem);
    const Run run = folder.Sample2d(arguments, locale);
    QCOMPARE(run.err, "sample2d: " + problem + "\nСправка: sample2d --help\n");
    QCOMPARE(run.out, QString());
    QCOMPARE(run.exitCode, 2);
    QVERIFY(!QFile::exists(folder.filePath("r.pdf")));
}

// The report is made at the point given, as the steps are.
void TerminalTest::reportTakesTheForecastPoint_data() {
    QTest::addColumn<QStringList>("forecast");
    QTest::newRow("K") << QStringList{"--forecast", "1,1"};
    QTest::newRow("x_p itself") << QStringList{"--xp", "200"};
}

void TerminalTest::reportTakesTheForecastPoint() {
    QFETCH(QStringList, forecast);
    const Run run = folder.Sample2d(QStringList{"--report", "good.txt", "-o", "r.pdf"} + forecast);
    QVERIFY2(!run.err.contains("sample2d:"), qPrintable(run.err));
    QCOMPARE(run.exitCode, 0);
    QVERIFY(QFile::remove(folder.filePath("r.pdf")));
}

QTEST_GUILESS_MAIN(TerminalTest)
#include "terminal_test.moc"
