// SPDX-License-Identifier: GPL-3.0-or-later

#include "cp1251.h"

#include <algorithm>
#include <array>

namespace {

// Bytes 0x80..0xBF; the letters from 0xC0 on run on from U+0410 in alphabet order.
constexpr std::array<char16_t, 64> UpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // 0xB8
};

constexpr unsigned FirstLetterByte = 0xC0;
constexpr char32_t FirstLetter = 0x0410;
constexpr char32_t LetterCount = 64;

char32_t CharacterOf(unsigned char byte) {
    if (byte < 0x80) return byte;
    if (byte < FirstLetterByte) return UpperHalf[byte - 0x80];
    return FirstLetter + (byte - FirstLetterByte);
}

char ByteOf(char32_t character) {
    if (character < 0x80) return static_cast<char>(character);
    if (character >= FirstLetter && character < FirstLetter + LetterCount) {
        return static_cast<char>(FirstLetterByte + (character - FirstLetter));
    }
    const auto found = std::find(UpperHalf.begin(), UpperHalf.end(), character);
    if (found == UpperHalf.end()) return '?';
    return static_cast<char>(0x80 + (found - UpperHalf.begin()));
}

}  // namespace

QString FromCp1251(std::string_view bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char byte : bytes) {
        text.append(QChar(static_cast<char16_t>(CharacterOf(static_cast<unsigned char>(byte)))));
    }
    return text;
}

// Character by character, without a copy of the whole text in UTF-32: the text may be a
// clipboard of 100 MB.
std::string ToCp1251(QStringView text) {
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar unit = text[at];
        // A pair of surrogates, outside the plane of 16-bit characters, is one character.
        if (unit.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
            bytes.push_back('?');
            ++at;
            continue;
        }
        bytes.push_back(ByteOf(unit.unicode()));
    }
    return bytes;
}

std::string Utf8FromCp1251(std::string_view bytes) {
    return FromCp1251(bytes).toStdString();
}

QString ErrorText(const Error& error) {
    return error.MessageIsCp1251() ? FromCp1251(error.Message())
                                   : QString::fromStdString(error.Message());
}

std::string Utf8ErrorText(const Error& error) {
    return error.MessageIsCp1251() ? Utf8FromCp1251(error.Message()) : error.Message();
}
