// SPDX-License-Identifier: GPL-3.0-or-later

#include "local_file_name.h"

#include <QFile>
#include <QUrl>
#include <filesystem>
#include <system_error>

QString ShownFileName(const std::string& name) {
    return QFile::decodeName(QByteArray::fromStdString(name));
}

std::string LocalFileName(const QString& name) {
    return QFile::encodeName(name).toStdString();
}

std::string FullFileName(const std::string& name) {
    if (name.empty()) return name;
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(name, error);
    if (error) return name;
    return full.lexically_normal().string();
}

// QUrl::toLocalFile would decode the bytes as UTF-8, and replace those that are none.
std::optional<std::string> LocalFileOf(const QUrl& url) {
    if (!url.isLocalFile()) return std::nullopt;
    std::string name =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
    // A file on another host is reached as a network share, as QUrl::toLocalFile names it.
    if (!url.host().isEmpty()) name = "//" + url.host().toStdString() + name;
    return name;
}
