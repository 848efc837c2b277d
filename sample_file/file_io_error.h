#pragma once

#include "stats/errors.h"

// A failed open, read, write or close: the code and the message that follows from it.
class FileIoError : public Error {
public:
    explicit FileIoError(int code);
    int Code() const { return code_; }

    // The code for a platform errno; the path tells "file not found" from "path not found".
    static FileIoError FromErrno(int error, const std::string& path);

private:
    int code_;
};
