// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include "stats/errors.h"

// A failed open, read, write or close: the code and the message that follows from it.
class FileIoError : public Error {
public:
    // The codes of the table's own messages.
    static constexpr int FileNotFound = 2;
    static constexpr int InvalidFilename = 3;
    static constexpr int TooManyOpenFiles = 4;
    static constexpr int AccessDenied = 5;
    // The codes that no errno stands for.
    static constexpr int ReadBeyondEndOfFile = 100;
    static constexpr int DiskFull = 101;
    static constexpr int InvalidNumericInput = 106;

    explicit FileIoError(int code);
    int Code() const { return code_; }
    // The errno the failure came from, 0 for a code that no errno stands for. Several errnos
    // share a code; the Russian causes (failure_causes.h) tell them apart.
    int Errno() const { return errno_; }

    // The code for a platform errno. The path tells a missing file (2) from a missing folder (3).
    // Any other errno keeps its number and reads "I/O error %d", also where the number is one
    // that the table gives a message of its own.
    static FileIoError FromErrno(int error, const std::string& path);

private:
    FileIoError(int code, int error, const std::string& message);

    int code_;
    int errno_;
};
