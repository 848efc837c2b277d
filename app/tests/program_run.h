// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the terminal tests share: the real program run as a terminal command, as a student's
// shell would run it, in a folder of the files it reads, and a sample file they read.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// A sample file whose x are all the same: the means are defined, r is not.
inline QByteArray ConstantX() {
    QByteArray text;
    for (int row = 1; row <= 50; ++row) text += "3\t" + QByteArray::number(row) + ".5\n";
    return text;
}

struct Run {
    int exitCode;
    QString out;
    QString err;
};

// No display and no Qt platform: the terminal commands must not need them; the locale is the
// student's, not the test machine's.
inline QProcessEnvironment WithoutDisplay(const QString& locale) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LC_ALL", "LC_NUMERIC"}) {
        environment.remove(name);
    }
    environment.insert("LANG", locale);
    return environment;
}

// Exit code -1 with no output when the program did not end by itself in time.
inline Run RunInFolder(const QString& program, const QStringList& arguments, const QString& folder,
                       const QProcessEnvironment& environment, int milliseconds = 30000) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForFinished(milliseconds) || process.exitStatus() != QProcess::NormalExit) {
        return {-1, {}, {}};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// A temporary folder that a test fills with files, and sample2d run in it as the student's shell
// would run it there; the test's target names the program in SAMPLE2D_PROGRAM.
class ProgramFolder : public QTemporaryDir {
public:
    // A file with exactly these bytes; a test that cannot write it fails.
    void Write(const QString& name, const QByteArray& bytes) const {
        QFile file(filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    Run Sample2d(const QStringList& arguments, const QString& locale = "ru_RU.UTF-8") const {
        return RunInFolder(SAMPLE2D_PROGRAM, arguments, path(), WithoutDisplay(locale));
    }
};
