// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <vector>

// A zip archive whose members are stored as they are, not compressed: an OpenDocument package
// needs no more (its first member, the mimetype, must be stored anyway), and Qt offers no zip
// writer of its own. The 32-bit zip format suffices for a document of some hundred kilobytes.
class StoredZip {
public:
    // Every member's modification time.
    explicit StoredZip(const QDateTime& time);

    // The next member; `name` in ASCII, with '/' between folders.
    void Add(const QString& name, const QByteArray& bytes);
    // The members in the order added, then the central directory.
    QByteArray Bytes() const;

private:
    struct Member {
        QByteArray name;
        quint32 crc;
        quint32 size;
        quint32 offset;
    };

    quint16 dosTime_;
    quint16 dosDate_;
    QByteArray data_;
    std::vector<Member> members_;
};
