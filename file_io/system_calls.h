// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <poll.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <ctime>

// Every call through which the program's file commands reach the file system, one table for the
// export, the import and the diagram's pictures. A full disk, a failed rename, a name swapped in
// the middle of an export or a kernel file that blocks cannot be provoked on demand (and root
// ignores permission bits), so tests replace single members with versions that fail or
// interfere. They do so only while no file command runs: the import reads on a thread of its own.
struct SystemCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    int (*openat)(int folder, const char* name, int flags, mode_t mode);
    int (*close)(int fd);
    int (*fstat)(int fd, struct stat* info);
    int (*fstatat)(int folder, const char* name, struct stat* info, int flags);
    ssize_t (*readlinkat)(int folder, const char* name, char* target, size_t size);
    int (*fcntl)(int fd, int command, int argument);
    ssize_t (*read)(int fd, void* data, size_t size);
    // The import waits here for a kernel file that has nothing to read yet, or for a stop.
    int (*poll)(pollfd* fds, nfds_t count, int timeoutMs);
    ssize_t (*pread)(int fd, void* data, size_t size, off_t offset);
    ssize_t (*pwrite)(int fd, const void* data, size_t size, off_t offset);
    int (*fallocate)(int fd, int mode, off_t offset, off_t length);
    int (*ftruncate)(int fd, off_t length);
    int (*fsync)(int fd);
    int (*fchown)(int fd, uid_t owner, gid_t group);
    int (*fchmod)(int fd, mode_t mode);
    ssize_t (*flistxattr)(int fd, char* names, size_t size);
    ssize_t (*fgetxattr)(int fd, const char* name, void* value, size_t size);
    int (*fsetxattr)(int fd, const char* name, const void* value, size_t size, int flags);
    int (*fremovexattr)(int fd, const char* name);
    int (*renameat2)(int fromFolder, const char* from, int toFolder, const char* to,
                     unsigned int flags);
    int (*linkat)(int fromFolder, const char* from, int toFolder, const char* to, int flags);
    int (*unlinkat)(int folder, const char* name, int flags);
    ssize_t (*getdents64)(int folder, void* entries, size_t size);
    // How old a leftover temporary file is; a test cannot wait a minute for one to age.
    int (*clock_gettime)(clockid_t clock, timespec* time);
};

// The kernel's own calls; a test copies them and replaces what it needs.
extern const SystemCalls RealSystemCalls;
extern SystemCalls systemCalls;
