// SPDX-License-Identifier: GPL-3.0-or-later

#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "file_io/system_calls.h"
#include "sample_file/sample_file.h"
#include "temporary_folder.h"

namespace {

// Converted here by the C library, so that the heading bytes are not copied from the code under
// test.
std::string ToWindows1251(std::string utf8) {
    const iconv_t converter = iconv_open("CP1251", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no CP1251");
    std::string result(utf8.size(), '\0');
    char* in = utf8.data();
    size_t inLeft = utf8.size();
    char* out = result.data();
    size_t outLeft = result.size();
    const size_t converted = iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    if (converted == static_cast<size_t>(-1)) throw std::runtime_error("iconv failed");
    result.resize(result.size() - outLeft);
    return result;
}

std::string ExpectedFile(const SampleTable& table) {
    std::string bytes = ToWindows1251("Значения двумерной выборки по ТВиМС:") + "\r\n" +
                        ToWindows1251("(можно выделить все значения и вставить в Excel)") +
                        "\r\n \r\n";
    for (int row = 1; row <= SampleSize; ++row) {
        bytes += table.X(row) + "\t" + table.Y(row) + "\r\n";
    }
    return bytes;
}

SampleTable NumberTable() {
    SampleTable table;
    for (int row = 1; row <= SampleSize; ++row) {
        table.SetCell(1, row, std::to_string(row) + ",5");
        table.SetCell(2, row, " -" + std::to_string(row * 3) + " ");
    }
    return table;
}

mode_t PermissionBits(const std::string& path) {
    struct stat info;
    EXPECT_EQ(stat(path.c_str(), &info), 0);
    return info.st_mode & 0777;
}

TEST(WriteSampleFile, EmptyGridGivesThe241Bytes) {
    const TemporaryFolder folder;
    WriteSampleFile(folder.Path("out.txt"), SampleTable());
    const std::string bytes = folder.Read("out.txt");
    EXPECT_EQ(bytes.size(), 241u);
    EXPECT_EQ(bytes, ExpectedFile(SampleTable()));
    EXPECT_EQ(ToWindows1251("Значения двумерной выборки по ТВиМС:").size(), 36u);
    EXPECT_EQ(ToWindows1251("(можно выделить все значения и вставить в Excel)").size(), 48u);
}

TEST(WriteSampleFile, ReplacesAnExistingFileWhole) {
    const TemporaryFolder folder;
    folder.Write("out.txt", std::string(5000, 'o'));
    WriteSampleFile(folder.Path("out.txt"), NumberTable());
    EXPECT_EQ(folder.Read("out.txt"), ExpectedFile(NumberTable()));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.txt"});
}

// Every byte but TAB, LF, CR and the point may stand in an x text, except that a Ctrl-Z cannot
// begin one (it would end the reading); a y text may hold TABs as well.
TEST(WriteSampleFile, ImportBringsBackEveryByteThatTheFormatCarries) {
    std::string xBytes;
    std::string yBytes;
    for (int byte = 0; byte < 256; ++byte) {
        if (byte == '\n' || byte == '\r' || byte == '.') continue;
        yBytes += static_cast<char>(byte);
        if (byte != '\t') xBytes += static_cast<char>(byte);
    }
    SampleTable table;
    for (int row = 1; row <= SampleSize - 2; ++row) {
        std::string x = xBytes.substr(row * 5 % xBytes.size()) + xBytes.substr(0, row * 5 % 250);
        if (x.front() == 26) x = x.substr(1) + x.front();
        table.SetCell(1, row, x);
        table.SetCell(2, row, yBytes.substr(row * 7 % yBytes.size()) + yBytes.substr(0, row));
    }
    table.SetCell(1, SampleSize - 1, "");
    table.SetCell(2, SampleSize - 1, "\t");
    table.SetCell(1, SampleSize, " ");
    const TemporaryFolder folder;
    WriteSampleFile(folder.Path("round.txt"), table);
    SampleTable back;
    ReadSampleFile(folder.Path("round.txt"), [&](int column, int row, std::string_view text) {
        back.SetCell(column, row, std::string(text));
    });
    for (int row = 1; row <= SampleSize; ++row) {
        EXPECT_EQ(back.X(row), table.X(row)) << "row " << row;
        EXPECT_EQ(back.Y(row), table.Y(row)) << "row " << row;
    }
}

TEST(WriteSampleFile, KeepsThePermissionBitsOfTheOldFile) {
    const TemporaryFolder folder;
    folder.Write("out.txt", "old");
    chmod(folder.Path("out.txt").c_str(), 0604);
    WriteSampleFile(folder.Path("out.txt"), NumberTable());
    EXPECT_EQ(PermissionBits(folder.Path("out.txt")), 0604u);
}

TEST(WriteSampleFile, NewFileFollowsTheUmask) {
    const TemporaryFolder folder;
    const mode_t previous = umask(027);
    WriteSampleFile(folder.Path("out.txt"), NumberTable());
    umask(previous);
    EXPECT_EQ(PermissionBits(folder.Path("out.txt")), 0640u);
}

TEST(WriteSampleFile, WritesThroughASymbolicLink) {
    const TemporaryFolder folder;
    std::filesystem::create_directory(folder.Path("real"));
    folder.Write("real/target.txt", "old");
    chmod(folder.Path("real/target.txt").c_str(), 0640);
    std::filesystem::create_symlink("real/target.txt", folder.Path("middle.txt"));
    std::filesystem::create_symlink("middle.txt", folder.Path("link.txt"));
    WriteSampleFile(folder.Path("link.txt"), NumberTable());
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path("link.txt")));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path("middle.txt")));
    EXPECT_EQ(folder.Read("real/target.txt"), ExpectedFile(NumberTable()));
    EXPECT_EQ(PermissionBits(folder.Path("real/target.txt")), 0640u);
    EXPECT_EQ(folder.Names("real"), std::vector<std::string>{"target.txt"});
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"link.txt", "middle.txt", "real"}));
}

TEST(WriteSampleFile, DanglingLinkCreatesItsTarget) {
    const TemporaryFolder folder;
    std::filesystem::create_symlink(folder.Path("target.txt"), folder.Path("link.txt"));
    const mode_t previous = umask(027);
    WriteSampleFile(folder.Path("link.txt"), SampleTable());
    umask(previous);
    EXPECT_EQ(PermissionBits(folder.Path("target.txt")), 0640u);
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path("link.txt")));
    EXPECT_EQ(folder.Read("target.txt"), ExpectedFile(SampleTable()));
}

int WriteErrorCode(const std::string& path) {
    try {
        WriteSampleFile(path, NumberTable());
    } catch (const FileIoError& error) {
        return error.Code();
    }
    return 0;
}

// Root may write any file, so this can only be shown for an ordinary user.
TEST(WriteSampleFileFailure, ReadOnlyFileStaysAsItIs) {
    if (geteuid() == 0) GTEST_SKIP() << "root ignores permission bits";
    const TemporaryFolder folder;
    folder.Write("out.txt", "old");
    chmod(folder.Path("out.txt").c_str(), 0444);
    EXPECT_EQ(WriteErrorCode(folder.Path("out.txt")), 5);
    EXPECT_EQ(folder.Read("out.txt"), "old");
}

// Writes that store less than asked or are interrupted, put in place of the real call.
int callsSoFar = 0;

ssize_t WriteInterruptedOnce(int fd, const void* data, size_t size, off_t offset) {
    if (++callsSoFar == 1) {
        errno = EINTR;
        return -1;
    }
    return ::pwrite(fd, data, size, offset);
}

ssize_t WriteSevenBytesAtATime(int fd, const void* data, size_t size, off_t offset) {
    return ::pwrite(fd, data, std::min<size_t>(size, 7), offset);
}

struct InjectedCase {
    const char* name;
    decltype(SystemCalls::pwrite) pwrite;
};

void PrintTo(const InjectedCase& param, std::ostream* out) {
    *out << param.name;
}

class RecoverableWrites : public testing::TestWithParam<InjectedCase> {
protected:
    void SetUp() override { callsSoFar = 0; }
    void TearDown() override { systemCalls = RealSystemCalls; }
};

// Both ways of replacing: a file with one name goes by rename, one with two names in place.
TEST_P(RecoverableWrites, StillWriteEveryByte) {
    const TemporaryFolder folder;
    folder.Write("out.txt", "old content");
    folder.Write("linked.txt", "old content");
    std::filesystem::create_hard_link(folder.Path("linked.txt"), folder.Path("second.txt"));
    systemCalls.pwrite = GetParam().pwrite;
    for (const char* name : {"out.txt", "linked.txt"}) {
        callsSoFar = 0;
        WriteSampleFile(folder.Path(name), NumberTable());
        EXPECT_EQ(folder.Read(name), ExpectedFile(NumberTable())) << name;
    }
    systemCalls = RealSystemCalls;
    EXPECT_EQ(folder.Read("second.txt"), ExpectedFile(NumberTable()));
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"linked.txt", "out.txt", "second.txt"}));
}

INSTANTIATE_TEST_SUITE_P(PartialAndInterrupted, RecoverableWrites,
                         testing::Values(InjectedCase{"Interrupted", WriteInterruptedOnce},
                                         InjectedCase{"ShortWrites", WriteSevenBytesAtATime}),
                         [](const testing::TestParamInfo<InjectedCase>& info) {
                             return info.param.name;
                         });

}  // namespace
