#pragma once

#include <QString>
#include <optional>

class QWidget;

// The save and open dialogs of export and import; empty when the user cancels. Tests replace
// them.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // One file type, "Текстовый документ (*.txt)"; an existing file is returned without a
    // question.
    virtual std::optional<QString> SaveFileName(QWidget* parent, const QString& proposed) = 0;
    // All files; a typed name is returned even when no such file exists.
    virtual std::optional<QString> OpenFileName(QWidget* parent, const QString& proposed) = 0;
};

FileDialogs& TheFileDialogs();
// Null puts the real dialogs back.
void ReplaceFileDialogs(FileDialogs* dialogs);
