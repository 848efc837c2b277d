// SPDX-License-Identifier: GPL-3.0-or-later

#include "file_io/file_io_error.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "temporary_folder.h"

namespace {

struct MessageCase {
    int code;
    const char* message;
};

void PrintTo(const MessageCase& param, std::ostream* out) {
    *out << param.code;
}

class FileIoErrorMessages : public testing::TestWithParam<MessageCase> {};

TEST_P(FileIoErrorMessages, FollowFromTheCode) {
    const FileIoError error(GetParam().code);
    EXPECT_EQ(error.Code(), GetParam().code);
    EXPECT_STREQ(error.what(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FileIoErrorMessages,
    testing::Values(MessageCase{2, "File not found"}, MessageCase{3, "Invalid filename"},
                    MessageCase{4, "Too many open files"}, MessageCase{5, "File access denied"},
                    MessageCase{FileIoError::ReadBeyondEndOfFile, "Read beyond end of file"},
                    MessageCase{FileIoError::DiskFull, "Disk full"},
                    MessageCase{FileIoError::InvalidNumericInput, "Invalid numeric input"},
                    MessageCase{21, "I/O error 21"}, MessageCase{32, "I/O error 32"},
                    MessageCase{103, "I/O error 103"}, MessageCase{1, "I/O error 1"}));

struct ErrnoCase {
    int error;
    int code;
};

void PrintTo(const ErrnoCase& param, std::ostream* out) {
    *out << param.error;
}

class FileIoErrorFromErrno : public testing::TestWithParam<ErrnoCase> {};

TEST_P(FileIoErrorFromErrno, MapsOntoTheCodes) {
    EXPECT_EQ(FileIoError::FromErrno(GetParam().error, "any").Code(), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Table, FileIoErrorFromErrno,
                         testing::Values(ErrnoCase{ENOTDIR, 3}, ErrnoCase{ENAMETOOLONG, 3},
                                         ErrnoCase{EINVAL, 3}, ErrnoCase{EMFILE, 4},
                                         ErrnoCase{ENFILE, 4}, ErrnoCase{EACCES, 5},
                                         ErrnoCase{EPERM, 5}, ErrnoCase{EROFS, 5},
                                         ErrnoCase{EISDIR, 21}, ErrnoCase{ENOSPC, 28},
                                         ErrnoCase{EBUSY, 16}));

// Linux numbers its errors differently: EIO is 5, ENETDOWN 100, ENETUNREACH 101, EISCONN 106.
TEST(FileIoErrorFromErrno, OtherErrorsReadAsIoErrorEvenWithATableNumber) {
    for (const int error : {EIO, ENETDOWN, ENETUNREACH, EISCONN, ENOSPC}) {
        const FileIoError converted = FileIoError::FromErrno(error, "any");
        EXPECT_EQ(converted.Code(), error);
        EXPECT_EQ(converted.what(), "I/O error " + std::to_string(error));
    }
}

TEST(FileIoErrorFromErrno, MissingFileInAnExistingFolderIsFileNotFound) {
    const TemporaryFolder folder;
    EXPECT_EQ(FileIoError::FromErrno(ENOENT, folder.Path("missing.txt")).Code(), 2);
    EXPECT_EQ(FileIoError::FromErrno(ENOENT, "missing-in-working-folder.txt").Code(), 2);
}

TEST(FileIoErrorFromErrno, MissingFolderIsInvalidFilename) {
    const TemporaryFolder folder;
    EXPECT_EQ(FileIoError::FromErrno(ENOENT, folder.Path("no-folder/file.txt")).Code(), 3);
}

}  // namespace
