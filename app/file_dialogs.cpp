// SPDX-License-Identifier: GPL-3.0-or-later

#include "file_dialogs.h"

#include <QFileDialog>

namespace {

// Asks the user for file names through Qt's dialogs, behind a pointer that can be switched to
// another implementation. Each method sets up a dialog on the stack, and RunDialog shows it and
// takes one name or none. Where several file types are offered, the chosen one is read from the
// dialog after it closes, so the dialog must outlive RunDialog.
const QStringList PictureFilters = {"Изображение PNG (*.png)", "Рисунок SVG (*.svg)"};

std::optional<QString> RunDialog(QFileDialog& dialog, const QString& proposed) {
    // Accepts names of files that do not exist yet, as saving needs.
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!proposed.isEmpty()) dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

class DesktopFileDialogs : public FileDialogs {
public:
    std::optional<QString> SaveFileName(QWidget* parent, const QString& proposed) override {
        QFileDialog dialog(parent);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter("Текстовый документ (*.txt)");
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        return RunDialog(dialog, proposed);
    }

    std::optional<QString> OpenFileName(QWidget* parent, const QString& proposed) override {
        QFileDialog dialog(parent);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        return RunDialog(dialog, proposed);
    }

    std::optional<PictureFileChoice> SavePictureFileName(QWidget* parent,
                                                         const QString& proposed) override {
        QFileDialog dialog(parent);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters(PictureFilters);
        const std::optional<QString> fileName = RunDialog(dialog, proposed);
        if (!fileName) return {};
        // Compares with the second entry of PictureFilters, so reordering that list would swap the
        // formats; any other filter gives PNG.
        const bool svg = dialog.selectedNameFilter() == PictureFilters.at(1);
        return PictureFileChoice{*fileName, svg ? PictureFormat::Svg : PictureFormat::Png};
    }

    std::optional<TypedFileChoice> SaveTypedFileName(QWidget* parent, const QString& proposed,
                                                     const QStringList& fileTypes) override {
        QFileDialog dialog(parent);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters(fileTypes);
        const std::optional<QString> fileName = RunDialog(dialog, proposed);
        if (!fileName) return {};
        // A name typed without choosing keeps the first type, which the dialog starts on.
        const qsizetype chosen = fileTypes.indexOf(dialog.selectedNameFilter());
        // A filter not found in the list gives -1, which becomes index 0.
        return TypedFileChoice{*fileName, chosen < 0 ? 0 : chosen};
    }
};

DesktopFileDialogs desktopDialogs;
FileDialogs* currentDialogs = &desktopDialogs;

}  // namespace

FileDialogs& TheFileDialogs() {
    return *currentDialogs;
}

// Only the pointer is kept and nothing here deletes it: the caller must keep the replacement alive
// until another call swaps it out.
void ReplaceFileDialogs(FileDialogs* dialogs) {
    currentDialogs = dialogs ? dialogs : &desktopDialogs;
}
