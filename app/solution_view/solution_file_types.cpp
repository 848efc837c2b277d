// SPDX-License-Identifier: GPL-3.0-or-later

#include "solution_file_types.h"

#include <QBuffer>
#include <QTextDocument>
#include <QTextDocumentWriter>

#include "stats/errors.h"

namespace {

// Qt's OpenDocument writer: the document a word processor opens with its tables.
QByteArray OdtBytes(const SolutionTexts& texts) {
    QTextDocument document;
    document.setHtml(texts.html);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QTextDocumentWriter writer(&buffer, "odf");
    if (!writer.write(&document)) throw Error("Не удалось составить документ ODF");
    return buffer.data();
}

QByteArray HtmlBytes(const SolutionTexts& texts) {
    return texts.html.toUtf8();
}

QByteArray PlainTextBytes(const SolutionTexts& texts) {
    return texts.plainText.toUtf8();
}

QByteArray ReportPdfBytes(const SolutionTexts& texts) {
    return texts.reportPdf();
}

constexpr SolutionFileType FileTypes[] = {
    {"Документ ODF (*.odt)", "odt", OdtBytes},
    {"Веб-страница HTML (*.html)", "html", HtmlBytes},
    {"Текст UTF-8 (*.txt)", "txt", PlainTextBytes},
    {"Отчёт PDF (*.pdf)", "pdf", ReportPdfBytes},
};

}  // namespace

std::span<const SolutionFileType> SolutionFileTypes() {
    return FileTypes;
}

QStringList SolutionDialogFileTypes() {
    QStringList dialogFileTypes;
    for (const SolutionFileType& type : FileTypes) dialogFileTypes << type.dialogFileType;
    return dialogFileTypes;
}
