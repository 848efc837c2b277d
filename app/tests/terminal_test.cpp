// SPDX-License-Identifier: GPL-3.0-or-later

// sample2d --print, --help and --version, run as the real program without any display.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run {
    int exitCode;
    QString out;
    QString err;
};

QByteArray LinearSample() {
    QByteArray text = "heading\r\n";
    for (int row = 1; row <= 50; ++row) {
        text += QByteArray::number(row) + "\t" + QByteArray::number(2 * row + 1) + "\r\n";
    }
    return text;
}

// Every x the same: the means are shown, then r fails.
QByteArray ConstantX() {
    QByteArray text;
    for (int row = 1; row <= 50; ++row) text += "3\t" + QByteArray::number(row) + ".5\n";
    return text;
}

}  // namespace

class TerminalTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void printsOneLinePerFile_data();
    void printsOneLinePerFile();
    void decimalSeparatorFollowsTheLocale();
    void helpAndVersion();
    void failedOutputIsAFailure();
    void badUsage_data();
    void badUsage();

private:
    Run Sample2d(const QStringList& arguments, const QString& locale = "ru_RU.UTF-8") const;
    void Write(const QString& name, const QByteArray& bytes) const;

    QTemporaryDir folder;
};

void TerminalTest::initTestCase() {
    QVERIFY(folder.isValid());
    Write("good.txt", LinearSample());
    Write("constant.txt", ConstantX());
    Write("short.txt", "1\t2\n");
    Write("tab\tname.txt", LinearSample());
    QVERIFY(QDir(folder.path()).mkdir("folder"));
}

void TerminalTest::Write(const QString& name, const QByteArray& bytes) const {
    QFile file(folder.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// No display and no Qt platform: --print must not need them.
Run TerminalTest::Sample2d(const QStringList& arguments, const QString& locale) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LC_ALL", "LC_NUMERIC"}) {
        environment.remove(name);
    }
    environment.insert("LANG", locale);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder.path());
    process.start(SAMPLE2D_PROGRAM, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) {
        return {-1, {}, {}};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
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
    const Run run = Sample2d(QStringList{"--print"} + files);
    QCOMPARE(run.out, out);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.err, QString());
}

void TerminalTest::decimalSeparatorFollowsTheLocale() {
    const Run run = Sample2d({"--print", "good.txt"}, "C");
    QCOMPARE(run.out, "good.txt\t25.5\t52\t425\t1\t2\t1\n");
    QCOMPARE(run.exitCode, 0);
}

void TerminalTest::helpAndVersion() {
    const Run help = Sample2d({"--help"});
    QVERIFY2(help.out.startsWith("Использование: sample2d [ФАЙЛ]\n"), qPrintable(help.out));
    QVERIFY(help.out.contains("--print ФАЙЛ..."));
    QCOMPARE(help.exitCode, 0);
    const Run version = Sample2d({"--version"});
    QCOMPARE(version.out, "sample2d 1.0\n");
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
             "sample2d: не удалось вывести результаты\n");
}

void TerminalTest::badUsage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("--print without a file") << QStringList{"--print"};
    QTest::newRow("an unknown option") << QStringList{"--print", "--frob", "good.txt"};
    QTest::newRow("two files for the window") << QStringList{"good.txt", "short.txt"};
}

void TerminalTest::badUsage() {
    QFETCH(QStringList, arguments);
    const Run run = Sample2d(arguments);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    QVERIFY(run.err.startsWith("sample2d: "));
    QVERIFY(run.err.contains("sample2d --help"));
}

QTEST_GUILESS_MAIN(TerminalTest)
#include "terminal_test.moc"
