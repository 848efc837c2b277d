// SPDX-License-Identifier: GPL-3.0-or-later

#include "file_io/file_io_error.h"

#include "file_io/failure_causes.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "temporary_folder.h"

namespace {

struct MessageCase {
    int code;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MessageCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const MessageCase& param, std::ostream* out) {
    *out << param.code;
}

class FileIoErrorMessages : public testing::TestWithParam<MessageCase> {};

TEST_P(FileIoErrorMessages, FollowFromTheCode) {
    // Built from a code directly, with no errno involved, unlike the FromErrno tests below.
    const FileIoError error(GetParam().code);
    EXPECT_EQ(error.Code(), GetParam().code);
    // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
    EXPECT_STREQ(error.what(), GetParam().message);
}

// The last four numbers have no text of their own and must fall back to "I/O error" with the
// number.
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

// The plain TEST cases below use the same suite name without a clash, because the parameterized
// suite is registered with the prefix "Table/".
class FileIoErrorFromErrno : public testing::TestWithParam<ErrnoCase> {};

TEST_P(FileIoErrorFromErrno, MapsOntoTheCodes) {
    EXPECT_EQ(FileIoError::FromErrno(GetParam().error, "any").Code(), GetParam().code);
}

// Errnos grouped under codes 3, 4 and 5 lose their own number, while the last three keep theirs.
// The literals 21, 28 and 16 are Linux's values for them.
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
        // The number alone cannot pick the text. ENETDOWN is 100, the same as ReadBeyondEndOfFile,
        // yet must read "I/O error 100" and not "Read beyond end of file".
        const FileIoError converted = FileIoError::FromErrno(error, "any");
        EXPECT_EQ(converted.Code(), error);
        EXPECT_EQ(converted.what(), "I/O error " + std::to_string(error));
    }
}

TEST(FileIoErrorFromErrno, MissingFileInAnExistingFolderIsFileNotFound) {
    // The folder must exist while FromErrno runs, since ENOENT gives 2 or 3 depending on whether
    // the path's folder is there.
    const TemporaryFolder folder;
    EXPECT_EQ(FileIoError::FromErrno(ENOENT, folder.Path("missing.txt")).Code(), 2);
    // A name without a folder part has to count as lying in the working folder, which exists, so
    // the code is again 2.
    EXPECT_EQ(FileIoError::FromErrno(ENOENT, "missing-in-working-folder.txt").Code(), 2);
}

TEST(FileIoErrorFromErrno, MissingFolderIsInvalidFilename) {
    const TemporaryFolder folder;
    // Nothing creates "no-folder", so the same errno as in the test above turns into 3.
    EXPECT_EQ(FileIoError::FromErrno(ENOENT, folder.Path("no-folder/file.txt")).Code(), 3);
}

// The codes join errnos that the Russian causes keep apart: a missing folder from a missing
// file, a pipe from a long name, a failing disk from a denied access.
TEST(RussianCause, TellsTheErrnosOfOneCodeApart) {
    const TemporaryFolder folder;
    const FileIoError missingFile = FileIoError::FromErrno(ENOENT, folder.Path("missing.txt"));
    const FileIoError missingFolder = FileIoError::FromErrno(ENOENT, folder.Path("no/file.txt"));
    EXPECT_EQ(RussianCause(missingFile), "нет такого файла");
    EXPECT_EQ(RussianCause(missingFolder), "нет такой папки");
    // The code here is 3, as it is for EINVAL and ENAMETOOLONG below, so the errno kept beside it
    // is what can tell these causes apart.
    EXPECT_EQ(missingFolder.Errno(), ENOENT);
    EXPECT_EQ(RussianCause(FileIoError::FromErrno(EINVAL, "any")),
              "не обычный файл (канал, устройство или сокет)");
    EXPECT_EQ(RussianCause(FileIoError::FromErrno(ENAMETOOLONG, "any")),
              "слишком длинное имя файла");
    // EACCES and EROFS both map to code 5 but must keep separate causes.
    EXPECT_EQ(RussianCause(FileIoError::FromErrno(EACCES, "any")), "нет прав доступа");
    EXPECT_EQ(RussianCause(FileIoError::FromErrno(EROFS, "any")),
              "файловая система только для чтения");
}

TEST(RussianCause, NamesTheNumberOfAFailureWithoutACauseOfItsOwn) {
    EXPECT_EQ(RussianCause(FileIoError::FromErrno(ENETDOWN, "any")),
              "ошибка ввода-вывода (код " + std::to_string(ENETDOWN) + ")");
    // Made from a code, not an errno, so the number shown is the code itself.
    EXPECT_EQ(RussianCause(FileIoError(FileIoError::ReadBeyondEndOfFile)),
              "ошибка ввода-вывода (код 100)");
}

TEST(FileFailureMessage, NamesTheProgramTheFileAndTheCause) {
    // The name is not ASCII, so its bytes must reach the message unchanged.
    EXPECT_EQ(FileFailureMessage("отчёт.pdf", FileIoError::FromErrno(EISDIR, "отчёт.pdf")),
              "sample2d: отчёт.pdf: это папка");
}

}  // namespace
