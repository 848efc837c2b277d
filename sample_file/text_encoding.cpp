// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_encoding.h"

#include <iconv.h>

#include <cstddef>
#include <memory>
#include <type_traits>

#include "stats/errors.h"

namespace {

constexpr std::string_view Utf16ByteOrderMarks[] = {"\xFF\xFE", "\xFE\xFF"};
constexpr std::string_view ReplacementCharacter = "\uFFFD";

// The length of the UTF-8 sequence at `at`, or 0 when it is not a valid one (overlong forms,
// surrogates and values beyond U+10FFFF included).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char first = byte(0);
    if (first < 0x80) return 1;
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        if (first == 0xE0) low = 0xA0;
        if (first == 0xED) high = 0x9F;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        if (first == 0xF0) low = 0x90;
        if (first == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() - at < length) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return length;
}

struct IconvCloser {
    void operator()(iconv_t converter) const { iconv_close(converter); }
};

}  // namespace

bool StartsWithUtf16ByteOrderMark(std::string_view bytes) {
    for (std::string_view mark : Utf16ByteOrderMarks) {
        if (bytes.starts_with(mark)) return true;
    }
    return false;
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

std::string FromWindows1251(std::string_view bytes) {
    const std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser> converter(
        iconv_open("UTF-8", "CP1251"));
    if (converter.get() == reinterpret_cast<iconv_t>(-1)) throw Error("CP1251: iconv_open failed");
    std::string text;
    // Every Windows-1251 byte takes at most three UTF-8 bytes.
    std::string out(3 * bytes.size() + 3, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* to = out.data();
        std::size_t outLeft = out.size();
        const std::size_t done = iconv(converter.get(), &in, &inLeft, &to, &outLeft);
        text.append(out.data(), to);
        if (done == static_cast<std::size_t>(-1)) {
            ++in;
            --inLeft;
            text += ReplacementCharacter;
        }
    }
    return text;
}
