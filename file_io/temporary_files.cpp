// SPDX-License-Identifier: GPL-3.0-or-later

#include "temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstring>

#include "system_calls.h"

namespace {

using namespace std::chrono_literals;

constexpr std::string_view Prefix = ".sample2d-";
constexpr std::string_view Suffix = ".tmp";
constexpr size_t MaxDigits = 16;

// Long enough for any export between its first write and its rename, which take milliseconds;
// an export that still ran would lose only its own new file, and fail with the old one intact.
constexpr auto LeftoverAge = 1min;

// A folder of a million names would make every export read them all; the leftovers past these
// stay until a later export.
constexpr int MaxNamesRead = 64 * 1024;
constexpr size_t ListingBytes = 32 * 1024;

std::chrono::nanoseconds SinceEpoch(const timespec& time) {
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

// The change time counts too: the owner, attributes and mode come after the last write.
bool IsLeftover(int folder, const char* name, const timespec& now) {
    struct stat info;
    if (systemCalls.fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return false;
    const auto changed = std::max(SinceEpoch(info.st_mtim), SinceEpoch(info.st_ctim));
    return S_ISREG(info.st_mode) && info.st_nlink == 1 && info.st_uid == geteuid() &&
           SinceEpoch(now) - changed >= LeftoverAge;
}

}  // namespace

std::string TemporaryName(std::random_device& random) {
    char digits[MaxDigits];
    const unsigned long long value = (static_cast<unsigned long long>(random()) << 32) | random();
    const auto end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
    return std::string(Prefix) + std::string(digits, end) + std::string(Suffix);
}

bool IsTemporaryName(std::string_view name) {
    if (!name.starts_with(Prefix) || !name.ends_with(Suffix)) return false;
    const std::string_view digits =
        name.substr(Prefix.size(), name.size() - Prefix.size() - Suffix.size());
    return !digits.empty() && digits.size() <= MaxDigits &&
           std::all_of(digits.begin(), digits.end(), [](char digit) {
               return (digit >= '0' && digit <= '9') || (digit >= 'a' && digit <= 'f');
           });
}

void RemoveLeftoverTemporaryFiles(int folder) {
    timespec now;
    if (systemCalls.clock_gettime(CLOCK_REALTIME, &now) != 0) return;
    alignas(dirent64) char listing[ListingBytes];
    int namesRead = 0;
    for (ssize_t size; namesRead < MaxNamesRead &&
                       (size = systemCalls.getdents64(folder, listing, sizeof listing)) > 0;) {
        for (ssize_t offset = 0; offset < size; ++namesRead) {
            const auto* entry = reinterpret_cast<const dirent64*>(listing + offset);
            offset += entry->d_reclen;
            const bool mayBeFile = entry->d_type == DT_REG || entry->d_type == DT_UNKNOWN;
            if (mayBeFile && IsTemporaryName(entry->d_name) &&
                IsLeftover(folder, entry->d_name, now))
                systemCalls.unlinkat(folder, entry->d_name, 0);
        }
    }
}
