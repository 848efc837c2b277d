// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Owns an open file descriptor, so that every way out of a file command closes it.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();

    int Get() const { return fd_; }
    // Closes now and returns close()'s result, so that a late write error is not lost.
    int Close();

private:
    int fd_;
};
