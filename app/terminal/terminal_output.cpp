// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal_output.h"

#include <boost/locale/utf.hpp>
#include <cstdio>

namespace {

bool IsControl(boost::locale::utf::code_point character) {
    return character < 0x20 || (character >= 0x7F && character < 0xA0);
}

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
