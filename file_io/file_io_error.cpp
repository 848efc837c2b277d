// SPDX-License-Identifier: GPL-3.0-or-later

#include "file_io_error.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "system_calls.h"

namespace {

// Turns a failure into a code, an errno and a message that fit together. An error made from a bare
// code takes its text from MessageFor and has errno 0. FromErrno groups several errnos under one
// code and keeps the original number beside it; an errno outside those groups serves as its own
// code with the generic text.
std::string GenericMessage(int code) {
    return "I/O error " + std::to_string(code);
}

std::string MessageFor(int code) {
    switch (code) {
        case FileIoError::FileNotFound:
            return "File not found";
        case FileIoError::InvalidFilename:
            return "Invalid filename";
        case FileIoError::TooManyOpenFiles:
            return "Too many open files";
        case FileIoError::AccessDenied:
            return "File access denied";
        case FileIoError::ReadBeyondEndOfFile:
            return "Read beyond end of file";
        case FileIoError::DiskFull:
            return "Disk full";
        case FileIoError::InvalidNumericInput:
            return "Invalid numeric input";
        default:
            return GenericMessage(code);
    }
}

bool FolderExists(const std::string& path) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare name such as "data.txt" has an empty parent path, which means the current folder.
    if (folder.empty()) folder = ".";
    struct stat info;
    // With flags 0 symbolic links are followed, so a link to a folder counts as one. A failed call
    // counts as no folder.
    return systemCalls.fstatat(AT_FDCWD, folder.c_str(), &info, 0) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

FileIoError::FileIoError(int code) : Error(MessageFor(code)), code_(code), errno_(0) {}

FileIoError::FileIoError(int code, int error, const std::string& message)
    : Error(message), code_(code), errno_(error) {}

FileIoError FileIoError::FromErrno(int error, const std::string& path) {
    const auto coded = [error](int code) { return FileIoError(code, error, MessageFor(code)); };
    switch (error) {
        case ENOENT:
            // ENOENT alone does not say which part of the path is missing, so the folder is looked
            // up now, after the failure. That call may change the global errno, but `error` holds
            // its own copy.
            return coded(FolderExists(path) ? FileNotFound : InvalidFilename);
        case ENOTDIR:
        case ENAMETOOLONG:
        case EINVAL:
            return coded(InvalidFilename);
        case EMFILE:
        case ENFILE:
            return coded(TooManyOpenFiles);
        case EACCES:
        case EPERM:
        case EROFS:
            return coded(AccessDenied);
        default:
            // The table's own messages belong to the failures named above: EIO (5) on a failing
            // disk must not read as "File access denied", nor ENETUNREACH (101) as "Disk full".
            return FileIoError(error, error, GenericMessage(error));
    }
}
