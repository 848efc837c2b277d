// SPDX-License-Identifier: GPL-3.0-or-later

#include "file_descriptor.h"

#include "system_calls.h"

// Closes the descriptor at most once: Close leaves -1, which the destructor skips.
FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) systemCalls.close(fd_);
}

int FileDescriptor::Close() {
    const int result = systemCalls.close(fd_);
    fd_ = -1;
    return result;
}
