// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <span>

// The worked solution in the two forms it is copied in, and the report of its sample, made only
// when saved; every file type is made from these.
struct SolutionTexts {
    QString html;
    QString plainText;
    std::function<QByteArray()> reportPdf;
};

// A file type the solution window saves: the save dialog's file type, the extension a name
// without one gets, and the file's bytes.
struct SolutionFileType {
    const char* dialogFileType;
    const char* extension;
    QByteArray (*bytes)(const SolutionTexts& texts);
};

// In the order the save dialog offers them, the first proposed first.
std::span<const SolutionFileType> SolutionFileTypes();
QStringList SolutionDialogFileTypes();
