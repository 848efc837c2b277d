// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a pasted block of pairs, repeated to fill the 50 rows, worked out: no crash, no
// hang, and every value within its bounds (|r| <= 1, the interval for ρ ordered, p in [0, 1]).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "require.h"
#include "sample_file/pasted_block.h"
#include "solution/interval.h"
#include "solution/solution_document.h"
#include "stats/float_env.h"
#include "stats/number_text.h"

namespace {

// Short blocks reach all 100 cells: the lines repeat, and a lone cell stands for both.
SampleTable FilledTable(const PastedBlock& block) {
    SampleTable table;
    for (int row = 1; row <= SampleSize; ++row) {
        const auto& cells = block.lines[(row - 1) % block.lines.size()];
        table.SetCell(SampleTable::ColumnX, row, cells.front());
        table.SetCell(SampleTable::ColumnY, row, cells.size() > 1 ? cells[1] : cells.front());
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
    // Each byte a UTF-16 code unit of its value, each cell back in bytes.
    const std::u16string text(data, data + size);
    const auto bytes = [](std::u16string_view cell) {
        return std::string(cell.begin(), cell.end());
    };
    const PastedBlock block = ReadPastedBlock(text, SampleSize, 2, bytes);
    if (block.lines.empty()) return 0;
    try {
        const WorkedSolution solution = WorkedSolution::Solve(FilledTable(block));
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
