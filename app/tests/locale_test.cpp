// SPDX-License-Identifier: GPL-3.0-or-later
// The program in the locale that scripts/with-locale gives it: a typed, pasted or imported point
// becomes the locale's decimal separator, the results are written with it, the export writes
// the cells as they stand, and a text with the other separator is refused. The C library, which
// knows each locale on its own, confirms the separator that the table expects.
#include <QClipboard>
#include <clocale>
#include <map>
#include <memory>

#include "app/regional_settings.h"
#include "app/tests/program_run.h"
#include "app/user_texts.h"
#include "window_test_support.h"

namespace {

// The locales the program is tested in, and the decimal separator of each.
const std::map<QString, char> TestedLocales = {
    {"ru_RU.UTF-8", ','}, {"de_DE.UTF-8", ','}, {"en_US.UTF-8", '.'}, {"C", '.'}};

// x = 1..50 and y = 2x + 1.5, with points as a file from anywhere has them.
QByteArray PointSample() {
    QByteArray text = "heading\r\n";
    for (int row = 1; row <= SampleSize; ++row) {
        text += QByteArray::number(row) + "\t" + QByteArray::number(2 * row + 1) + ".5\r\n";
    }
    return text;
}

// The six results of PointSample from top to bottom: x̄, ȳ, R, r, a1, a0.
const QStringList PointSampleResults = {"25,5", "52,5", "425", "1", "2", "1,5"};

}  // namespace

class LocaleTest : public WindowTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void typedPointBecomesTheMark();
    void pastedPointBecomesTheMark();
    void importCalculateAndExportUseTheMark();
    void otherSeparatorIsRefused();
    void printUsesTheMark();

private:
    // The text with each comma written as this locale's separator.
    QString Marked(QString text) const { return text.replace(',', QChar(mark)); }
    QByteArray Marked(QByteArray text) const { return text.replace(',', mark); }
    void Import(const QByteArray& bytes);
    QString Print(const QByteArray& bytes) const;

    char mark = 0;
};

void LocaleTest::initTestCase() {
    const QString locale = qEnvironmentVariable("LANG");
    QVERIFY2(TestedLocales.contains(locale),
             qPrintable("run by scripts/with-locale, not " + locale));
    mark = TestedLocales.at(locale);
    // The application object set the C library's locale from LANG; a locale the system lacked
    // would have left it at "C".
    QCOMPARE(QByteArray(std::setlocale(LC_ALL, nullptr)), locale.toLatin1());
    QCOMPARE(QByteArray(std::localeconv()->decimal_point), QByteArray(1, mark));
}

void LocaleTest::init() {
    WindowTest::init();
    // The fixture sets the Russian mark for the other tests; start-up reads the locale's.
    ReadDecimalMark();
}

void LocaleTest::Import(const QByteArray& bytes) {
    const QString path = fixture->folder.filePath("sample.txt");
    WriteFile(path, bytes);
    fixture->dialogs.answer = path;
    WindowFixture::Key(Qt::Key_I, Qt::ControlModifier);
}

// The line that sample2d --print writes for the file, run as a program in this locale.
QString LocaleTest::Print(const QByteArray& bytes) const {
    const QString path = fixture->folder.filePath("print.txt");
    WriteFile(path, bytes);
    return RunInFolder(SAMPLE2D_PROGRAM, {"--print", "print.txt"}, fixture->folder.path(),
                       QProcessEnvironment::systemEnvironment())
        .out;
}

void LocaleTest::typedPointBecomesTheMark() {
    WindowFixture::Type("7.15");
    WindowFixture::Key(Qt::Key_Return);
    QCOMPARE(fixture->Grid().Cell(1, 1), Marked(QByteArray("7,15")).toStdString());
}

void LocaleTest::pastedPointBecomesTheMark() {
    QApplication::clipboard()->setText("1.5\t2.25.3\n.5\t4\n");
    WindowFixture::Key(Qt::Key_V, Qt::ControlModifier);
    const SampleGrid& grid = fixture->Grid();
    QCOMPARE(grid.Cell(1, 1), Marked(QByteArray("1,5")).toStdString());
    QCOMPARE(grid.Cell(2, 1), Marked(QByteArray("2,25.3")).toStdString());
    QCOMPARE(grid.Cell(1, 2), Marked(QByteArray(",5")).toStdString());
    QCOMPARE(grid.Cell(2, 2), "4");
}

void LocaleTest::importCalculateAndExportUseTheMark() {
    Import(PointSample());
    QCOMPARE(fixture->Grid().Cell(2, 50), Marked(QByteArray("101,5")).toStdString());
    WindowFixture::Key(Qt::Key_U, Qt::AltModifier);
    QCOMPARE(fixture->ValueTexts(), Marked(PointSampleResults.join('\n')).split('\n'));

    fixture->dialogs.answer = fixture->folder.filePath("export.txt");
    WindowFixture::Key(Qt::Key_E, Qt::ControlModifier);
    QFile exported(fixture->folder.filePath("export.txt"));
    QVERIFY(exported.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = exported.readAll().split('\n');
    QCOMPARE(lines.size(), 54);
    QCOMPARE(lines.at(3), Marked(QByteArray("1\t3,5\r")));
    QCOMPARE(lines.at(52), Marked(QByteArray("50\t101,5\r")));
    QVERIFY(fixture->boxes.errorMessages.empty());
    QVERIFY(fixture->boxes.defaultErrors.empty());
}

// "1,234" may be a thousand and "1.5" a fraction: only the locale's own separator is one.
void LocaleTest::otherSeparatorIsRefused() {
    const char other = mark == ',' ? '.' : ',';
    Import(PointSample());
    fixture->Grid().SetCell(1, 1, std::string("1") + other + "234");
    WindowFixture::Key(Qt::Key_U, Qt::AltModifier);
    QCOMPARE(fixture->boxes.errorMessages, std::vector<QString>{InputErrorText});
    QVERIFY(!fixture->Button("ElPopupButton2").isEnabled());
}

void LocaleTest::printUsesTheMark() {
    QCOMPARE(Print(PointSample()), "print.txt\t" + Marked(PointSampleResults.join('\t')) + "\n");
    QByteArray otherSeparator = PointSample();
    otherSeparator.replace("\r\n1\t3.5", mark == ',' ? "\r\n1.5.0\t3.5" : "\r\n1,5\t3.5");
    QCOMPARE(Print(otherSeparator), QString("print.txt\t\t\t\t\t\t\t") + InputErrorText + "\n");
}

SAMPLE2D_WINDOW_TEST_MAIN(LocaleTest)
#include "locale_test.moc"
