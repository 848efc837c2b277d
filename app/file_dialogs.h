// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// The diagram's picture formats, in the order of the save dialog's file types.
enum class PictureFormat { Png, Svg };

struct PictureFileChoice {
    QString fileName;
    PictureFormat format;
};

// A file name and the file type chosen with it, as an index into the types offered.
struct TypedFileChoice {
    QString fileName;
    qsizetype fileType;
};

// The save and open dialogs of export and import, the diagram's save dialog and a save dialog
// for documents of several file types; empty when the user cancels. Tests replace them.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // One file type, "Текстовый документ (*.txt)"; an existing file is returned without a
    // question.
    virtual std::optional<QString> SaveFileName(QWidget* parent, const QString& proposed) = 0;
    // All files; a typed name is returned even when no such file exists.
    virtual std::optional<QString> OpenFileName(QWidget* parent, const QString& proposed) = 0;
    // "Изображение PNG (*.png)" or "Рисунок SVG (*.svg)"; an existing file needs the user's
    // confirmation.
    virtual std::optional<PictureFileChoice> SavePictureFileName(QWidget* parent,
                                                                 const QString& proposed) = 0;
    // One of `fileTypes` ("Документ ODF (*.odt)", ...), the first offered first; an existing
    // file needs the user's confirmation.
    virtual std::optional<TypedFileChoice> SaveTypedFileName(QWidget* parent,
                                                             const QString& proposed,
                                                             const QStringList& fileTypes) = 0;
};

FileDialogs& TheFileDialogs();
// Null puts the real dialogs back.
void ReplaceFileDialogs(FileDialogs* dialogs);
