// SPDX-License-Identifier: GPL-3.0-or-later

// «Ход решения» saved as an ODT, taken apart with unzip and read as a word processor reads it:
// the package, the headings and their styles, the paragraphs and tables, the font, the title
// and the time.
#include <QDomDocument>
#include <QFile>
#include <QFontDatabase>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <map>
#include <set>

#include "app/solution_view/solution_file_types.h"
#include "check/tests/samples.h"
#include "solution/solution_document.h"
#include "solution/worked_solution.h"

namespace {

const QString OdtMimeType = "application/vnd.oasis.opendocument.text";

QString Utf8(const std::string& text) {
    return QString::fromStdString(text);
}

// The characters of every run, as the ODT keeps them.
QString Characters(const RichText& text) {
    std::string characters;
    for (const TextRun& run : text.Runs()) characters += run.text;
    return Utf8(characters);
}

const SolutionFileType& OdtType() {
    const auto types = SolutionFileTypes();
    return *std::find_if(types.begin(), types.end(), [](const SolutionFileType& type) {
        return type.extension == std::string("odt");
    });
}

// The element's children that are elements, in order.
std::vector<QDomElement> Children(const QDomElement& parent, const QString& tag = {}) {
    std::vector<QDomElement> children;
    for (QDomElement child = parent.firstChildElement(tag); !child.isNull();
         child = child.nextSiblingElement(tag)) {
        children.push_back(child);
    }
    return children;
}

std::vector<QDomElement> Descendants(const QDomDocument& document, const QString& tag) {
    std::vector<QDomElement> found;
    const QDomNodeList nodes = document.elementsByTagName(tag);
    for (int i = 0; i < nodes.size(); ++i) found.push_back(nodes.at(i).toElement());
    return found;
}

// The values of one attribute wherever it stands in the document.
std::set<QString> AttributeValues(const QDomNode& node, const QString& attribute) {
    std::set<QString> values;
    const QDomElement element = node.toElement();
    if (!element.isNull() && element.hasAttribute(attribute))
        values.insert(element.attribute(attribute));
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const std::set<QString> below = AttributeValues(child, attribute);
        values.insert(below.begin(), below.end());
    }
    return values;
}

// A table cell's texts, one per row: the text of its paragraph.
std::vector<std::vector<QString>> TableCells(const QDomElement& table) {
    std::vector<std::vector<QString>> cells;
    std::vector<QDomElement> rows =
        Children(table.firstChildElement("table:table-header-rows"), "table:table-row");
    for (const QDomElement& row : Children(table, "table:table-row")) rows.push_back(row);
    for (const QDomElement& row : rows) {
        cells.emplace_back();
        for (const QDomElement& cell : Children(row, "table:table-cell"))
            cells.back().push_back(cell.text());
    }
    return cells;
}

}  // namespace

class SolutionOdtTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void isAPackageWriterOpens();
    void headingsAreWritersHeadings();
    void paragraphsAndTablesHoldTheSolution();
    void subscriptsSuperscriptsAndBarsAreWritersSpans();
    void everyStyleAndFontIsDeclared();
    void metaHoldsTheTitleAndTheTime();

private:
    QDomDocument Member(const QString& name) const;
    QString Unzip(const QStringList& arguments) const;
    // The texts saved as an ODT in the folder: the file's name.
    QString Write(const SolutionTexts& texts) const;

    QTemporaryDir folder;
    QString odt;
    SolutionDocument solution;
    QDateTime before;
    QDateTime after;
};

void SolutionOdtTest::initTestCase() {
    QVERIFY(folder.isValid());
    solution = BuildSolutionDocument(WorkedSolution::Solve(Samples().front().table), 4);
    const SolutionTexts texts{Utf8(RenderHtml(solution)), Utf8(RenderPlainText(solution)), {}};
    // The document's time is given in seconds.
    before = QDateTime::currentDateTime().addSecs(-1);
    const QByteArray bytes = OdtType().bytes(texts);
    after = QDateTime::currentDateTime();
    odt = folder.filePath("решение.odt");
    QFile file(odt);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QString SolutionOdtTest::Unzip(const QStringList& arguments) const {
    QProcess unzip;
    unzip.start("unzip", arguments);
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0) return {};
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

QString SolutionOdtTest::Write(const SolutionTexts& texts) const {
    const QString name = "typeset.odt";
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(OdtType().bytes(texts));
    return name;
}

QDomDocument SolutionOdtTest::Member(const QString& name) const {
    QDomDocument document;
    QString error;
    if (!document.setContent(Unzip({"-p", odt, name}), &error)) qWarning() << name << error;
    return document;
}

// The mimetype first and stored, where a program that sniffs the type finds it; every member
// whole and listed in the manifest.
void SolutionOdtTest::isAPackageWriterOpens() {
    QFile file(odt);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes.mid(30, 8), QByteArray("mimetype"));
    QCOMPARE(bytes.mid(38, OdtMimeType.size()), OdtMimeType.toLatin1());
    QVERIFY(Unzip({"-tq", odt}).contains("No errors detected"));
    const QStringList members = Unzip({"-Z1", odt}).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(members, QStringList({"mimetype", "content.xml", "styles.xml", "meta.xml",
                                   "META-INF/manifest.xml"}));

    std::map<QString, QString> listed;
    for (const QDomElement& entry :
         Descendants(Member("META-INF/manifest.xml"), "manifest:file-entry")) {
        listed[entry.attribute("manifest:full-path")] = entry.attribute("manifest:media-type");
    }
    const std::map<QString, QString> expected = {{"/", OdtMimeType},
                                                 {"content.xml", "text/xml"},
                                                 {"styles.xml", "text/xml"},
                                                 {"meta.xml", "text/xml"}};
    QVERIFY(listed == expected);
}

// Each heading of the solution a text:h of Writer's heading style for its outline level: the
// title at level 1, the sections at level 2; the styles say their levels themselves.
void SolutionOdtTest::headingsAreWritersHeadings() {
    std::vector<QString> headings;
    for (const SolutionBlock& block : solution.blocks) {
        if (block.kind == SolutionBlock::Kind::Heading) headings.push_back(Characters(block.text));
    }
    const std::vector<QDomElement> written = Descendants(Member("content.xml"), "text:h");
    QCOMPARE(written.size(), headings.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        const QString level = i == 0 ? "1" : "2";
        QCOMPARE(written[i].text(), headings[i]);
        QCOMPARE(written[i].attribute("text:outline-level"), level);
        QCOMPARE(written[i].attribute("text:style-name"), "Heading_20_" + level);
    }

    std::map<QString, QString> outlineLevels;
    for (const QDomElement& style : Descendants(Member("styles.xml"), "style:style")) {
        if (style.attribute("style:family") == "paragraph" &&
            style.hasAttribute("style:default-outline-level")) {
            outlineLevels[style.attribute("style:name")] =
                style.attribute("style:default-outline-level");
        }
    }
    const std::map<QString, QString> expected = {{"Heading_20_1", "1"}, {"Heading_20_2", "2"}};
    QVERIFY(outlineLevels == expected);
}

// The document's body block by block as the solution has them; a table's header row repeats
// on every page, and its sums are bold.
void SolutionOdtTest::paragraphsAndTablesHoldTheSolution() {
    const QDomElement body = Member("content.xml")
                                 .documentElement()
                                 .firstChildElement("office:body")
                                 .firstChildElement("office:text");
    const std::vector<QDomElement> written = Children(body);
    QCOMPARE(written.size(), solution.blocks.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        const SolutionBlock& block = solution.blocks[i];
        const QDomElement& element = written[i];
        switch (block.kind) {
            case SolutionBlock::Kind::Heading:
                QCOMPARE(element.tagName(), "text:h");
                break;
            case SolutionBlock::Kind::Line:
                QCOMPARE(element.tagName(), "text:p");
                QCOMPARE(element.text(), Characters(block.text));
                break;
            case SolutionBlock::Kind::Table: {
                QCOMPARE(element.tagName(), "table:table");
                std::vector<std::vector<QString>> expected;
                for (const auto& row : block.cells) {
                    expected.emplace_back();
                    for (const RichText& cell : row) expected.back().push_back(Characters(cell));
                }
                QVERIFY(TableCells(element) == expected);
                const QDomElement header = element.firstChildElement("table:table-header-rows");
                QCOMPARE(Children(header, "table:table-row").size(), std::size_t{1});
                const QDomElement sums = element.lastChildElement("table:table-row");
                for (const QDomElement& cell : Children(sums, "table:table-cell")) {
                    const QDomElement span = cell.firstChildElement().firstChildElement();
                    QCOMPARE(span.tagName(), "text:span");
                    QCOMPARE(span.attribute("text:style-name"), "Strong_20_Emphasis");
                    QCOMPARE(span.text(), cell.text());
                }
                break;
            }
        }
    }
}

// <sub>, <sup> and an overlined span of the HTML, each a text:span of an automatic style that
// sets it as Writer sets them; a bold sum keeps its emphasis around them.
void SolutionOdtTest::subscriptsSuperscriptsAndBarsAreWritersSpans() {
    const SolutionTexts texts{
        "<p>D<sub>в</sub>(x) = 1,009·10<sup>6</sup></p>"
        "<p><span style=\"text-decoration: overline\">x²</span> = 4</p>"
        "<table><tr><th>s<sub>x</sub></th></tr><tr><td><b>Σ = 10<sup>−3</sup></b></td></tr>"
        "</table>",
        {},
        {}};
    QDomDocument content;
    QVERIFY(content.setContent(Unzip({"-p", folder.filePath(Write(texts)), "content.xml"})));
    std::map<QString, QDomElement> styles;
    for (const QDomElement& style : Descendants(content, "style:style"))
        styles[style.attribute("style:name")] = style.firstChildElement("style:text-properties");
    std::vector<std::pair<QString, QString>> spans;
    for (const QDomElement& span : Descendants(content, "text:span")) {
        const QDomElement properties = styles[span.attribute("text:style-name")];
        const QString look = properties.hasAttribute("style:text-position")
                                 ? properties.attribute("style:text-position")
                                 : properties.attribute("style:text-overline-style");
        spans.emplace_back(span.text(), look);
    }
    // The bold sum's runs each in strong emphasis, the exponent's inside it.
    const std::vector<std::pair<QString, QString>> expected = {
        {"в", "sub 58%"}, {"6", "super 58%"}, {"x²", "solid"},     {"x", "sub 58%"},
        {"Σ = 10", ""},   {"−3", ""},         {"−3", "super 58%"},
    };
    QString written;
    for (const auto& [text, look] : spans) written += "«" + text + "» " + look + "; ";
    QVERIFY2(spans == expected, qPrintable(written));
    const std::vector<QDomElement> paragraphs = Descendants(content, "text:p");
    QCOMPARE(paragraphs.front().text(), "Dв(x) = 1,009·106");
    for (const std::size_t bold : {4, 5}) {
        QCOMPARE(Descendants(content, "text:span")[bold].attribute("text:style-name"),
                 "Strong_20_Emphasis");
    }
}

// Every style the text names is defined, and every font a style names is declared: Liberation
// Sans, which the package brings and which is on this machine as on the users'.
void SolutionOdtTest::everyStyleAndFontIsDeclared() {
    const QDomDocument content = Member("content.xml");
    const QDomDocument styles = Member("styles.xml");
    std::set<QString> defined;
    for (const QDomDocument* document : {&content, &styles}) {
        for (const QDomElement& style : Descendants(*document, "style:style"))
            defined.insert(style.attribute("style:name"));
    }
    for (const char* attribute : {"text:style-name", "table:style-name"}) {
        for (const QString& used : AttributeValues(content, attribute))
            QVERIFY2(defined.count(used), qPrintable(used));
    }

    std::set<QString> declared;
    for (const QDomElement& face : Descendants(styles, "style:font-face")) {
        declared.insert(face.attribute("style:name"));
        QCOMPARE(face.attribute("svg:font-family"), "'" + face.attribute("style:name") + "'");
    }
    QVERIFY(declared == std::set<QString>{"Liberation Sans"});
    QVERIFY(AttributeValues(content, "style:font-name").empty());
    QVERIFY(AttributeValues(styles, "style:font-name") == declared);
    const QDomElement defaults = Descendants(styles, "style:default-style").front();
    QCOMPARE(defaults.attribute("style:family"), "paragraph");
    QCOMPARE(defaults.firstChildElement("style:text-properties").attribute("style:font-name"),
             "Liberation Sans");
    QVERIFY(QFontDatabase::families().contains("Liberation Sans"));
}

// The window's title, and the time of the save as both the creation and the last change.
void SolutionOdtTest::metaHoldsTheTitleAndTheTime() {
    const QDomDocument meta = Member("meta.xml");
    QCOMPARE(Descendants(meta, "dc:title").front().text(), "Ход решения");
    for (const char* tag : {"meta:creation-date", "dc:date"}) {
        const std::vector<QDomElement> dates = Descendants(meta, tag);
        QCOMPARE(dates.size(), std::size_t{1});
        const QDateTime time = QDateTime::fromString(dates.front().text(), Qt::ISODate);
        QVERIFY2(time.isValid(), qPrintable(dates.front().text()));
        QVERIFY(before <= time && time <= after);
    }
}

QTEST_MAIN(SolutionOdtTest)
#include "solution_odt_test.moc"
