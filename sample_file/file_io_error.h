#pragma once

#include <string>

#include "stats/errors.h"

// A failed open, read, write or close: the code and the message that follows from it.
class FileIoError : public Error {
public:
    explicit FileIoError(int code);
    int Code() const { return code_; }

    // The code for a platform errno. The path tells a missing file (2) from a missing folder (3).
    static FileIoError FromErrno(int error, const std::string& path);

private:
    int code_;
};
