// Import reads a regular file to its end, however large, in bounded memory, and refuses anything
// else before the first read: a pipe or a device might never end or never answer.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "recorded_cell.h"
#include "sample_file/sample_file.h"
#include "temporary_folder.h"

namespace {

using namespace std::string_literals;

std::vector<Cell> ReadCells(
    const std::string& path, const std::function<void()>& onFirstCell = [] {}) {
    std::vector<Cell> cells;
    ReadSampleFile(path, [&](int column, int row, std::string_view text) {
        if (cells.empty()) onFirstCell();
        cells.push_back({column, row, std::string(text)});
    });
    return cells;
}

long PeakResidentKilobytes() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A file of that many NUL bytes and then tail, made sparse so that it costs no disk and no time.
void WriteSparseFile(const std::string& path, off_t nulBytes, const std::string& tail) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, nulBytes), 0);
    ASSERT_EQ(pwrite(fd, tail.data(), tail.size(), nulBytes), ssize_t(tail.size()));
    close(fd);
}

constexpr off_t Gigabyte = off_t{1} << 30;

TEST(ImportOfLargeFiles, GigabyteWithoutLineEndIsReadToItsEndInBoundedMemory) {
    const TemporaryFolder folder;
    WriteSparseFile(folder.Path("huge.txt"), Gigabyte, "\n1.5\t2\r\n");
    const long peakBefore = PeakResidentKilobytes();
    EXPECT_EQ(ReadCells(folder.Path("huge.txt")), (std::vector<Cell>{{1, 1, "1,5"}, {2, 1, "2"}}));
    EXPECT_LT(PeakResidentKilobytes() - peakBefore, 16 * 1024);
}

TEST(ImportOfLargeFiles, NulBytesAloneSetNothing) {
    const TemporaryFolder folder;
    folder.Write("nul.txt", std::string(200 * 1024, '\0'));
    EXPECT_TRUE(ReadCells(folder.Path("nul.txt")).empty());
}

// An alarm turns a read that blocks into a failed test instead of a hung one.
class NonRegularFiles : public testing::Test {
protected:
    void SetUp() override { alarm(10); }
    void TearDown() override { alarm(0); }

    void ExpectRefused(const std::string& path) {
        const int descriptorsBefore = OpenDescriptorCount();
        try {
            ReadSampleFile(path, [](int, int, std::string_view) { ADD_FAILURE() << "a cell set"; });
            ADD_FAILURE() << path << " was read";
        } catch (const FileIoError& error) {
            EXPECT_EQ(error.Code(), 3);
            EXPECT_STREQ(error.what(), "Invalid filename");
        }
        EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore);
    }

    const TemporaryFolder folder_;
};

TEST_F(NonRegularFiles, EndlessDeviceIsRefused) {
    ExpectRefused("/dev/zero");
    ExpectRefused("/dev/null");
}

TEST_F(NonRegularFiles, PipeWithoutWriterIsRefused) {
    ASSERT_EQ(mkfifo(folder_.Path("pipe").c_str(), 0600), 0);
    ExpectRefused(folder_.Path("pipe"));
}

// A writer that holds the pipe open but never writes would block every read for ever.
TEST_F(NonRegularFiles, PipeWithSilentWriterIsRefused) {
    ASSERT_EQ(mkfifo(folder_.Path("pipe").c_str(), 0600), 0);
    const int writer = open(folder_.Path("pipe").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ExpectRefused(folder_.Path("pipe"));
    close(writer);
}

TEST_F(NonRegularFiles, LinkToADeviceIsRefused) {
    std::filesystem::create_symlink("/dev/zero", folder_.Path("zero.txt"));
    ExpectRefused(folder_.Path("zero.txt"));
}

// 60 data lines and a long field, so that reading goes on well past the first chunk.
std::string ManyLines() {
    std::string bytes;
    for (int line = 1; line <= 60; ++line) bytes += std::to_string(line) + "\t-" + "\r\n";
    return bytes + std::string(200 * 1024, 'x') + "\ttail\r\n";
}

std::vector<Cell> ManyLinesCells() {
    std::vector<Cell> cells;
    for (int row = 1; row <= SampleSize; ++row) {
        cells.push_back({1, row, std::to_string(row)});
        cells.push_back({2, row, "-"});
    }
    return cells;
}

// The open descriptor keeps the removed file's bytes, so the import ends normally.
TEST(ImportWhileTheFileChanges, RemovedFileIsReadToItsEnd) {
    const TemporaryFolder folder;
    folder.Write("in.txt", ManyLines());
    const std::string path = folder.Path("in.txt");
    EXPECT_EQ(ReadCells(path, [&] { ASSERT_EQ(unlink(path.c_str()), 0); }), ManyLinesCells());
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(ImportWhileTheFileChanges, FileCutShortEndsWhereItNowEnds) {
    const TemporaryFolder folder;
    folder.Write("in.txt", "1\t2\r\n" + std::string(200 * 1024, 'x') + "\t3\r\n4\t5\r\n");
    const std::string path = folder.Path("in.txt");
    EXPECT_EQ(ReadCells(path, [&] { ASSERT_EQ(truncate(path.c_str(), 100 * 1024), 0); }),
              (std::vector<Cell>{{1, 1, "1"}, {2, 1, "2"}}));
}

}  // namespace
