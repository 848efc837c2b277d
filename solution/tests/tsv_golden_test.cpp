// SPDX-License-Identifier: GPL-3.0-or-later
// `sample2d --steps --tsv` is read by scripts: the texts it is built from (Text, Scientific30,
// WindowText, UndefinedReason of every quantity) are pinned byte for byte on a few samples, so
// that a change of how the worked solution is typeset cannot move them.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "solution/worked_solution.h"
#include "stats/float_env.h"
#include "stats/number_text.h"

namespace {

struct PinnedSample {
    const char* name;
    std::function<std::string(int)> x;
    std::function<std::string(int)> y;
};

const std::vector<PinnedSample>& PinnedSamples() {
    static const std::vector<PinnedSample> samples = {
        {"linear", [](int i) { return std::to_string(i); },
         [](int i) { return std::to_string(2 * i + 1); }},
        {"strong", [](int i) { return std::to_string(i); },
         [](int i) { return std::to_string(3 * i + (i * 37) % 11); }},
        {"constant_x", [](int) { return std::string("3"); },
         [](int i) { return std::to_string(i); }},
        {"far_from_zero", [](int i) { return "100000000000000000" + std::to_string(i % 10); },
         [](int i) { return std::to_string((i * 37) % 11) + ",1"; }},
        {"near_thousand",
         [](int i) { return std::to_string(980 + i) + "," + std::to_string(i % 10); },
         [](int i) { return std::to_string(400 + (i * 7) % 13) + "," + std::to_string(i % 3); }},
        {"negative_small", [](int i) { return "-0,000" + std::to_string(100 + i * 3); },
         [](int i) { return std::to_string((i * 11) % 17 - 8) + "E-7"; }},
    };
    return samples;
}

std::string TsvTexts(const WorkedSolution& solution, int digits) {
    std::string lines;
    for (const QuantityInfo& info : AllQuantities()) {
        const Quantity q = info.id;
        lines += std::string(info.name) + "\t" + solution.Text(q, digits) + "\t" +
                 solution.Scientific30(q) + "\t" + solution.WindowText(q).value_or("") + "\t" +
                 solution.UndefinedReason(q) + "\n";
    }
    return lines;
}

std::string AllTsvTexts() {
    std::string text = "# SPDX-License-Identifier: GPL-3.0-or-later\n";
    for (const PinnedSample& sample : PinnedSamples()) {
        SampleTable table;
        for (int row = 1; row <= SampleSize; ++row) {
            table.SetCell(SampleTable::ColumnX, row, sample.x(row));
            table.SetCell(SampleTable::ColumnY, row, sample.y(row));
        }
        const WorkedSolution solution = WorkedSolution::Solve(table);
        for (const int digits : {2, 4, 15}) {
            text += "# " + std::string(sample.name) + ", " + std::to_string(digits) + "\n";
            text += TsvTexts(solution, digits);
        }
    }
    return text;
}

TEST(TsvTexts, AreThoseOfThePinnedFile) {
    InitFloatEnvironment();
    SetDecimalMark(',');
    std::ifstream file(SAMPLE2D_TSV_GOLDEN, std::ios::binary);
    ASSERT_TRUE(file) << SAMPLE2D_TSV_GOLDEN;
    std::stringstream pinned;
    pinned << file.rdbuf();
    const std::string actual = AllTsvTexts();
    if (actual != pinned.str()) {
        std::ofstream("steps_tsv.actual", std::ios::binary) << actual;
        FAIL() << "the texts differ from " << SAMPLE2D_TSV_GOLDEN
               << "; what they are now is in steps_tsv.actual";
    }
}

}  // namespace
