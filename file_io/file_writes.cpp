// SPDX-License-Identifier: GPL-3.0-or-later

#include "file_writes.h"

#include <fcntl.h>

#include <cerrno>
#include <new>

#include "file_io_error.h"
#include "system_calls.h"

namespace {

// A file that changes size while it is read keeps what was read; the bytes came from this file.
std::string ReadAll(int fd, off_t size, const std::string& path) {
    std::string bytes;
    try {
        bytes.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        throw FileIoError::FromErrno(ENOMEM, path);
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = systemCalls.pread(fd, bytes.data() + done, bytes.size() - done,
                                              static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw FileIoError::FromErrno(errno, path);
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

// Takes the blocks for `length` bytes now, so that a full device fails before anything is
// written. The size stays as it is.
int Reserve(int fd, off_t length) {
    if (length == 0) return 0;
    if (systemCalls.fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length) == 0) return 0;
    // Some file systems cannot reserve; a full device then shows in the write itself.
    return errno == EOPNOTSUPP ? 0 : errno;
}

int Replace(int fd, std::string_view bytes, std::optional<mode_t> finalMode) {
    if (const int error = WriteAll(fd, bytes)) return error;
    if (systemCalls.ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return errno;
    if (systemCalls.fsync(fd) != 0) return errno;
    if (finalMode && systemCalls.fchmod(fd, *finalMode) != 0) return errno;
    return 0;
}

// Best effort: the failure that brought us here is the one to report. The old bytes go back into
// the blocks they had, which the file still holds unless the truncation to a shorter new content
// already happened.
void Restore(int fd, std::string_view old) {
    if (WriteAll(fd, old) == 0 && systemCalls.ftruncate(fd, static_cast<off_t>(old.size())) == 0)
        systemCalls.fsync(fd);
}

}  // namespace

int WriteAll(int fd, std::string_view bytes) {
    off_t offset = 0;
    while (!bytes.empty()) {
        const ssize_t written = systemCalls.pwrite(fd, bytes.data(), bytes.size(), offset);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return errno;
        // A file system that stores nothing without an error would otherwise loop forever.
        if (written == 0) return ENOSPC;
        bytes.remove_prefix(static_cast<size_t>(written));
        offset += written;
    }
    return 0;
}

void WriteInPlace(int fd, const struct stat& old, std::string_view bytes, const std::string& path,
                  std::optional<mode_t> finalMode) {
    if (old.st_size > MaxKeptBytes) throw FileIoError::FromErrno(EFBIG, path);
    const std::string kept = ReadAll(fd, old.st_size, path);
    if (const int error = Reserve(fd, static_cast<off_t>(bytes.size())))
        throw FileIoError::FromErrno(error, path);
    if (const int error = Replace(fd, bytes, finalMode)) {
        Restore(fd, kept);
        throw FileIoError::FromErrno(error, path);
    }
}
