// SPDX-License-Identifier: GPL-3.0-or-later

#include <benchmark/benchmark.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "stats/number_text.h"

namespace {

// Cell texts as students type them.
const std::array<std::string, 8> TypicalCells = {"12,5", "-3,75", "1024",  "0,001",
                                                 "7",    "98,6",  "-0,25", "1500,75"};

// The same texts with the C library's own decimal point.
std::vector<std::string> CTexts() {
    std::vector<std::string> texts(TypicalCells.begin(), TypicalCells.end());
    for (std::string& text : texts) std::replace(text.begin(), text.end(), ',', '.');
    return texts;
}

// Results as the calculation shows them: means, moments, coefficients.
const std::array<long double, 8> TypicalResults = {25.5L,       52.0L,   2.0L,       -1.0L / 3,
                                                   425.0L / 49, 0.9987L, 1.0035e-7L, 123456.789L};

void BM_ParseNumber(benchmark::State& state) {
    SetDecimalMark(',');
    for (auto _ : state) {
        for (const std::string& text : TypicalCells) benchmark::DoNotOptimize(ParseNumber(text));
    }
}
BENCHMARK(BM_ParseNumber);

void BM_StrtoldBaseline(benchmark::State& state) {
    const std::vector<std::string> texts = CTexts();
    const locale_t classic = newlocale(LC_ALL_MASK, "C", nullptr);
    for (auto _ : state) {
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(strtold_l(text.c_str(), nullptr, classic));
    }
    freelocale(classic);
}
BENCHMARK(BM_StrtoldBaseline);

void BM_FormatResult(benchmark::State& state) {
    SetDecimalMark(',');
    for (auto _ : state) {
        for (const long double value : TypicalResults)
            benchmark::DoNotOptimize(FormatResult(value));
    }
}
BENCHMARK(BM_FormatResult);

void BM_SnprintfBaseline(benchmark::State& state) {
    char buffer[32];
    for (auto _ : state) {
        for (const long double value : TypicalResults) {
            std::snprintf(buffer, sizeof buffer, "%.17Le", value);
            benchmark::DoNotOptimize(buffer);
        }
    }
}
BENCHMARK(BM_SnprintfBaseline);

}  // namespace

BENCHMARK_MAIN();
