// SPDX-License-Identifier: GPL-3.0-or-later

#include "solution_file_types.h"

#include <QDateTime>
#include <QTextDocument>

#include "app/solution_view/solution_odt.h"

namespace {

// The solution read as the window shows it, written with Writer's headings, styles and font.
QByteArray OdtBytes(const SolutionTexts& texts) {
    QTextDocument document;
    document.setHtml(texts.html);
    return SolutionOdt(document, QDateTime::currentDateTime());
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
