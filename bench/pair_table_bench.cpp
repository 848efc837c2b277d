// SPDX-License-Identifier: GPL-3.0-or-later

// A table of the most pairs the reader takes, as a spreadsheet saves it, read from the file with
// the peak memory it takes; and a table one pair past the limit in a file of a tebibyte, which
// must be refused at that pair.
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/peak_growth.h"
#include "pair_table/pair_table.h"
#include "stats/number_text.h"

namespace {

std::filesystem::path folder;

std::string TablePath() {
    return (folder / "table.txt").string();
}
std::string HugePath() {
    return (folder / "huge.txt").string();
}

void WriteTable(const std::string& path, std::size_t pairs) {
    std::ofstream file(path, std::ios::binary);
    file << "x\ty\r\n";
    for (std::size_t i = 0; i < pairs; ++i) {
        file << i % 1000 << ',' << i % 97 << "\t-" << i % 31 << ',' << i % 1013 << "\r\n";
    }
}

void ReadFullTable(benchmark::State& state) {
    std::size_t pairs = 0;
    for (auto _ : state) {
        pairs = ReadPairTable(TablePath()).Size();
        benchmark::DoNotOptimize(pairs);
    }
    if (pairs != MostPairs) state.SkipWithError("not every pair read");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(TablePath())));
    state.counters["peak_growth_KiB"] =
        static_cast<double>(PeakGrowthKiB([] { ReadPairTable(TablePath()); }));
}
BENCHMARK(ReadFullTable)->Unit(benchmark::kMillisecond);

void RefuseTablePastTheLimitInAHugeFile(benchmark::State& state) {
    for (auto _ : state) {
        try {
            ReadPairTable(HugePath());
            state.SkipWithError("a table past the limit read");
        } catch (const TooManyPairs&) {
        }
    }
}
BENCHMARK(RefuseTablePastTheLimitInAHugeFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    SetDecimalMark(',');
    char pattern[] = "/tmp/pair_table_bench.XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    folder = pattern;
    WriteTable(TablePath(), MostPairs);
    WriteTable(HugePath(), MostPairs + 1);
    std::filesystem::resize_file(HugePath(), std::uintmax_t{1} << 40);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(folder);
    return 0;
}
