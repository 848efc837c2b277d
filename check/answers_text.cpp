// SPDX-License-Identifier: GPL-3.0-or-later
#include "answers_text.h"

#include <fcntl.h>
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "file_io/file_descriptor.h"
#include "file_io/file_io_error.h"
#include "file_io/regular_file.h"
#include "file_io/system_calls.h"

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view Utf16ByteOrderMarks[] = {"\xFF\xFE", "\xFE\xFF"};
constexpr std::string_view ReplacementCharacter = "\uFFFD";
constexpr std::size_t ReadChunkBytes = 64 * 1024;

// The file may grow after the fstat(), so the limit holds for what is read too. A kernel file
// that has nothing to read yet (EAGAIN) is no answers file: it fails at once rather than wait.
std::string ReadAtMostLimit(const FileDescriptor& file, const std::string& path) {
    std::string bytes;
    std::string chunk(ReadChunkBytes, '\0');
    for (;;) {
        const ssize_t got = systemCalls.read(file.Get(), chunk.data(), chunk.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            throw FileIoError::FromErrno(errno, path);
        }
        if (got == 0) return bytes;
        if (bytes.size() + static_cast<std::size_t>(got) > MaxAnswersFileBytes) {
            throw AnswersFileTooLarge();
        }
        bytes.append(chunk.data(), static_cast<std::size_t>(got));
    }
}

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

bool IsValidUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

struct IconvCloser {
    void operator()(iconv_t converter) const { iconv_close(converter); }
};

// The one byte Windows-1251 leaves undefined (0x98) becomes U+FFFD.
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

// The number of the first line of more than MaxAnswerLineBytes, or 0.
int FirstLongLine(std::string_view bytes) {
    for (int number = 1; !bytes.empty(); ++number) {
        const std::size_t end = std::min(bytes.find('\n'), bytes.size());
        if (end > MaxAnswerLineBytes) return number;
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
    }
    return 0;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimmedBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

AnswersFileTooLarge::AnswersFileTooLarge()
    : Error("Файл ответов больше " + std::to_string(MaxAnswersFileBytes) +
            " байт: это не файл ответов") {}

AnswerLineTooLong::AnswerLineTooLong(int line)
    : Error("Строка " + std::to_string(line) + " файла ответов длиннее " +
            std::to_string(MaxAnswerLineBytes) + " байт") {}

AnswersFileInUtf16::AnswersFileInUtf16()
    : Error(
          "Файл ответов записан в UTF-16: эта кодировка не поддерживается, сохраните его в "
          "UTF-8 или Windows-1251") {}

// O_NONBLOCK keeps the open from waiting for a pipe's writer, O_NOCTTY a terminal from becoming
// ours; anything but a regular file is then refused on the opened descriptor.
std::string ReadAnswersFile(const std::string& path) {
    FileDescriptor file(
        systemCalls.open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0));
    if (file.Get() < 0) throw FileIoError::FromErrno(errno, path);
    const off_t size = RegularFileInfo(file.Get(), path).st_size;
    if (static_cast<std::uint64_t>(size) > MaxAnswersFileBytes) throw AnswersFileTooLarge();
    std::string bytes = ReadAtMostLimit(file, path);
    if (file.Close() != 0) throw FileIoError::FromErrno(errno, path);
    return bytes;
}

std::string DecodeAnswersText(std::string_view bytes) {
    for (std::string_view mark : Utf16ByteOrderMarks) {
        if (bytes.starts_with(mark)) throw AnswersFileInUtf16();
    }
    if (IsValidUtf8(bytes)) {
        if (bytes.starts_with(ByteOrderMark)) bytes.remove_prefix(ByteOrderMark.size());
        return std::string(bytes);
    }
    return FromWindows1251(bytes);
}

AnswerLines SplitAnswerLines(std::string_view bytes) {
    // A line of Windows-1251 takes up to three times its bytes in UTF-8: the limit is the file's.
    if (const int longLine = FirstLongLine(bytes)) throw AnswerLineTooLong(longLine);
    const std::string decoded = DecodeAnswersText(bytes);
    std::string_view text = decoded;
    AnswerLines result;
    int number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        line = TrimmedBlanks(line);
        if (line.empty() || line.front() == '#') continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            result.problems.push_back({number, "нет знака «=»: строка пропущена"});
            continue;
        }
        const std::string_view name = TrimmedBlanks(line.substr(0, equals));
        if (name.empty()) {
            result.problems.push_back({number, "нет имени величины перед «=»: строка пропущена"});
            continue;
        }
        result.lines.push_back(
            {number, std::string(name), std::string(TrimmedBlanks(line.substr(equals + 1)))});
    }
    return result;
}
