// SPDX-License-Identifier: GPL-3.0-or-later

#include "solution_odt.h"

#include <QFont>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QXmlStreamWriter>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "app/solution_view/stored_zip.h"

namespace {

const QString OdfVersion = QStringLiteral("1.2");
const QString MimeType = QStringLiteral("application/vnd.oasis.opendocument.text");
// The package depends on it (fonts-liberation2), so every user's Writer has it.
const QString FontName = QStringLiteral("Liberation Sans");
// The solution's title, then its sections: deeper headings stay at the last level.
constexpr int OutlineLevels = 2;

const std::pair<const char*, const char*> Namespaces[] = {
    {"office", "urn:oasis:names:tc:opendocument:xmlns:office:1.0"},
    {"style", "urn:oasis:names:tc:opendocument:xmlns:style:1.0"},
    {"text", "urn:oasis:names:tc:opendocument:xmlns:text:1.0"},
    {"table", "urn:oasis:names:tc:opendocument:xmlns:table:1.0"},
    {"fo", "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"},
    {"svg", "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"},
    {"meta", "urn:oasis:names:tc:opendocument:xmlns:meta:1.0"},
    {"dc", "http://purl.org/dc/elements/1.1/"},
};

// One of the package's XML files: its root element, with every namespace the files use.
QByteArray XmlFile(const QString& root, const std::function<void(QXmlStreamWriter&)>& body) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument();
    for (const auto& [prefix, uri] : Namespaces) xml.writeNamespace(uri, prefix);
    xml.writeStartElement(root);
    xml.writeAttribute("office:version", OdfVersion);
    body(xml);
    xml.writeEndDocument();
    return bytes;
}

// <name attribute="value"…/>, the attributes in pairs.
void Empty(QXmlStreamWriter& xml, const QString& name, const QStringList& attributes) {
    xml.writeEmptyElement(name);
    for (qsizetype i = 0; i + 1 < attributes.size(); i += 2)
        xml.writeAttribute(attributes[i], attributes[i + 1]);
}

// <style:style> of a family, with its properties as a child.
void Style(QXmlStreamWriter& xml, const QStringList& attributes,
           const std::function<void()>& properties = {}) {
    xml.writeStartElement("style:style");
    for (qsizetype i = 0; i + 1 < attributes.size(); i += 2)
        xml.writeAttribute(attributes[i], attributes[i + 1]);
    if (properties) properties();
    xml.writeEndElement();
}

QString HeadingStyle(int level) {
    return "Heading_20_" + QString::number(level);
}

// The styles Writer knows by these names, so that its Navigator, its table of contents and
// its style list treat the document as one of its own.
void WriteStyles(QXmlStreamWriter& xml) {
    xml.writeStartElement("office:font-face-decls");
    Empty(xml, "style:font-face",
          {"style:name", FontName, "svg:font-family", "'" + FontName + "'",
           "style:font-family-generic", "swiss", "style:font-pitch", "variable"});
    xml.writeEndElement();

    xml.writeStartElement("office:styles");
    xml.writeStartElement("style:default-style");
    xml.writeAttribute("style:family", "paragraph");
    Empty(xml, "style:text-properties",
          {"style:font-name", FontName, "fo:font-size", "11pt", "fo:language", "ru", "fo:country",
           "RU"});
    xml.writeEndElement();
    Style(xml, {"style:name", "Standard", "style:family", "paragraph", "style:class", "text"});
    Style(xml,
          {"style:name", "Text_20_body", "style:display-name", "Text body", "style:family",
           "paragraph", "style:parent-style-name", "Standard", "style:class", "text"},
          [&] {
              Empty(xml, "style:paragraph-properties", {"fo:margin-bottom", "0.1cm"});
          });
    Style(xml,
          {"style:name", "Heading", "style:family", "paragraph", "style:parent-style-name",
           "Standard", "style:next-style-name", "Text_20_body", "style:class", "text"},
          [&] {
              Empty(xml, "style:paragraph-properties",
                    {"fo:margin-top", "0.42cm", "fo:margin-bottom", "0.21cm", "fo:keep-with-next",
                     "always"});
              Empty(xml, "style:text-properties", {"fo:font-weight", "bold"});
          });
    const char* headingSizes[OutlineLevels] = {"16pt", "13pt"};
    for (int level = 1; level <= OutlineLevels; ++level) {
        Style(xml,
              {"style:name", HeadingStyle(level), "style:display-name",
               "Heading " + QString::number(level), "style:family", "paragraph",
               "style:parent-style-name", "Heading", "style:next-style-name", "Text_20_body",
               "style:default-outline-level", QString::number(level), "style:class", "text"},
              [&] {
                  Empty(xml, "style:text-properties", {"fo:font-size", headingSizes[level - 1]});
              });
    }
    Style(
        xml,
        {"style:name", "Table_20_Contents", "style:display-name", "Table Contents", "style:family",
         "paragraph", "style:parent-style-name", "Standard", "style:class", "extra"},
        [&] {
            Empty(xml, "style:text-properties", {"fo:font-size", "10pt"});
        });
    Style(xml,
          {"style:name", "Table_20_Heading", "style:display-name", "Table Heading", "style:family",
           "paragraph", "style:parent-style-name", "Table_20_Contents", "style:class", "extra"},
          [&] {
              Empty(xml, "style:paragraph-properties", {"fo:text-align", "center"});
              Empty(xml, "style:text-properties", {"fo:font-weight", "bold"});
          });
    Style(xml,
          {"style:name", "Strong_20_Emphasis", "style:display-name", "Strong Emphasis",
           "style:family", "text"},
          [&] {
              Empty(xml, "style:text-properties", {"fo:font-weight", "bold"});
          });
    // The headings unnumbered.
    xml.writeStartElement("text:outline-style");
    xml.writeAttribute("style:name", "Outline");
    for (int level = 1; level <= OutlineLevels; ++level) {
        Empty(xml, "text:outline-level-style",
              {"text:level", QString::number(level), "style:num-format", ""});
    }
    xml.writeEndElement();
    xml.writeEndElement();  // office:styles

    xml.writeStartElement("office:automatic-styles");
    xml.writeStartElement("style:page-layout");
    xml.writeAttribute("style:name", "A4");
    Empty(xml, "style:page-layout-properties",
          {"fo:page-width", "21cm", "fo:page-height", "29.7cm", "style:print-orientation",
           "portrait", "fo:margin-top", "2cm", "fo:margin-bottom", "2cm", "fo:margin-left", "2cm",
           "fo:margin-right", "2cm"});
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeStartElement("office:master-styles");
    Empty(xml, "style:master-page", {"style:name", "Standard", "style:page-layout-name", "A4"});
    xml.writeEndElement();
}

// The automatic text styles of the subscripts, superscripts and bars, at Writer's own size.
const QString SubscriptStyle = QStringLiteral("Subscript");
const QString SuperscriptStyle = QStringLiteral("Superscript");
const QString OverlineStyle = QStringLiteral("Overline");

// The styles of this document's tables and runs.
void WriteAutomaticStyles(QXmlStreamWriter& xml) {
    xml.writeStartElement("office:automatic-styles");
    Style(xml, {"style:name", "Table", "style:family", "table"}, [&] {
        Empty(xml, "style:table-properties", {"style:width", "17cm", "table:align", "margins"});
    });
    Style(xml, {"style:name", "Cell", "style:family", "table-cell"}, [&] {
        Empty(xml, "style:table-cell-properties",
              {"fo:padding", "0.05cm", "fo:border", "0.5pt solid #000000"});
    });
    Style(xml,
          {"style:name", "Number", "style:family", "paragraph", "style:parent-style-name",
           "Table_20_Contents"},
          [&] {
              Empty(xml, "style:paragraph-properties", {"fo:text-align", "end"});
          });
    const std::pair<QString, QStringList> textStyles[] = {
        {SubscriptStyle, {"style:text-position", "sub 58%"}},
        {SuperscriptStyle, {"style:text-position", "super 58%"}},
        {OverlineStyle,
         {"style:text-overline-style", "solid", "style:text-overline-width", "auto",
          "style:text-overline-color", "font-color"}},
    };
    for (const auto& [name, properties] : textStyles) {
        Style(xml, {"style:name", name, "style:family", "text"},
              [&] { Empty(xml, "style:text-properties", properties); });
    }
    xml.writeEndElement();
}

// How a run of the block is set, as Writer's spans nest: bold outermost.
struct RunLook {
    bool bold = false;
    QTextCharFormat::VerticalAlignment position = QTextCharFormat::AlignNormal;
    bool overline = false;

    bool operator==(const RunLook&) const = default;
};

QStringList SpanStyles(const RunLook& look) {
    QStringList styles;
    if (look.bold) styles << "Strong_20_Emphasis";
    if (look.position == QTextCharFormat::AlignSubScript) styles << SubscriptStyle;
    if (look.position == QTextCharFormat::AlignSuperScript) styles << SuperscriptStyle;
    if (look.overline) styles << OverlineStyle;
    return styles;
}

// The block's text in runs: its subscripts, superscripts and bars, and where `markBold` its
// bold runs (a table's sums) in Writer's strong emphasis. Qt's HTML reader keeps the line end
// after the last paragraph as a space, which goes.
void WriteRuns(QXmlStreamWriter& xml, const QTextBlock& block, bool markBold) {
    std::vector<std::pair<QString, RunLook>> runs;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        const RunLook look{markBold && format.fontWeight() >= QFont::Bold,
                           format.verticalAlignment(), format.fontOverline()};
        if (!runs.empty() && runs.back().second == look) {
            runs.back().first += fragment.text();
        } else {
            runs.emplace_back(fragment.text(), look);
        }
    }
    while (!runs.empty() && runs.back().first.endsWith(' ')) runs.back().first.chop(1);
    for (const auto& [text, look] : runs) {
        const QStringList styles = SpanStyles(look);
        for (const QString& style : styles) {
            xml.writeStartElement("text:span");
            xml.writeAttribute("text:style-name", style);
        }
        xml.writeCharacters(text);
        for (qsizetype i = 0; i < styles.size(); ++i) xml.writeEndElement();
    }
}

class ContentWriter {
public:
    ContentWriter(QXmlStreamWriter& xml, const QTextDocument& document)
        : xml_(xml), topHeading_(TopHeadingLevel(document)) {}

    void WriteFrame(const QTextFrame& frame) {
        for (auto it = frame.begin(); !it.atEnd(); ++it) {
            if (const auto* table = qobject_cast<const QTextTable*>(it.currentFrame())) {
                WriteTable(*table);
            } else if (it.currentBlock().isValid() && !it.currentBlock().text().isEmpty()) {
                // Qt's HTML reader leaves empty blocks around the tables.
                WriteBlock(it.currentBlock());
            }
        }
    }

private:
    // The HTML's headings start at <h2>: its shallowest heading is the first outline level.
    static int TopHeadingLevel(const QTextDocument& document) {
        int top = 0;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            const int level = block.blockFormat().headingLevel();
            if (level > 0 && (top == 0 || level < top)) top = level;
        }
        return top;
    }

    void WriteBlock(const QTextBlock& block) {
        const int level = block.blockFormat().headingLevel();
        if (level > 0) {
            const int outline = std::min(level - topHeading_ + 1, OutlineLevels);
            xml_.writeStartElement("text:h");
            xml_.writeAttribute("text:style-name", HeadingStyle(outline));
            xml_.writeAttribute("text:outline-level", QString::number(outline));
            WriteRuns(xml_, block, false);
        } else {
            xml_.writeStartElement("text:p");
            xml_.writeAttribute("text:style-name", "Text_20_body");
            WriteRuns(xml_, block, true);
        }
        xml_.writeEndElement();
    }

    // The first row is the header, repeated on every page the table runs onto.
    void WriteTable(const QTextTable& table) {
        xml_.writeStartElement("table:table");
        xml_.writeAttribute("table:name", "Таблица" + QString::number(++tables_));
        xml_.writeAttribute("table:style-name", "Table");
        Empty(xml_, "table:table-column",
              {"table:number-columns-repeated", QString::number(table.columns())});
        for (int row = 0; row < table.rows(); ++row) {
            if (row == 0) xml_.writeStartElement("table:table-header-rows");
            xml_.writeStartElement("table:table-row");
            for (int column = 0; column < table.columns(); ++column)
                WriteCell(table.cellAt(row, column), row == 0);
            xml_.writeEndElement();
            if (row == 0) xml_.writeEndElement();
        }
        xml_.writeEndElement();
    }

    void WriteCell(const QTextTableCell& cell, bool header) {
        xml_.writeStartElement("table:table-cell");
        xml_.writeAttribute("table:style-name", "Cell");
        xml_.writeAttribute("office:value-type", "string");
        for (auto it = cell.begin(); !it.atEnd(); ++it) {
            const QTextBlock block = it.currentBlock();
            const bool right = block.blockFormat().alignment() & Qt::AlignRight;
            xml_.writeStartElement("text:p");
            if (header) {
                xml_.writeAttribute("text:style-name", "Table_20_Heading");
                WriteRuns(xml_, block, false);
            } else {
                xml_.writeAttribute("text:style-name", right ? "Number" : "Table_20_Contents");
                WriteRuns(xml_, block, true);
            }
            xml_.writeEndElement();
        }
        xml_.writeEndElement();
    }

    QXmlStreamWriter& xml_;
    int topHeading_;
    int tables_ = 0;
};

QByteArray Content(const QTextDocument& document) {
    return XmlFile("office:document-content", [&](QXmlStreamWriter& xml) {
        WriteAutomaticStyles(xml);
        xml.writeStartElement("office:body");
        xml.writeStartElement("office:text");
        ContentWriter(xml, document).WriteFrame(*document.rootFrame());
    });
}

QByteArray Meta(const QTextDocument& document, const QDateTime& created) {
    const QString time = created.toString(Qt::ISODate);
    return XmlFile("office:document-meta", [&](QXmlStreamWriter& xml) {
        xml.writeStartElement("office:meta");
        xml.writeTextElement("meta:generator", "Sample2D");
        xml.writeTextElement("dc:title", document.metaInformation(QTextDocument::DocumentTitle));
        xml.writeTextElement("dc:language", "ru-RU");
        xml.writeTextElement("meta:creation-date", time);
        xml.writeTextElement("dc:date", time);
    });
}

QByteArray Manifest(const QStringList& files) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument();
    xml.writeNamespace("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0", "manifest");
    xml.writeStartElement("manifest:manifest");
    xml.writeAttribute("manifest:version", OdfVersion);
    Empty(xml, "manifest:file-entry",
          {"manifest:full-path", "/", "manifest:version", OdfVersion, "manifest:media-type",
           MimeType});
    for (const QString& file : files) {
        Empty(xml, "manifest:file-entry",
              {"manifest:full-path", file, "manifest:media-type", "text/xml"});
    }
    xml.writeEndDocument();
    return bytes;
}

}  // namespace

QByteArray SolutionOdt(const QTextDocument& document, const QDateTime& created) {
    // Seconds, as the zip's times and a document's properties show them.
    const QDateTime time = created.addMSecs(-created.time().msec());
    StoredZip zip(time);
    // First and stored, so that the type can be read at a fixed offset.
    zip.Add("mimetype", MimeType.toLatin1());
    zip.Add("content.xml", Content(document));
    zip.Add("styles.xml", XmlFile("office:document-styles", WriteStyles));
    zip.Add("meta.xml", Meta(document, time));
    zip.Add("META-INF/manifest.xml", Manifest({"content.xml", "styles.xml", "meta.xml"}));
    return zip.Bytes();
}
