// SPDX-License-Identifier: GPL-3.0-or-later

#include <QEvent>
#include <functional>
#include <string>

#include "app/application.h"
#include "app/cp1251.h"
#include "app/regional_settings.h"
#include "app/report/report_command.h"
#include "app/report/report_content.h"
#include "check/answers_text.h"
#include "file_io/file_io_error.h"
#include "sample_file/import_errors.h"
#include "solution/exact_sample.h"
#include "stats/errors.h"
#include "window_test_support.h"

class PlatformGlueTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { SetDecimalMark(','); }

    void everyByteRoundTripsThroughItsOwnCharacter();
    void cp1251Characters_data();
    void cp1251Characters();
    void characterWithoutCp1251FormBecomesQuestionMark();
    void decimalMarkOfALocale_data();
    void decimalMarkOfALocale();
    void numericLocaleFollowsTheVariablesInOrder();
    void localeChangeReadsTheDecimalMarkAgain();
    void applicationTitle_data();
    void applicationTitle();
    void fullStopRule_data();
    void fullStopRule();
    void everyErrorTypeShowsItsMessageDecoded_data();
    void everyErrorTypeShowsItsMessageDecoded();
};

void PlatformGlueTest::everyByteRoundTripsThroughItsOwnCharacter() {
    std::string allBytes;
    for (int byte = 0; byte < 256; ++byte) allBytes.push_back(static_cast<char>(byte));
    const QString text = FromCp1251(allBytes);
    QCOMPARE(text.size(), 256);
    QCOMPARE(QSet<QChar>(text.begin(), text.end()).size(), 256);
    QCOMPARE(ToCp1251(text), allBytes);
}

void PlatformGlueTest::cp1251Characters_data() {
    QTest::addColumn<int>("byte");
    QTest::addColumn<QString>("character");
    QTest::newRow("digit") << 0x35 << "5";
    QTest::newRow("euro sign") << 0x88 << "€";
    QTest::newRow("undefined byte") << 0x98 << QString(QChar(0x0098));
    QTest::newRow("Yo") << 0xA8 << "Ё";
    QTest::newRow("numero sign") << 0xB9 << "№";
    QTest::newRow("yo") << 0xB8 << "ё";
    QTest::newRow("A") << 0xC0 << "А";
    QTest::newRow("ya") << 0xFF << "я";
}

void PlatformGlueTest::cp1251Characters() {
    QFETCH(int, byte);
    QFETCH(QString, character);
    const std::string bytes(1, static_cast<char>(byte));
    QCOMPARE(FromCp1251(bytes), character);
    QCOMPARE(ToCp1251(character), bytes);
}

void PlatformGlueTest::characterWithoutCp1251FormBecomesQuestionMark() {
    QCOMPARE(ToCp1251(u"ü"), "?");
    QCOMPARE(ToCp1251(QString::fromUtf8("x\U0001F600y")), "x?y");
}

void PlatformGlueTest::decimalMarkOfALocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<char>("mark");
    QTest::newRow("Russian") << "ru_RU.UTF-8" << ',';
    QTest::newRow("German") << "de_DE" << ',';
    QTest::newRow("English") << "en_US.UTF-8" << '.';
    QTest::newRow("C") << "C" << '.';
    QTest::newRow("Arabic separator has no cp1251 form") << "ar_EG" << '.';
}

void PlatformGlueTest::decimalMarkOfALocale() {
    QFETCH(QString, locale);
    QFETCH(char, mark);
    QCOMPARE(DecimalMarkOf(QLocale(locale)), mark);
}

void PlatformGlueTest::numericLocaleFollowsTheVariablesInOrder() {
    const QByteArray saved[] = {qgetenv("LC_ALL"), qgetenv("LC_NUMERIC"), qgetenv("LANG")};
    qputenv("LC_ALL", "");
    qputenv("LC_NUMERIC", "");
    qputenv("LANG", "en_US.UTF-8");
    QCOMPARE(DecimalMarkOf(NumericLocale()), '.');
    qputenv("LC_NUMERIC", "ru_RU.UTF-8");
    QCOMPARE(DecimalMarkOf(NumericLocale()), ',');
    qputenv("LC_ALL", "C");
    QCOMPARE(DecimalMarkOf(NumericLocale()), '.');
    qputenv("LC_ALL", saved[0]);
    qputenv("LC_NUMERIC", saved[1]);
    qputenv("LANG", saved[2]);
}

void PlatformGlueTest::localeChangeReadsTheDecimalMarkAgain() {
    const QByteArray saved = qgetenv("LC_ALL");
    for (const auto& [locale, mark] :
         {std::pair{"en_US.UTF-8", '.'}, std::pair{"ru_RU.UTF-8", ','}}) {
        qputenv("LC_ALL", locale);
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(qApp, &change);
        QCOMPARE(DecimalMark(), mark);
    }
    qputenv("LC_ALL", saved);
}

void PlatformGlueTest::applicationTitle_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("title");
    QTest::newRow("installed") << "/usr/local/bin/sample2d"
                               << "Sample2d";
    QTest::newRow("upper case") << "SAMPLE2D.EXE"
                                << "Sample2d";
    QTest::newRow("first point on") << "my.prog.x"
                                    << "My";
}

void PlatformGlueTest::applicationTitle() {
    QFETCH(QString, program);
    QFETCH(QString, title);
    QCOMPARE(ApplicationTitle(program), title);
}

void PlatformGlueTest::fullStopRule_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << QString("File not found") << QString("File not found.");
    QTest::newRow("digit") << QString("I/O error 21") << QString("I/O error 21.");
    QTest::newRow("slash is above the point") << QString("a/") << QString("a/.");
    QTest::newRow("Cyrillic letter") << QString("а") << QString("а.");
    QTest::newRow("point") << QString("done.") << QString("done.");
    QTest::newRow("parenthesis") << QString("(x)") << QString("(x)");
    QTest::newRow("exclamation") << QString("x!") << QString("x!");
    QTest::newRow("empty") << QString() << QString();
}

void PlatformGlueTest::fullStopRule() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(WithFullStop(message), shown);
}

using Thrower = std::function<void()>;
Q_DECLARE_METATYPE(Thrower)

// Every type of error a command can meet, thrown where the default error box catches it: every
// message is UTF-8 but the cell's, whose bytes are Windows-1251, and each arrives as written.
void PlatformGlueTest::everyErrorTypeShowsItsMessageDecoded_data() {
    QTest::addColumn<Thrower>("thrower");
    QTest::addColumn<QString>("shown");
    const std::string cyrillicCell = "\xE0\xE1";  // «аб»
    const QString notANumber = "'аб' is not a valid floating point value.";
    QTest::newRow("EConvertError")
        << Thrower([=] { throw EConvertError(cyrillicCell); }) << notANumber;
    QTest::newRow("CellConversionError")
        << Thrower([=] { throw CellConversionError(EConvertError(cyrillicCell), 1, 7); })
        << notANumber;
    QTest::newRow("EInvalidOp") << Thrower([] { throw EInvalidOp(); })
                                << QString("Invalid floating point operation.");
    QTest::newRow("EZeroDivide") << Thrower([] { throw EZeroDivide(); })
                                 << QString("Floating point division by zero.");
    QTest::newRow("EOverflow") << Thrower([] { throw EOverflow(); })
                               << QString("Floating point overflow.");
    QTest::newRow("EUnderflow") << Thrower([] { throw EUnderflow(); })
                                << QString("Floating point underflow.");
    QTest::newRow("FileIoError") << Thrower([] { throw FileIoError(2); })
                                 << QString("File not found.");
    QTest::newRow("ImportCancelled")
        << Thrower([] { throw ImportCancelled(); }) << QString("Import cancelled.");
    QTest::newRow("FieldTooLongError")
        << Thrower([] { throw FieldTooLongError(3, 6, 4096); })
        << QString(
               "Строка данных 3 содержит слишком длинное поле: в ячейке может быть не более "
               "4096 символов. Импорт остановлен на этой строке.");
    QTest::newRow("AnswersFileTooLarge")
        << Thrower([] { throw AnswersFileTooLarge(); })
        << QString("Файл ответов больше 1048576 байт: это не файл ответов.");
    QTest::newRow("AnswerLineTooLong") << Thrower([] { throw AnswerLineTooLong(7); })
                                       << QString("Строка 7 файла ответов длиннее 4096 байт.");
    QTest::newRow("BadReportUsage")
        << Thrower([] { throw BadReportUsage("параметр «-o» задан дважды"); })
        << QString("параметр «-o» задан дважды.");
    QTest::newRow("ReportNotCalculated")
        << Thrower([] { throw ReportNotCalculated("Ввод значений произведен некорректно"); })
        << QString("Ввод значений произведен некорректно.");
    QTest::newRow("Error") << Thrower([] { throw Error("Не удалось нарисовать диаграмму"); })
                           << QString("Не удалось нарисовать диаграмму.");
}

void PlatformGlueTest::everyErrorTypeShowsItsMessageDecoded() {
    QFETCH(Thrower, thrower);
    QFETCH(QString, shown);
    RecordingMessageBoxes boxes;
    ReplaceMessageBoxes(&boxes);
    Application::WithDefaultErrorBox(thrower)();
    ReplaceMessageBoxes(nullptr);
    QCOMPARE(boxes.defaultErrors.size(), std::size_t(1));
    const QString& text = boxes.defaultErrors.front().second;
    QVERIFY2(!text.contains(QChar::ReplacementCharacter), qPrintable(text));
    QCOMPARE(text, shown);
}

SAMPLE2D_WINDOW_TEST_MAIN(PlatformGlueTest)
#include "platform_glue_test.moc"
