// SPDX-License-Identifier: GPL-3.0-or-later
#include "solution/worked_solution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <random>

#include "solution/critical_values.h"
#include "solution/tests/oracle.h"
#include "stats/float_env.h"
#include "stats/number_text.h"

namespace {

using enum Quantity;
using CellText = std::function<std::string(int row)>;

struct Sample {
    const char* name;
    CellText x;
    CellText y;
};

void PrintTo(const Sample& sample, std::ostream* out) {
    *out << sample.name;
}

SampleTable MakeTable(const Sample& sample) {
    SampleTable table;
    for (int row = 1; row <= SampleSize; ++row) {
        table.SetCell(SampleTable::ColumnX, row, sample.x(row));
        table.SetCell(SampleTable::ColumnY, row, sample.y(row));
    }
    return table;
}

std::vector<mpq_class> OracleColumn(const CellText& column) {
    std::vector<mpq_class> values;
    for (int row = 1; row <= SampleSize; ++row) values.push_back(OracleCellValue(column(row)));
    return values;
}

std::string Integer(long long value) {
    return std::to_string(value);
}

class SolutionTest : public testing::Test {
protected:
    void SetUp() override {
        InitFloatEnvironment();
        SetDecimalMark(',');
    }
};

// The samples of the main window's calculation tests.
CellText RowX = [](int i) { return Integer(i); };
CellText RowY = [](int i) { return Integer(2 * i + 1); };
CellText Scaled(const char* exponent) {
    return [=](int i) { return Integer(i) + "E" + exponent; };
}
CellText Scattered = [](int i) { return Integer(i * 37 % 11); };
CellText ScatteredScaled(const char* exponent) {
    return [=](int i) { return Integer(i * 37 % 11) + "E" + exponent; };
}
CellText Constant(const char* text) {
    return [=](int) { return std::string(text); };
}

// Digits of a pseudo-random sample, the same on every run.
CellText Random(unsigned seed, const std::function<std::string(std::mt19937&)>& text) {
    auto values = std::make_shared<std::vector<std::string>>();
    std::mt19937 random(seed);
    for (int row = 0; row < SampleSize; ++row) values->push_back(text(random));
    return [values](int i) { return (*values)[i - 1]; };
}

std::string Digits(std::mt19937& random, int count) {
    std::string digits;
    for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + random() % 10);
    return digits;
}

// y follows x with a share `follow` (in tenths) and its own noise.
Sample Correlated(const char* name, unsigned seed, int follow, const char* exponent) {
    auto x = std::make_shared<std::vector<long long>>();
    auto y = std::make_shared<std::vector<long long>>();
    std::mt19937 random(seed);
    for (int row = 0; row < SampleSize; ++row) {
        x->push_back(static_cast<long long>(random() % 20001) - 10000);
        y->push_back(follow * x->back() + static_cast<long long>(random() % 2001) - 1000);
    }
    const std::string e = exponent;
    return {name, [x, e](int i) { return Integer((*x)[i - 1]) + "E" + e; },
            [y, e](int i) { return Integer((*y)[i - 1]) + ",5E" + e; }};
}

// y = 0,644·x + c·v with v orthogonal to the ones and to x: r is 0,644 to about 12 digits,
// the worked example of real coursework.
Sample CorrelationOf0644() {
    std::array<double, SampleSize> v{};
    double sv = 0, svx = 0, sxx = 0;
    for (int i = 1; i <= SampleSize; ++i) v[i - 1] = (i * 7919) % 50 - 24.5;
    for (int i = 1; i <= SampleSize; ++i) sv += v[i - 1];
    for (int i = 1; i <= SampleSize; ++i) v[i - 1] -= sv / SampleSize;
    for (int i = 1; i <= SampleSize; ++i) {
        svx += v[i - 1] * (i - 25.5);
        sxx += (i - 25.5) * (i - 25.5);
    }
    double vv = 0;
    for (int i = 1; i <= SampleSize; ++i) {
        v[i - 1] -= svx / sxx * (i - 25.5);
        vv += v[i - 1] * v[i - 1];
    }
    const double r = 0.644;
    const double c = r * std::sqrt(sxx) * std::sqrt(1 / (r * r) - 1) / std::sqrt(vv);
    auto y = std::make_shared<std::vector<std::string>>();
    for (int i = 1; i <= SampleSize; ++i) {
        char text[64];
        std::snprintf(text, sizeof text, "%.15f", r * i + c * v[i - 1]);
        std::string cell = text;
        cell[cell.find('.')] = ',';
        y->push_back(cell);
    }
    return {"CorrelationOf0644", RowX, [y](int i) { return (*y)[i - 1]; }};
}

const std::vector<Sample>& Samples() {
    static const std::vector<Sample> samples = {
        // The main window's calculation tests.
        {"Linear", RowX, RowY},
        {"AllXEqual", Constant("3"), RowY},
        {"AllYEqual", RowX, Constant("7")},
        {"ProductOverflows", [](int i) { return i == 1 ? "1E4000" : Integer(i); }, RowY},
        {"DeviationSquaresUnderflow", Scaled("-2480"), RowX},
        {"SlopeOverflows", Scaled("-2470"), Scaled("2463")},
        {"XIsOneTenth", Constant("0,1"),
         [](int i) {
             const int v = 37 * i;
             return Integer(v / 100) + (v % 100 < 10 ? ",0" : ",") + Integer(v % 100);
         }},
        {"YIsNearlyOneThird", RowX, Constant("0,3333333333333333333")},
        {"XIsTiny", Constant("1,1E-4000"), RowY},
        {"LinearAtOneBillion", [](int i) { return Integer(1000000000 + i); },
         [](int i) { return Integer(2000000001 + 2 * i); }},
        {"ScatteredAtOneBillion", [](int i) { return Integer(1000000000 + i); },
         [](int i) { return Integer(i * 37 % 11) + ",25"; }},
        {"TwoValuesOfX", [](int i) { return Integer(i <= 25 ? 1000000000 : 1000000001); },
         [](int i) { return Integer(i) + ",5"; }},
        {"NegativeQuarters",
         [](int i) { return "-1000000000000," + std::string(i % 2 ? "75" : "25"); },
         [](int i) { return Integer(3 * i) + ",1"; }},
        {"BothNear1E2000", Scaled("2000"), ScatteredScaled("2000")},
        {"XNear1E2000YNear1EMinus2000", Scaled("2000"), ScatteredScaled("-2000")},
        // Generated across magnitudes.
        {"OffsetOf1E12",
         Random(1, [](auto& g) { return "1000000000" + Digits(g, 3) + "," + Digits(g, 2); }),
         Random(2, [](auto& g) { return "-1000000000" + Digits(g, 3) + "," + Digits(g, 3); })},
        {"SpreadOf1EMinus8", Random(3, [](auto& g) { return "5,0000000" + Digits(g, 2); }),
         Random(4, [](auto& g) { return "-0,00000001" + Digits(g, 3); })},
        {"NegativeSmall", Random(5, [](auto& g) { return "-" + Digits(g, 4) + "E-300"; }),
         Random(6, [](auto& g) { return "-0," + Digits(g, 5); })},
        {"MixedSignsAndScales",
         Random(7,
                [](auto& g) {
                    return (g() % 2 ? "-" : "") + Digits(g, 3) + "E" +
                           Integer(static_cast<int>(g() % 11) - 5);
                }),
         Random(8,
                [](auto& g) { return (g() % 2 ? "-" : "") + Digits(g, 6) + "," + Digits(g, 2); })},
        Correlated("StrongPositive", 9, 30, "0"),
        Correlated("StrongNegative", 10, -30, "-5"),
        Correlated("WeakAtLargeScale", 11, 1, "300"),
        Correlated("Uncorrelated", 12, 0, "2"),
        CorrelationOf0644(),
        // Edge samples.
        {"BothEqual", Constant("2,5"), Constant("-4")},
        {"FunctionalDecreasing", RowX, [](int i) { return Integer(100 - 3 * i); }},
        {"ZeroCorrelation", [](int i) { return Integer(i); },
         [](int i) { return Integer((2 * i - 51) * (2 * i - 51)); }},
    };
    return samples;
}

class SolutionAgainstOracle : public SolutionTest, public testing::WithParamInterface<Sample> {};

TEST_P(SolutionAgainstOracle, GivesEveryQuantityCorrectlyRounded) {
    const WorkedSolution solution = WorkedSolution::Solve(MakeTable(GetParam()));
    const Oracle oracle(OracleColumn(GetParam().x), OracleColumn(GetParam().y));
    for (const QuantityInfo& info : AllQuantities()) {
        SCOPED_TRACE(std::string(info.name));
        const Quantity q = info.id;
        ASSERT_EQ(solution.Defined(q), oracle.Defined(q));
        if (!solution.Defined(q)) {
            EXPECT_FALSE(solution.UndefinedReason(q).empty());
            EXPECT_EQ(solution.Text(q, 4), "");
            continue;
        }
        EXPECT_EQ(solution.Scientific30(q), oracle.Scientific30(q));
        for (const int digits : {2, 4, 10}) {
            EXPECT_EQ(solution.Text(q, digits), oracle.Shown(q, digits, ',')) << digits;
        }
    }
    for (int row = 1; row <= SampleSize; ++row)
        EXPECT_EQ(solution.Row(row).e, oracle.Residual(row));
}

TEST_P(SolutionAgainstOracle, KeepsTheBoundsOfItsValues) {
    const WorkedSolution solution = WorkedSolution::Solve(MakeTable(GetParam()));
    if (solution.Defined(r)) {
        EXPECT_LE(solution.Compare(r, 1), 0);
        EXPECT_GE(solution.Compare(r, -1), 0);
    }
    if (!solution.Defined(p)) return;
    EXPECT_GE(solution.Compare(p, 0), 0);
    EXPECT_LE(solution.Compare(p, 1), 0);
    for (const auto& [low, high] :
         {std::pair{rho_low_95, rho_high_95}, {rho_low_99, rho_high_99}}) {
        mpfi_t lowValue, highValue;
        mpfi_init2(lowValue, 200);
        mpfi_init2(highValue, 200);
        solution.Enclose(low, lowValue, 200);
        solution.Enclose(high, highValue, 200);
        EXPECT_LT(mpfr_cmp(&lowValue->right, &highValue->left), 0);
        mpfi_clear(lowValue);
        mpfi_clear(highValue);
    }
}

std::string SampleName(const testing::TestParamInfo<Sample>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Samples, SolutionAgainstOracle, testing::ValuesIn(Samples()), SampleName);

}  // namespace
