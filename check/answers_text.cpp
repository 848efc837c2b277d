// SPDX-License-Identifier: GPL-3.0-or-later
#include "answers_text.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>

#include "file_io/file_descriptor.h"
#include "file_io/file_io_error.h"
#include "file_io/regular_file.h"
#include "file_io/system_calls.h"
#include "sample_file/text_encoding.h"

namespace {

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
    if (StartsWithUtf16ByteOrderMark(bytes)) throw AnswersFileInUtf16();
    if (IsValidUtf8(bytes)) {
        if (bytes.starts_with(Utf8ByteOrderMark)) bytes.remove_prefix(Utf8ByteOrderMark.size());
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
        const std::size_t bound = line.find('<');
        if (equals == std::string_view::npos && bound == std::string_view::npos) {
            result.problems.push_back({number, "нет знака «=»: строка пропущена"});
            continue;
        }
        const std::size_t split = equals == std::string_view::npos ? bound : equals;
        const std::string_view name = TrimmedBlanks(line.substr(0, split));
        if (name.empty()) {
            result.problems.push_back({number, "нет имени величины перед «=»: строка пропущена"});
            continue;
        }
        // The bound's «<» stays in the value, for the judge to read it as a bound.
        const std::size_t valueStart = split == equals ? split + 1 : split;
        result.lines.push_back(
            {number, std::string(name), std::string(TrimmedBlanks(line.substr(valueStart)))});
    }
    return result;
}
