// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a block of pairs, repeated to fill the 50 rows, worked out: no crash, no hang, and
// every value within its bounds (|r| <= 1, the interval for ρ ordered, p in [0, 1]).
// A byte 0x01 and a count stand for the characters before them repeated that often, so that
// inputs of a few hundred bytes reach cells of thousands of digits, as long as a cell may be.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "require.h"
#include "solution/interval.h"
#include "solution/solution_document.h"
#include "stats/float_env.h"
#include "stats/number_text.h"

namespace {

constexpr uint8_t Repeat = 0x01;
// What a repeat takes: the characters before it, as far as this many.
constexpr std::size_t RepeatedLength = 16;
// The longest cell of the program. The fuzz build lowers MaxCellTextBytes so that the import's
// targets reach it; the solution's own limit is what the program lets a cell hold.
constexpr std::size_t LongestCell = 4096;

std::string Expanded(const uint8_t* data, size_t size) {
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] != Repeat || i + 1 == size) {
            text += static_cast<char>(data[i]);
            continue;
        }
        const std::string period = text.substr(text.size() - std::min(text.size(), RepeatedLength));
        const int times = data[++i];
        for (int time = 0; time < times; ++time) text += period;
    }
    return text;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t from = 0;;) {
        const std::size_t to = text.find(separator, from);
        parts.push_back(text.substr(from, to - from));
        if (to == std::string_view::npos) return parts;
        from = to + 1;
    }
}

// As a paste reads a block: with a TAB anywhere, the lines with one are pairs; without, every
// line is a cell that stands for both x and y.
std::vector<std::vector<std::string_view>> Pairs(std::string_view text) {
    const bool table = text.find('\t') != std::string_view::npos;
    std::vector<std::vector<std::string_view>> pairs;
    for (const std::string_view line : Split(text, '\n')) {
        if (table && line.find('\t') == std::string_view::npos) continue;
        std::vector<std::string_view> cells = Split(line, '\t');
        for (std::string_view& cell : cells) cell = cell.substr(0, LongestCell);
        pairs.push_back(std::move(cells));
    }
    return pairs;
}

// Short blocks reach all 100 cells: the lines repeat, and a lone cell stands for both.
SampleTable FilledTable(const std::vector<std::vector<std::string_view>>& pairs) {
    SampleTable table;
    for (int row = 1; row <= SampleSize; ++row) {
        const auto& cells = pairs[(row - 1) % pairs.size()];
        table.SetCell(SampleTable::ColumnX, row, std::string(cells.front()));
        table.SetCell(SampleTable::ColumnY, row,
                      std::string(cells.size() > 1 ? cells[1] : cells.front()));
    }
    return table;
}

bool Ordered(const WorkedSolution& solution, Quantity low, Quantity high) {
    Interval lowValue(128), highValue(128);
    solution.Enclose(low, lowValue.get(), 128);
    solution.Enclose(high, highValue.get(), 128);
    return mpfr_cmp(&lowValue.get()->left, &highValue.get()->right) <= 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InitFloatEnvironment();
    SetDecimalMark(',');
    const std::string text = Expanded(data, size);
    const std::vector<std::vector<std::string_view>> pairs = Pairs(text);
    if (pairs.empty()) return 0;
    try {
        const WorkedSolution solution = WorkedSolution::Solve(FilledTable(pairs));
        for (const QuantityInfo& info : AllQuantities()) {
            Require(solution.Defined(info.id) != solution.Text(info.id, 4).empty(),
                    "a text exactly for every defined quantity");
        }
        if (solution.Defined(Quantity::r)) {
            Require(solution.Compare(Quantity::r, 1) <= 0, "r <= 1");
            Require(solution.Compare(Quantity::r, -1) >= 0, "r >= -1");
        }
        if (solution.Defined(Quantity::p)) {
            Require(solution.Compare(Quantity::p, 0) >= 0, "p >= 0");
            Require(solution.Compare(Quantity::p, 1) <= 0, "p <= 1");
            Require(Ordered(solution, Quantity::rho_low_95, Quantity::rho_high_95), "ρ 95 %");
            Require(Ordered(solution, Quantity::rho_low_99, Quantity::rho_low_95), "ρ lows");
            Require(Ordered(solution, Quantity::rho_high_95, Quantity::rho_high_99), "ρ highs");
        }
        RenderHtml(BuildSolutionDocument(solution, 4));
    } catch (const CellConversionError&) {
    }
    return 0;
}
