// SPDX-License-Identifier: GPL-3.0-or-later

#include <benchmark/benchmark.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "stats/calculation.h"
#include "stats/number_text.h"

namespace {

// Coursework numbers: one decimal for x, two for y, as "12,5" and "3,75".
std::string TypicalX(int row) {
    // The product is taken before the remainder, so the whole part runs from 10 to 26: row 5 gives
    // 35 % 17 = 1 and the text "11,5".
    return std::to_string(10 + row * 7 % 17) + "," + std::to_string(row % 10);
}

std::string TypicalY(int row) {
    // Room for two digits and the terminating zero; the remainder by 100 never needs more. Row 19
    // gives 703 % 100 = 3, padded to "03", and so "6,03".
    char decimals[3];
    std::snprintf(decimals, sizeof decimals, "%02d", row * 37 % 100);
    return std::to_string(2 + row % 5) + "," + decimals;
}

SampleTable TypicalTable() {
    SampleTable table;
    for (int row = 1; row <= SampleSize; ++row) {
        table.SetCell(SampleTable::ColumnX, row, TypicalX(row));
        table.SetCell(SampleTable::ColumnY, row, TypicalY(row));
    }
    return table;
}

// The same 100 texts with the C library's own decimal point.
std::vector<std::string> CTexts(const SampleTable& table) {
    std::vector<std::string> texts;
    for (int row = 1; row <= SampleSize; ++row) {
        texts.push_back(table.X(row));
        texts.push_back(table.Y(row));
    }
    // In the "C" locale strtold stops at a comma, so "12,5" would be read as 12 and the decimals
    // left out of the measured work.
    for (std::string& text : texts) std::replace(text.begin(), text.end(), ',', '.');
    return texts;
}

// Keeps the texts as the labels would, so their formatting is not optimised away.
class LabelReceiver : public CalcReceiver {
public:
    void ShowResult(ResultLabel label, const std::string& text) override {
        // The label's numeric value is the index, so it must stay below the array's six entries.
        labels_[static_cast<int>(label)] = text;
    }
    void ShowInputError(std::optional<SampleCell>) override { failed_ = true; }
    void SetDiagramEnabled(bool enabled) override { enabled_ = enabled; }

private:
    std::array<std::string, 6> labels_;
    bool failed_ = false;
    bool enabled_ = false;
};

void BM_Calculate(benchmark::State& state) {
    // Must match the comma that the typical texts are written with.
    SetDecimalMark(',');
    const SampleTable table = TypicalTable();
    // State and receiver outlive the iterations, so each run after the first overwrites earlier
    // results, as a repeated calculation would.
    CalcState calcState;
    LabelReceiver receiver;
    for (auto _ : state) {
        Calculate(table, calcState, receiver);
        benchmark::DoNotOptimize(calcState);
    }
    // Looked at once after the timed loop, so that the time of a failing calculation is not
    // reported as a valid figure.
    if (calcState.CalcFailed) state.SkipWithError("the typical sample must calculate");
}
BENCHMARK(BM_Calculate)->Unit(benchmark::kMicrosecond);

// A baseline for BM_Calculate: one iteration only converts the same 100 numbers, with no
// statistics and no formatting. The texts and the locale are prepared outside the loop and so are
// not timed.
void BM_StrtoldHundredCells(benchmark::State& state) {
    const std::vector<std::string> texts = CTexts(TypicalTable());
    const locale_t classic = newlocale(LC_ALL_MASK, "C", nullptr);
    for (auto _ : state) {
        for (const std::string& text : texts) {
            benchmark::DoNotOptimize(strtold_l(text.c_str(), nullptr, classic));
        }
    }
    freelocale(classic);
}
BENCHMARK(BM_StrtoldHundredCells)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
