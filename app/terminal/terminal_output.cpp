// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal_output.h"

#include <algorithm>
#include <array>
#include <boost/locale/utf.hpp>
#include <cerrno>
#include <exception>
#include <new>
#include <string>
#include <utility>

#include "app/cp1251.h"

namespace {

bool IsControl(boost::locale::utf::code_point character) {
    return character < 0x20 || (character >= 0x7F && character < 0xA0);
}

// Why a write to the standard output fails, in Russian; one errno a row.
constexpr std::array<std::pair<int, std::string_view>, 6> WriteFailureCauses = {{
    {ENOSPC, "диск заполнен"},
    {EDQUOT, "превышена дисковая квота"},
    {EFBIG, "превышен наибольший размер файла"},
    {EBADF, "стандартный вывод закрыт"},
    {EIO, "ошибка ввода-вывода"},
    {EAGAIN, "вывод не принимает данные (неблокирующий режим)"},
}};

// The cause as the message gives it; `errorNumber` is 0 when the stream failed without saying
// why.
std::string WriteFailureCause(int errorNumber) {
    const auto row =
        std::find_if(WriteFailureCauses.begin(), WriteFailureCauses.end(),
                     [errorNumber](const auto& row) { return row.first == errorNumber; });
    if (row != WriteFailureCauses.end()) return std::string(row->second);
    if (errorNumber == 0) return "причина неизвестна";
    return "системная ошибка " + std::to_string(errorNumber);
}

void TellFailure(std::string_view message) {
    const std::string line = "sample2d: " + TerminalFileName(message) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

constexpr std::string_view InternalErrorText = "внутренняя ошибка программы";

}  // namespace

std::string TerminalFileName(std::string_view name) {
    using Utf8 = boost::locale::utf::utf_traits<char>;
    std::string shown;
    for (auto at = name.begin(); at != name.end();) {
        const auto start = at;
        const boost::locale::utf::code_point character = Utf8::decode(at, name.end());
        if (character == boost::locale::utf::illegal ||
            character == boost::locale::utf::incomplete) {
            shown += '?';
            at = start + 1;
        } else if (IsControl(character)) {
            shown += '?';
        } else {
            shown.append(start, at);
        }
    }
    return shown;
}

int ReportBadUsage(const std::string& problem) {
    std::fprintf(stderr, "sample2d: %s\nСправка: sample2d --help\n", problem.c_str());
    return ExitBadUsage;
}

void TerminalOutput::Write(std::string_view text) {
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stream_) != text.size() && !firstFailure_) {
        firstFailure_ = errno;
    }
}

int TerminalOutput::Finish(int status) {
    const bool streamFailed = std::ferror(stream_) != 0;
    errno = 0;
    if (std::fclose(stream_) != 0 && !firstFailure_) firstFailure_ = errno;
    if (streamFailed && !firstFailure_) firstFailure_ = 0;
    if (!firstFailure_) return status;
    if (*firstFailure_ != EPIPE) {
        TellFailure("запись в стандартный вывод не удалась: " + WriteFailureCause(*firstFailure_));
    }
    return std::max(status, ExitSomeFailed);
}

int RunCatchingEveryException(const std::function<int()>& command) {
    try {
        return command();
    } catch (const std::bad_alloc&) {
        // Nothing more is allocated to say so.
        std::fputs("sample2d: ", stderr);
        std::fputs(TerminalOutOfMemoryText, stderr);
        std::fputs("\n", stderr);
    } catch (const Error& error) {
        TellFailure(Utf8ErrorText(error));
    } catch (const std::exception& exception) {
        TellFailure(std::string(InternalErrorText) + ": " + exception.what());
    } catch (...) {
        TellFailure(InternalErrorText);
    }
    return ExitBadUsage;
}
