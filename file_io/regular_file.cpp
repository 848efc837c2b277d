// SPDX-License-Identifier: GPL-3.0-or-later

#include "regular_file.h"

#include <cerrno>

#include "file_io_error.h"
#include "system_calls.h"

// Each check throws, so a caller that gets the result holds a regular file's data.
struct stat RegularFileInfo(int fd, const std::string& path) {
    struct stat info;
    if (systemCalls.fstat(fd, &info) != 0) throw FileIoError::FromErrno(errno, path);
    // Comes first because the next test would report a directory as EINVAL.
    if (S_ISDIR(info.st_mode)) throw FileIoError::FromErrno(EISDIR, path);
    if (!S_ISREG(info.st_mode)) throw FileIoError::FromErrno(EINVAL, path);
    return info;
}
