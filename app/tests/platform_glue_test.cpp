// SPDX-License-Identifier: GPL-3.0-or-later

#include <QEvent>
#include <string>

#include "app/application.h"
#include "app/cp1251.h"
#include "app/regional_settings.h"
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
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("shown");
    QTest::newRow("letter") << QByteArray("File not found") << QByteArray("File not found.");
    QTest::newRow("digit") << QByteArray("I/O error 21") << QByteArray("I/O error 21.");
    QTest::newRow("slash is above the point") << QByteArray("a/") << QByteArray("a/.");
    QTest::newRow("Cyrillic letter") << QByteArray("\xE0") << QByteArray("\xE0.");
    QTest::newRow("point") << QByteArray("done.") << QByteArray("done.");
    QTest::newRow("parenthesis") << QByteArray("(x)") << QByteArray("(x)");
    QTest::newRow("exclamation") << QByteArray("x!") << QByteArray("x!");
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void PlatformGlueTest::fullStopRule() {
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, shown);
    QCOMPARE(QByteArray::fromStdString(WithFullStop(message.toStdString())), shown);
}

SAMPLE2D_WINDOW_TEST_MAIN(PlatformGlueTest)
#include "platform_glue_test.moc"
