// SPDX-License-Identifier: GPL-3.0-or-later

// Import of a large file against a loop that only counts its lines; export, by rename and in
// place, against one write() plus fsync() of the same bytes, and by rename against the least
// that a durable replacement of the same bytes takes.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/peak_growth.h"
#include "sample_file/sample_file.h"

namespace {

constexpr size_t ChunkSize = 64 * 1024;
constexpr int DataLines = 5'000'000;
constexpr size_t LongLineBytes = 4 * 1024 * 1024;

std::filesystem::path folder;

// The file the issue asks for, and the same lines without TABs: then no line is past the last
// row and every line has to be split, the import's slowest case.
std::string DataFile() {
    return (folder / "data.txt").string();
}
std::string TextFile() {
    return (folder / "text.txt").string();
}
std::string ExportFile() {
    return (folder / "export.txt").string();
}
// A file with a second name, which the export writes in place.
std::string LinkedExportFile() {
    return (folder / "linked.txt").string();
}
// Files that bound an import's memory: all 100 cells at the limit, and fields that no cell may
// hold, sparse so that they cost no disk.
std::string LimitFile() {
    return (folder / "limit_cells.txt").string();
}
std::string GiantXFile() {
    return (folder / "giant_x.txt").string();
}
std::string GiantYFile() {
    return (folder / "giant_y.txt").string();
}
std::string GiantFieldsPastTheRowsFile() {
    return (folder / "giant_fields_past_the_rows.txt").string();
}

// A long line without a TAB among the first rows shows whether such a line is buffered; the
// others sit among the lines past the last row.
bool LongLineBefore(int line) {
    return line == 10 || line == 30 || line % 1'000'000 == 0;
}

void AppendLongLine(std::string& bytes) {
    for (size_t i = 0; i < LongLineBytes; ++i) bytes += static_cast<char>('a' + i % 26);
    bytes += "\r\n";
}

void GenerateLargeFile(const std::string& path, const std::string& separator) {
    std::ofstream file(path, std::ios::binary);
    std::string bytes = "heading\r\n(no tab)\r\n \r\n";
    for (int line = 1; line <= DataLines; ++line) {
        if (LongLineBefore(line)) AppendLongLine(bytes);
        bytes += std::to_string(line % 9973) + "." + std::to_string(line % 1000) + separator + "-" +
                 std::to_string(line % 313) + "," + std::to_string(line % 97) + "\r\n";
        if (bytes.size() > ChunkSize) {
            file << bytes;
            bytes.clear();
        }
    }
    file << bytes;
    if (!file.flush()) throw std::runtime_error("cannot generate " + path);
}

void GenerateLimitFile(const std::string& path) {
    std::ofstream file(path, std::ios::binary);
    file << "heading\r\n(no tab)\r\n \r\n";
    for (int row = 1; row <= SampleSize; ++row) {
        file << std::string(MaxCellTextBytes, '1') << "\t" << std::string(MaxCellTextBytes, '2')
             << "\r\n";
    }
    if (!file.flush()) throw std::runtime_error("cannot generate " + path);
}

// head, then nulBytes NUL bytes as a hole, then tail.
void GenerateSparseFile(const std::string& path, const std::string& head, off_t nulBytes,
                        const std::string& tail) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const off_t tailOffset = static_cast<off_t>(head.size()) + nulBytes;
    const bool written = fd >= 0 &&
                         pwrite(fd, head.data(), head.size(), 0) == ssize_t(head.size()) &&
                         ftruncate(fd, tailOffset) == 0 &&
                         pwrite(fd, tail.data(), tail.size(), tailOffset) == ssize_t(tail.size());
    if (fd >= 0) close(fd);
    if (!written) throw std::runtime_error("cannot generate " + path);
}

std::string FiftyLines() {
    std::string bytes;
    for (int row = 1; row <= SampleSize; ++row) bytes += std::to_string(row) + "\t1\r\n";
    return bytes;
}

void GenerateGiantFieldFiles() {
    constexpr off_t Gigabyte = off_t{1} << 30;
    GenerateSparseFile(GiantXFile(), "1\t2\r\n", Gigabyte, "\t3\r\n");
    GenerateSparseFile(GiantYFile(), "1\t2\r\n3\t", 8 * Gigabyte, "\r\n");
    GenerateSparseFile(GiantFieldsPastTheRowsFile(), FiftyLines() + "51\t", Gigabyte, "\r\n");
}

SampleTable ExportTable() {
    SampleTable table;
    for (int row = 1; row <= SampleSize; ++row) {
        table.SetCell(1, row, std::to_string(row * 37 % 1000) + "," + std::to_string(row));
        table.SetCell(2, row, "-" + std::to_string(row * 13) + ",25");
    }
    return table;
}

std::string ExportedBytes() {
    WriteSampleFile(ExportFile(), ExportTable());
    std::ifstream file(ExportFile(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The baseline: as little as any reader of this file must do.
long CountLines(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::vector<char> chunk(ChunkSize);
    long lines = 0;
    for (ssize_t got; (got = read(fd, chunk.data(), chunk.size())) > 0;) {
        const char* end = chunk.data() + got;
        for (const char* byte = chunk.data();
             (byte = static_cast<const char*>(std::memchr(byte, '\n', end - byte))); ++byte) {
            ++lines;
        }
    }
    close(fd);
    return lines;
}

// A field too long ends the import as any read failure does; the rows before stay.
void ImportIntoTable(const std::string& path, SampleTable& grid) {
    try {
        ReadSampleFile(path, [&](int column, int row, std::string_view text) {
            grid.SetCell(column, row, std::string(text));
        });
    } catch (const FieldTooLongError&) {
    }
}

void WriteOnce(const std::string& bytes, bool flush) {
    const int fd = open(ExportFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        throw std::runtime_error("write failed");
    }
    if (flush) fsync(fd);
    close(fd);
}

// What any durable replacement must do: a second file written and flushed, renamed over the
// target, and the folder flushed so that the rename survives a crash.
void ReplaceDurably(const std::string& bytes) {
    const std::string temporary = (folder / ".export.tmp").string();
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        throw std::runtime_error("write failed");
    }
    fsync(fd);
    close(fd);
    if (rename(temporary.c_str(), ExportFile().c_str()) != 0) {
        throw std::runtime_error("rename failed");
    }
    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    fsync(folderFd);
    close(folderFd);
}

void BM_CountLines(benchmark::State& state, std::string (*file)()) {
    for (auto _ : state) benchmark::DoNotOptimize(CountLines(file()));
    state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(file()));
}

void BM_ReadSampleFile(benchmark::State& state, std::string (*file)()) {
    SampleTable grid;
    for (auto _ : state) ImportIntoTable(file(), grid);
    state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(file()));
}

void BM_WriteOnce(benchmark::State& state) {
    const std::string bytes = ExportedBytes();
    for (auto _ : state) WriteOnce(bytes, false);
}

// The baseline: the export's bytes on disk with nothing kept.
void BM_WriteOnceAndFsync(benchmark::State& state) {
    const std::string bytes = ExportedBytes();
    for (auto _ : state) WriteOnce(bytes, true);
}

// The fair baseline of the export by rename.
void BM_ReplaceDurably(benchmark::State& state) {
    const std::string bytes = ExportedBytes();
    for (auto _ : state) ReplaceDurably(bytes);
}

void BM_WriteSampleFile(benchmark::State& state) {
    const SampleTable table = ExportTable();
    for (auto _ : state) WriteSampleFile(ExportFile(), table);
}

void BM_WriteSampleFileInPlace(benchmark::State& state) {
    const SampleTable table = ExportTable();
    WriteSampleFile(LinkedExportFile(), table);
    const std::filesystem::path secondName = folder / "second-name.txt";
    std::filesystem::remove(secondName);
    std::filesystem::create_hard_link(LinkedExportFile(), secondName);
    for (auto _ : state) WriteSampleFile(LinkedExportFile(), table);
}

BENCHMARK_CAPTURE(BM_CountLines, data_lines, DataFile)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadSampleFile, data_lines, DataFile)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CountLines, no_tabs, TextFile)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadSampleFile, no_tabs, TextFile)->Unit(benchmark::kMillisecond);
// A flush takes as long as the disk, which other programs share: the export benchmarks are
// repeated, interleaved at random with each other, and compared by their medians.
constexpr int ExportRepetitions = 12;
void AsExportBenchmark(benchmark::internal::Benchmark* benchmark) {
    benchmark->Unit(benchmark::kMicrosecond)
        ->MinTime(0.1)
        ->Repetitions(ExportRepetitions)
        ->ReportAggregatesOnly(true);
}
BENCHMARK(BM_WriteOnce)->Apply(AsExportBenchmark);
BENCHMARK(BM_WriteOnceAndFsync)->Apply(AsExportBenchmark);
BENCHMARK(BM_ReplaceDurably)->Apply(AsExportBenchmark);
BENCHMARK(BM_WriteSampleFile)->Apply(AsExportBenchmark);
BENCHMARK(BM_WriteSampleFileInPlace)->Apply(AsExportBenchmark);

// Keeps the real time of every run, so that the ratios come from this same run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // By the name as registered, without the repetition settings.
        for (const Run& run : runs) {
            const bool aggregate = run.run_type == Run::RT_Aggregate;
            const std::string name =
                run.run_name.function_name + (aggregate ? "_" + run.aggregate_name : "");
            times_[name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Of the medians where there are repetitions; "n/a" when a filter left out one of the two.
    std::string Ratio(const std::string& measured, const std::string& baseline) const {
        const double measuredTime = Time(measured);
        const double baselineTime = Time(baseline);
        if (measuredTime <= 0 || baselineTime <= 0) return "n/a";
        char text[32];
        std::snprintf(text, sizeof text, "%.2fx", measuredTime / baselineTime);
        return text;
    }

private:
    double Time(const std::string& name) const {
        for (const std::string& key : {name + "_median", name}) {
            if (times_.count(key)) return times_.at(key);
        }
        return 0;
    }

    std::map<std::string, double> times_;
};

class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = std::filesystem::temp_directory_path() / "sample_file_bench.XXXXXX";
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        folder = pattern;
    }
    ~BenchFolder() { std::filesystem::remove_all(folder); }
};

void ReportFile(const std::string& path) {
    std::printf("%s: %.1f MB, %ld lines\n", std::filesystem::path(path).filename().c_str(),
                std::filesystem::file_size(path) / 1e6, CountLines(path));
}

// Measured before the timed runs, so that no heap they freed can hide a growth.
// The grid may hold 100 cells at the limit; beyond that an import holds no more than 2 MB.
void ReportPeakMemory(const std::string& path) {
    const long baseline = PeakGrowthKiB([&] { benchmark::DoNotOptimize(CountLines(path)); });
    const long import = PeakGrowthKiB([&] {
        SampleTable grid;
        ImportIntoTable(path, grid);
    });
    const long targetKiB = static_cast<long>(100 * MaxCellTextBytes / 1024) + 2048;
    std::printf(
        "%s peak memory growth: import %ld KiB, count-lines baseline %ld KiB, "
        "difference %ld KiB (target <= %ld KiB)\n",
        std::filesystem::path(path).filename().c_str(), import, baseline, import - baseline,
        targetKiB);
}

double MedianMicroseconds(std::vector<double> times) {
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

// Other programs' bursts of writes to the shared disk last longer than a repetition above, so
// the ratio of those medians swings. Here each export by rename is timed right beside one
// durable replacement, in turns, and the medians of the two series are compared.
void ReportExportInTurnsWithItsBaseline() {
    constexpr int Pairs = 400;
    const SampleTable table = ExportTable();
    const std::string bytes = ExportedBytes();
    std::vector<double> exports;
    std::vector<double> baselines;
    const auto time = [](const std::function<void()>& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count();
    };
    for (int pair = 0; pair < Pairs; ++pair) {
        // Each goes first in every other pair, so that neither always finds the other's work
        // still on its way to the disk.
        const bool exportFirst = pair % 2 == 0;
        if (!exportFirst) baselines.push_back(time([&] { ReplaceDurably(bytes); }));
        exports.push_back(time([&] { WriteSampleFile(ExportFile(), table); }));
        if (exportFirst) baselines.push_back(time([&] { ReplaceDurably(bytes); }));
    }
    const double exportTime = MedianMicroseconds(exports);
    const double baselineTime = MedianMicroseconds(baselines);
    std::printf(
        "Export by rename / durable replacement, %d of each in turns: %.0f us / %.0f us = %.2fx "
        "(target <= 1.1x)\n",
        Pairs, exportTime, baselineTime, exportTime / baselineTime);
}

}  // namespace

int main(int argc, char** argv) {
    // First, so that the caller's own flags still decide.
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> arguments(argv, argv + argc);
    arguments.insert(arguments.begin() + 1, interleave);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    const BenchFolder benchFolder;
    GenerateLargeFile(DataFile(), "\t");
    GenerateLargeFile(TextFile(), " ");
    ReportFile(DataFile());
    ReportFile(TextFile());
    GenerateLimitFile(LimitFile());
    GenerateGiantFieldFiles();
    for (const std::string& path : {DataFile(), TextFile(), LimitFile(), GiantXFile(), GiantYFile(),
                                    GiantFieldsPastTheRowsFile()}) {
        ReportPeakMemory(path);
    }

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Import / count-lines time, data.txt: %s, text.txt: %s (target <= 2x)\n",
                reporter.Ratio("BM_ReadSampleFile/data_lines", "BM_CountLines/data_lines").c_str(),
                reporter.Ratio("BM_ReadSampleFile/no_tabs", "BM_CountLines/no_tabs").c_str());
    std::printf(
        "Export by rename / durable replacement time: %s (target <= 1.1x)\n"
        "Export / one write() + fsync() time: by rename %s, in place %s (target <= 2x); "
        "by rename / one write() alone: %s\n",
        reporter.Ratio("BM_WriteSampleFile", "BM_ReplaceDurably").c_str(),
        reporter.Ratio("BM_WriteSampleFile", "BM_WriteOnceAndFsync").c_str(),
        reporter.Ratio("BM_WriteSampleFileInPlace", "BM_WriteOnceAndFsync").c_str(),
        reporter.Ratio("BM_WriteSampleFile", "BM_WriteOnce").c_str());
    ReportExportInTurnsWithItsBaseline();
    benchmark::Shutdown();
    return 0;
}
