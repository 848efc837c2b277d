// SPDX-License-Identifier: GPL-3.0-or-later

#include "system_calls.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// The C library declares these with "..." for their optional argument, which a function pointer
// cannot name.
int Open(const char* path, int flags, mode_t mode) {
    // The mode counts only when the flags can create a file, so other callers pass 0.
    return ::open(path, flags, mode);
}

int OpenAt(int folder, const char* name, int flags, mode_t mode) {
    return ::openat(folder, name, flags, mode);
}

int Fcntl(int fd, int command, int argument) {
    // The argument travels as an int, which suits F_SETFL but not commands that take a pointer.
    return ::fcntl(fd, command, argument);
}

}  // namespace

// The initializers must keep the order in which the struct declares its members. A member left out
// would be null and crash at its first call.
const SystemCalls RealSystemCalls = {
    .open = Open,
    .openat = OpenAt,
    .close = ::close,
    .fstat = ::fstat,
    .fstatat = ::fstatat,
    .readlinkat = ::readlinkat,
    .fcntl = Fcntl,
    .read = ::read,
    .poll = ::poll,
    .pread = ::pread,
    .pwrite = ::pwrite,
    .fallocate = ::fallocate,
    .ftruncate = ::ftruncate,
    .fsync = ::fsync,
    .fchown = ::fchown,
    .fchmod = ::fchmod,
    .flistxattr = ::flistxattr,
    .fgetxattr = ::fgetxattr,
    .fsetxattr = ::fsetxattr,
    .fremovexattr = ::fremovexattr,
    .renameat2 = ::renameat2,
    .linkat = ::linkat,
    .unlinkat = ::unlinkat,
    .getdents64 = ::getdents64,
    .clock_gettime = ::clock_gettime,
};

// A copy, so replacing a member here leaves RealSystemCalls intact to restore from.
SystemCalls systemCalls = RealSystemCalls;
