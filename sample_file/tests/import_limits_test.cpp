// SPDX-License-Identifier: GPL-3.0-or-later

// Import reads a regular file to its end, however large, in bounded memory, and refuses anything
// else before the first read: a pipe or a device might never end or never answer.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "file_io/system_calls.h"
#include "recorded_cell.h"
#include "sample_file/sample_file.h"
#include "temporary_folder.h"

namespace {

// Records every cell set, also where the import then fails.
void ReadInto(
    std::vector<Cell>& cells, const std::string& path, const ReadControl& control = {},
    const std::function<void()>& onFirstCell = [] {}) {
    ReadSampleFile(
        path,
        [&](int column, int row, std::string_view text) {
            if (cells.empty()) onFirstCell();
            cells.push_back({column, row, std::string(text)});
        },
        control);
}

std::vector<Cell> ReadCells(
    const std::string& path, const std::function<void()>& onFirstCell = [] {}) {
    std::vector<Cell> cells;
    ReadInto(cells, path, {}, onFirstCell);
    return cells;
}

long StatusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
    }
    ADD_FAILURE() << "no " << field << " in /proc/self/status";
    return 0;
}

// How far the peak resident size rises above the size at the start, while work runs.
long PeakGrowthKilobytes(const std::function<void()>& work) {
    std::ofstream("/proc/self/clear_refs") << "5";
    const long start = StatusKilobytes("VmRSS:");
    work();
    return StatusKilobytes("VmHWM:") - start;
}

// A file of head, that many NUL bytes and tail, made sparse so that it costs no disk and no time.
void WriteSparseFile(const std::string& path, const std::string& head, off_t nulBytes,
                     const std::string& tail) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const off_t tailOffset = static_cast<off_t>(head.size()) + nulBytes;
    ASSERT_EQ(pwrite(fd, head.data(), head.size(), 0), ssize_t(head.size()));
    ASSERT_EQ(ftruncate(fd, tailOffset), 0);
    ASSERT_EQ(pwrite(fd, tail.data(), tail.size(), tailOffset), ssize_t(tail.size()));
    close(fd);
}

constexpr off_t Gigabyte = off_t{1} << 30;
constexpr off_t Limit = static_cast<off_t>(MaxCellTextBytes);

std::string Lines(int from, int to) {
    std::string bytes;
    for (int line = from; line <= to; ++line) bytes += std::to_string(line) + "\t-\r\n";
    return bytes;
}

std::vector<Cell> Rows(int from, int to) {
    std::vector<Cell> cells;
    for (int row = from; row <= to; ++row) {
        cells.push_back({1, row, std::to_string(row)});
        cells.push_back({2, row, "-"});
    }
    return cells;
}

std::vector<Cell> operator+(std::vector<Cell> cells, const std::vector<Cell>& more) {
    cells.insert(cells.end(), more.begin(), more.end());
    return cells;
}

std::string Nuls(size_t count) {
    return std::string(count, '\0');
}

struct LimitCase {
    const char* name;
    std::string head;
    off_t nulBytes;
    std::string tail;
    std::vector<Cell> cells;
    // The data line reported too long, 0 where the import ends normally.
    int tooLongLine;
};

void PrintTo(const LimitCase& param, std::ostream* out) {
    *out << param.name;
}

class FieldLimit : public testing::TestWithParam<LimitCase> {};

// The reader holds one chunk and two fields of at most the limit; the cells recorded by the
// test come on top. AddressSanitizer's fake stack frames, which a long loop goes round, count as
// resident too.
#ifdef __SANITIZE_ADDRESS__
constexpr long SanitizerKilobytes = 8 * 1024;
#else
constexpr long SanitizerKilobytes = 0;
#endif

TEST_P(FieldLimit, StopsAtTheLineInBoundedMemory) {
    const LimitCase& param = GetParam();
    const TemporaryFolder folder;
    WriteSparseFile(folder.Path("in.txt"), param.head, param.nulBytes, param.tail);
    std::vector<Cell> cells;
    int tooLongLine = 0;
    const long growth = PeakGrowthKilobytes([&] {
        try {
            ReadInto(cells, folder.Path("in.txt"));
        } catch (const FieldTooLongError& error) {
            tooLongLine = error.DataLine();
            EXPECT_EQ(error.Limit(), MaxCellTextBytes);
        }
    });
    EXPECT_EQ(tooLongLine, param.tooLongLine);
    EXPECT_EQ(cells, param.cells);
    EXPECT_LT(growth, 1024 + 2 * Limit / 1024 + SanitizerKilobytes);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, FieldLimit,
    testing::Values(
        LimitCase{"XOfTheLimitIsReadWhole", Lines(1, 1), Limit, "\t5\r\n",
                  Rows(1, 1) + std::vector<Cell>{{1, 2, Nuls(Limit)}, {2, 2, "5"}}, 0},
        LimitCase{"YOfTheLimitIsReadWhole", Lines(1, 1) + "3.5\t", Limit, "",
                  Rows(1, 1) + std::vector<Cell>{{1, 2, "3,5"}, {2, 2, Nuls(Limit)}}, 0},
        LimitCase{"CrsDoNotCount",
                  "\r1\r\t" + std::string(Limit, '8') + "\r\r",
                  0,
                  "\n",
                  {{1, 1, "1"}, {2, 1, std::string(Limit, '8')}},
                  0},
        LimitCase{"XOneByteTooLong", Lines(1, 2), Limit + 1, "\t5\r\n6\t7\r\n", Rows(1, 2), 3},
        LimitCase{"YOneByteTooLong", Lines(1, 2) + "\t", Limit + 1, "\r\n6\t7\r\n", Rows(1, 2), 3},
        LimitCase{"TooLongOnTheLastRow", Lines(1, 49) + "x\t", Limit + 1, "", Rows(1, 49), 50},
        LimitCase{"TooLongBeyondTheLastRowIsNotHeld", Lines(1, 50) + "\t", Limit + 1, "\r\n",
                  Rows(1, 50), 0},
        LimitCase{"LongLineWithoutTabIsSkipped", Lines(1, 1), Limit + 1, "\r\n3\t-",
                  Rows(1, 1) + std::vector<Cell>{{1, 2, "3"}, {2, 2, "-"}}, 0},
        // Several GiB, past every 32-bit size: fields as large as those that once crashed the
        // grid's painting, a line without TAB or line end, and a field past the last row.
        LimitCase{"GiantX", Lines(1, 1), 2 * Gigabyte + 1, "\t5\r\n", Rows(1, 1), 2},
        LimitCase{"GiantY", Lines(1, 1) + "\t", 4 * Gigabyte, "", Rows(1, 1), 2},
        LimitCase{"GiantLineWithoutTab", "", 2 * Gigabyte + 1, "\n1\t-\r\n", Rows(1, 1), 0},
        LimitCase{"GiantFieldBeyondTheLastRow", Lines(1, 50) + "51\t", 2 * Gigabyte + 1, "",
                  Rows(1, 50), 0}),
    [](const testing::TestParamInfo<LimitCase>& info) { return info.param.name; });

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
    return Lines(1, 60) + std::string(200 * 1024, 'x') + "\ttail\r\n";
}

// The open descriptor keeps the removed file's bytes, so the import ends normally.
TEST(ImportWhileTheFileChanges, RemovedFileIsReadToItsEnd) {
    const TemporaryFolder folder;
    folder.Write("in.txt", ManyLines());
    const std::string path = folder.Path("in.txt");
    EXPECT_EQ(ReadCells(path, [&] { ASSERT_EQ(unlink(path.c_str()), 0); }), Rows(1, SampleSize));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(ImportWhileTheFileChanges, FileCutShortEndsWhereItNowEnds) {
    const TemporaryFolder folder;
    folder.Write("in.txt", "1\t2\r\n" + std::string(200 * 1024, 'x') + "\t3\r\n4\t5\r\n");
    const std::string path = folder.Path("in.txt");
    EXPECT_EQ(ReadCells(path, [&] { ASSERT_EQ(truncate(path.c_str(), 100 * 1024), 0); }),
              (std::vector<Cell>{{1, 1, "1"}, {2, 1, "2"}}));
}

struct Progress {
    std::uint64_t bytesRead;
    std::uint64_t fileSize;
    bool operator==(const Progress&) const = default;
};

TEST(ImportProgress, CountsEveryChunkAgainstTheSizeAtTheOpen) {
    const TemporaryFolder folder;
    const std::string bytes = Lines(1, 60) + std::string(150 * 1024, 'x');
    folder.Write("in.txt", bytes);
    std::vector<Progress> reports;
    std::vector<Cell> cells;
    ReadInto(cells, folder.Path("in.txt"),
             {.progress = [&](std::uint64_t bytesRead, std::uint64_t fileSize) {
                 reports.push_back({bytesRead, fileSize});
             }});
    const std::uint64_t size = bytes.size();
    // Three full chunks and the empty read at the end.
    EXPECT_EQ(reports,
              (std::vector<Progress>{{65536, size}, {131072, size}, {size, size}, {size, size}}));
    EXPECT_EQ(cells, Rows(1, SampleSize));
}

// The import's file stands for a kernel file that fstat() calls regular but that has nothing to
// read until somebody writes: the seam reads and waits on a pipe instead.
class BlockingSource : public testing::Test {
protected:
    void SetUp() override {
        alarm(10);
        waits = 0;
        waitsSeen = 0;
        ASSERT_EQ(pipe2(pipe_, O_NONBLOCK | O_CLOEXEC), 0);
        source = pipe_[0];
        systemCalls.read = ReadThePipe;
        systemCalls.poll = PollThePipe;
        folder_.Write("in.txt", "");
    }
    void TearDown() override {
        systemCalls = RealSystemCalls;
        close(pipe_[0]);
        if (pipe_[1] >= 0) close(pipe_[1]);
        alarm(0);
    }

    void Write(const std::string& bytes) const {
        ASSERT_EQ(write(pipe_[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    void CloseWriter() {
        close(pipe_[1]);
        pipe_[1] = -1;
    }
    // Imports on another thread; waits until the reader has set the cells it may set and is
    // waiting for more.
    void StartImport() {
        importer_ = std::jthread([this] {
            try {
                ReadInto(cells_, folder_.Path("in.txt"), {.stop = stop_.get_token()});
                outcome_ = "done";
            } catch (const ImportCancelled&) {
                outcome_ = "cancelled";
            }
        });
    }
    std::string Finish() {
        importer_.join();
        return outcome_;
    }
    static void AwaitWaitingReader() {
        while (waits.load() == waitsSeen) std::this_thread::yield();
        waitsSeen = waits.load();
    }

    static ssize_t ReadThePipe(int, void* data, size_t size) { return read(source, data, size); }
    static int PollThePipe(pollfd* fds, nfds_t count, int timeoutMs) {
        std::vector<pollfd> onThePipe(fds, fds + count);
        onThePipe[0].fd = source;
        ++waits;
        const int result = poll(onThePipe.data(), count, timeoutMs);
        for (nfds_t i = 0; i < count; ++i) fds[i].revents = onThePipe[i].revents;
        return result;
    }

    static inline int source = -1;
    static inline std::atomic<int> waits = 0;
    static inline int waitsSeen = 0;

    const TemporaryFolder folder_;
    int pipe_[2] = {-1, -1};
    std::stop_source stop_;
    std::vector<Cell> cells_;
    std::string outcome_;
    std::jthread importer_;
};

TEST_F(BlockingSource, RowsComeAsTheBytesArrive) {
    StartImport();
    AwaitWaitingReader();
    Write("1\t-\r\n2\t");
    AwaitWaitingReader();
    Write("-\r\n3\t-");
    CloseWriter();
    EXPECT_EQ(Finish(), "done");
    EXPECT_EQ(cells_, Rows(1, 3));
}

TEST_F(BlockingSource, CancelEndsTheWaitAndKeepsTheRowsSet) {
    const int descriptorsBefore = OpenDescriptorCount();
    StartImport();
    // The reader waits first, so that its next wait comes after it has read what is written.
    AwaitWaitingReader();
    Write("1\t-\r\n2\t-");
    AwaitWaitingReader();
    stop_.request_stop();
    EXPECT_EQ(Finish(), "cancelled");
    EXPECT_EQ(cells_, Rows(1, 1));
    EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore);
}

TEST_F(BlockingSource, CancelBeforeTheStartReadsNothing) {
    stop_.request_stop();
    Write("1\t-\r\n");
    StartImport();
    EXPECT_EQ(Finish(), "cancelled");
    EXPECT_TRUE(cells_.empty());
}

// A file that takes a minute to read stops within a chunk of the request, from another thread.
TEST(ImportCancel, BigSparseFileStopsSoonAfterTheRequest) {
    const TemporaryFolder folder;
    WriteSparseFile(folder.Path("in.txt"), Lines(1, 1), 64 * Gigabyte, "\t-\r\n");
    std::atomic<std::uint64_t> bytesRead = 0;
    std::stop_source stop;
    std::vector<Cell> cells;
    std::string outcome;
    std::jthread importer([&] {
        try {
            ReadInto(cells, folder.Path("in.txt"),
                     {.stop = stop.get_token(),
                      .progress = [&](std::uint64_t read, std::uint64_t) { bytesRead = read; }});
            outcome = "done";
        } catch (const ImportCancelled&) {
            outcome = "cancelled";
        }
    });
    while (bytesRead < 64 * 1024 * 1024) std::this_thread::yield();
    stop.request_stop();
    const std::uint64_t readAtTheRequest = bytesRead;
    importer.join();
    EXPECT_EQ(outcome, "cancelled");
    EXPECT_EQ(cells, Rows(1, 1));
    EXPECT_LE(bytesRead - readAtTheRequest, 64 * 1024);
}

}  // namespace
