// SPDX-License-Identifier: GPL-3.0-or-later

#include "stored_zip.h"

namespace {

constexpr quint32 LocalHeaderSignature = 0x04034b50;
constexpr quint32 CentralHeaderSignature = 0x02014b50;
constexpr quint32 EndSignature = 0x06054b50;
// Version 1.0 of the format: stored members, no folders of their own.
constexpr quint16 FormatVersion = 10;
constexpr quint16 Stored = 0;
// MS-DOS dates count from 1980.
constexpr int DosEpochYear = 1980;

// The zip format's CRC-32 (ISO 3309), bit by bit: a document's few hundred kilobytes need no
// table.
quint32 Crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// Little-endian, as every number of the format.
void Append16(QByteArray& bytes, quint16 value) {
    bytes.append(static_cast<char>(value & 0xFF));
    bytes.append(static_cast<char>(value >> 8));
}

void Append32(QByteArray& bytes, quint32 value) {
    Append16(bytes, static_cast<quint16>(value & 0xFFFF));
    Append16(bytes, static_cast<quint16>(value >> 16));
}

}  // namespace

StoredZip::StoredZip(const QDateTime& time)
    : dosTime_(static_cast<quint16>(time.time().hour() << 11 | time.time().minute() << 5 |
                                    time.time().second() / 2)),
      dosDate_(static_cast<quint16>((time.date().year() - DosEpochYear) << 9 |
                                    time.date().month() << 5 | time.date().day())) {}

void StoredZip::Add(const QString& name, const QByteArray& bytes) {
    const Member member{name.toLatin1(), Crc32(bytes), static_cast<quint32>(bytes.size()),
                        static_cast<quint32>(data_.size())};
    Append32(data_, LocalHeaderSignature);
    Append16(data_, FormatVersion);
    Append16(data_, 0);  // flags
    Append16(data_, Stored);
    Append16(data_, dosTime_);
    Append16(data_, dosDate_);
    Append32(data_, member.crc);
    Append32(data_, member.size);  // compressed
    Append32(data_, member.size);
    Append16(data_, static_cast<quint16>(member.name.size()));
    Append16(data_, 0);  // extra field
    data_ += member.name;
    data_ += bytes;
    members_.push_back(member);
}

QByteArray StoredZip::Bytes() const {
    QByteArray directory;
    for (const Member& member : members_) {
        Append32(directory, CentralHeaderSignature);
        Append16(directory, FormatVersion);  // made by, on MS-DOS
        Append16(directory, FormatVersion);  // needed
        Append16(directory, 0);              // flags
        Append16(directory, Stored);
        Append16(directory, dosTime_);
        Append16(directory, dosDate_);
        Append32(directory, member.crc);
        Append32(directory, member.size);
        Append32(directory, member.size);
        Append16(directory, static_cast<quint16>(member.name.size()));
        Append16(directory, 0);  // extra field
        Append16(directory, 0);  // comment
        Append16(directory, 0);  // disk
        Append16(directory, 0);  // internal attributes
        Append32(directory, 0);  // external attributes
        Append32(directory, member.offset);
        directory += member.name;
    }
    QByteArray archive = data_ + directory;
    Append32(archive, EndSignature);
    Append16(archive, 0);  // this disk
    Append16(archive, 0);  // the directory's disk
    Append16(archive, static_cast<quint16>(members_.size()));
    Append16(archive, static_cast<quint16>(members_.size()));
    Append32(archive, static_cast<quint32>(directory.size()));
    Append32(archive, static_cast<quint32>(data_.size()));
    Append16(archive, 0);  // comment
    return archive;
}
