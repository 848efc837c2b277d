// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <optional>
#include <string>

class QUrl;

// File names as the system has them: bytes, which need not be UTF-8 (archives made on Windows
// give names in their own code page). A name goes as it is from the command line, a drop or the
// open dialog's proposal to the file's open; only where it is shown does a byte that begins no
// UTF-8 character become a replacement character.

// The name as the user sees it.
QString ShownFileName(const std::string& name);

// A name that the user typed or chose in a dialog, as the system takes it.
std::string LocalFileName(const QString& name);

// A name relative to the working folder made full, as the open dialog gives it; as it stands
// when the working folder cannot be told (the open then fails and says so).
std::string FullFileName(const std::string& name);

// The local file that a URL names, its percent-encoded bytes decoded as they are; none for a
// URL of another scheme.
std::optional<std::string> LocalFileOf(const QUrl& url);
