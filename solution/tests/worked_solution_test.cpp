// SPDX-License-Identifier: GPL-3.0-or-later
#include "solution/worked_solution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <stdexcept>

#include "solution/critical_values.h"
#include "solution/refinement.h"
#include "solution/solution_document.h"
#include "solution/tests/oracle.h"
#include "solution/tests/solution_samples.h"
#include "stats/float_env.h"
#include "stats/number_text.h"

namespace {

using enum Quantity;

std::vector<mpq_class> OracleColumn(const CellText& column) {
    std::vector<mpq_class> values;
    for (int row = 1; row <= SampleSize; ++row) values.push_back(OracleCellValue(column(row)));
    return values;
}

class SolutionTest : public testing::Test {
protected:
    void SetUp() override {
        InitFloatEnvironment();
        SetDecimalMark(',');
    }
};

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

// What `sample2d --steps` prints: each step ends in the oracle's rounding of its value.
TEST_P(SolutionAgainstOracle, PrintsEveryStepCorrectlyRounded) {
    const WorkedSolution solution = WorkedSolution::Solve(MakeTable(GetParam()));
    const Oracle oracle(OracleColumn(GetParam().x), OracleColumn(GetParam().y));
    const std::string text = RenderPlainText(BuildSolutionDocument(solution, 4));
    for (const QuantityInfo& info : AllQuantities()) {
        if (!oracle.Defined(info.id) ||
            (info.id == p && solution.Compare(p, mpq_class(1, 1000)) < 0))
            continue;
        SCOPED_TRACE(std::string(info.name));
        std::string line = StepLine(solution, info.id, 4);
        line = line.substr(0, line.find(" (в окне: "));
        const std::string value = " = " + oracle.Shown(info.id, 4, ',');
        ASSERT_GE(line.size(), value.size());
        EXPECT_EQ(line.substr(line.size() - value.size()), value);
        EXPECT_NE(text.find(line), std::string::npos);
    }
}

std::string SampleName(const testing::TestParamInfo<Sample>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Samples, SolutionAgainstOracle, testing::ValuesIn(SolutionSamples()),
                         SampleName);

const Sample& SampleNamed(std::string_view name) {
    for (const Sample& sample : SolutionSamples()) {
        if (sample.name == name) return sample;
    }
    throw std::invalid_argument("no such sample");
}

// The reference values of coursework and of printed tables, and the worked example with
// r = 0,644: T = 5,832, z = 0,765, the 95 % interval (0,446; 0,782). p and the interval
// follow the definitions of R's cor.test and SciPy's pearsonr (Fisher's z with 1/√(n − 3),
// two-sided p of Student's t with n − 2 degrees of freedom); neither program is at hand here,
// so the values are the definitions' own, cross-checked with Boost.Math above.
struct ReferenceCase {
    const char* sample;
    Quantity quantity;
    int digits;
    const char* shown;
};

class ReferenceValue : public SolutionTest, public testing::WithParamInterface<ReferenceCase> {};

TEST_P(ReferenceValue, IsShown) {
    const ReferenceCase& c = GetParam();
    const WorkedSolution solution = WorkedSolution::Solve(MakeTable(SampleNamed(c.sample)));
    EXPECT_EQ(solution.Text(c.quantity, c.digits), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ReferenceValue,
    testing::Values(ReferenceCase{"Linear", t_crit_05, 13, "2,010634757624"},
                    ReferenceCase{"Linear", t_crit_01, 13, "2,68220402695"},
                    ReferenceCase{"Linear", t_crit_01, 3, "2,68"},
                    ReferenceCase{"Linear", r_crit_05, 10, "0,2787105932"},
                    ReferenceCase{"CorrelationOf0644", r, 10, "0,644"},
                    ReferenceCase{"CorrelationOf0644", Quantity::t, 4, "5,832"},
                    ReferenceCase{"CorrelationOf0644", z, 4, "0,765"},
                    ReferenceCase{"CorrelationOf0644", rho_low_95, 3, "0,446"},
                    ReferenceCase{"CorrelationOf0644", rho_high_95, 3, "0,782"},
                    ReferenceCase{"CorrelationOf0644", p, 4, "4,52E-7"},
                    ReferenceCase{"ZeroCorrelation", p, 10, "1"},
                    ReferenceCase{"ZeroCorrelation", z, 10, "0"},
                    ReferenceCase{"ZeroCorrelation", rho_low_95, 4, "-0,2783"},
                    ReferenceCase{"Linear", a1, 4, "2"}, ReferenceCase{"Linear", R, 4, "425"}));

TEST_F(SolutionTest, NormalQuantilesAreTheReferenceValues) {
    EXPECT_EQ(RoundedNormalCritical(false, 13).digits, "1959963984540");
    EXPECT_EQ(RoundedNormalCritical(true, 13).digits, "2575829303549");
    for (const int digits : {2, 4, 10, 30}) {
        EXPECT_EQ(RoundedNormalCritical(false, digits).digits, OracleNormalQuantile(false, digits));
        EXPECT_EQ(RoundedNormalCritical(true, digits).digits, OracleNormalQuantile(true, digits));
    }
}

struct NormalQuantileCase {
    mpq_class alpha;
    int digits;
};

class NormalQuantile : public testing::TestWithParam<NormalQuantileCase> {};

TEST_P(NormalQuantile, IsTheReferenceValueForAnyLevel) {
    const NormalQuantileCase& c = GetParam();
    const RoundedDecimal rounded = RoundIrrational(c.digits, [&](mpfi_ptr out, mpfr_prec_t bits) {
        EncloseNormalQuantile(out, c.alpha, bits);
    });
    EXPECT_EQ(rounded.digits, OracleNormalQuantile(c.alpha, c.digits));
}

// The levels of the interval for ρ, the 0,10 of a student's u(0,95), and far ones on both sides.
INSTANTIATE_TEST_SUITE_P(Levels, NormalQuantile,
                         testing::Values(NormalQuantileCase{mpq_class(1, 10), 4},
                                         NormalQuantileCase{mpq_class(1, 10), 30},
                                         NormalQuantileCase{mpq_class(1, 20), 13},
                                         NormalQuantileCase{mpq_class(1, 100), 30},
                                         NormalQuantileCase{mpq_class(1, 2), 20},
                                         NormalQuantileCase{mpq_class(99, 100), 15},
                                         NormalQuantileCase{mpq_class(1, 10000000000), 15}));

TEST_F(SolutionTest, StudentQuantilesHoldAtEveryPrecisionAskedFor) {
    const WorkedSolution solution = WorkedSolution::Solve(MakeTable(SampleNamed("Linear")));
    for (const int digits : {40, 3, 25}) {
        EXPECT_EQ(solution.Rounded(t_crit_05, digits).digits, OracleStudentQuantile(false, digits));
        EXPECT_EQ(solution.Rounded(t_crit_01, digits).digits, OracleStudentQuantile(true, digits));
    }
}

// The exact forms: a root of a rational is found rational where it is one.
TEST_F(SolutionTest, RootsOfSquaresAreExact) {
    const WorkedSolution linear = WorkedSolution::Solve(MakeTable(SampleNamed("Linear")));
    ASSERT_NE(linear.Rational(r), nullptr);
    EXPECT_EQ(*linear.Rational(r), 1);
    ASSERT_NE(linear.Rational(s_e), nullptr);
    EXPECT_EQ(*linear.Rational(s_e), 0);
    const WorkedSolution zero = WorkedSolution::Solve(MakeTable(SampleNamed("ZeroCorrelation")));
    ASSERT_NE(zero.Rational(p), nullptr);
    EXPECT_EQ(*zero.Rational(p), 1);
    EXPECT_NE(zero.Quadratic(s_x), nullptr);
}

struct WordingCase {
    const char* sample;
    const char* strength;
    const char* conclusion;
};

class Wording : public SolutionTest, public testing::WithParamInterface<WordingCase> {};

TEST_P(Wording, NamesTheLinkAndTheTestsConclusion) {
    const WorkedSolution solution =
        WorkedSolution::Solve(MakeTable(SampleNamed(GetParam().sample)));
    EXPECT_EQ(solution.Strength(), GetParam().strength);
    EXPECT_EQ(solution.Conclusion(), GetParam().conclusion);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, Wording,
    testing::Values(WordingCase{"Linear", "прямая весьма высокая", ""},
                    WordingCase{"FunctionalDecreasing", "обратная весьма высокая", ""},
                    WordingCase{"CorrelationOf0644", "прямая заметная",
                                "коэффициент корреляции значим при α = 0,05"},
                    WordingCase{"ZeroCorrelation", "практически отсутствует",
                                "коэффициент корреляции не значим при α = 0,05"},
                    WordingCase{"AllXEqual", "", ""}));

// The cells are read as the main window reads them, each exactly.
struct CellCase {
    const char* text;
    const char* value;  // as GMP reads a rational; nullptr: the cell does not convert
};

const std::string OneAndFiveHundredZeros = "1" + std::string(500, '0');

class CellReading : public SolutionTest, public testing::WithParamInterface<CellCase> {};

TEST_P(CellReading, TakesTheMainWindowsGrammarExactly) {
    if (GetParam().value == nullptr) {
        EXPECT_THROW(ReadExactNumber(GetParam().text), EConvertError);
        return;
    }
    EXPECT_EQ(ReadExactNumber(GetParam().text), mpq_class(GetParam().value));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CellReading,
    testing::Values(CellCase{"12,5", "25/2"}, CellCase{"  7  ", "7"}, CellCase{"-0,5", "-1/2"},
                    CellCase{"+3", "3"}, CellCase{",", "0"}, CellCase{"5,", "5"},
                    CellCase{",5", "1/2"}, CellCase{"-,", "0"}, CellCase{"1e3", "1000"},
                    CellCase{"1E+", "1"}, CellCase{"1e-", "1"}, CellCase{"5,E2", "500"},
                    CellCase{"1E-2", "1/100"}, CellCase{"1e00000000000005", "100000"},
                    CellCase{"0,1", "1/10"}, CellCase{"1e0500", OneAndFiveHundredZeros.c_str()},
                    CellCase{"", nullptr}, CellCase{"   ", nullptr}, CellCase{"-", nullptr},
                    CellCase{"1.5", nullptr}, CellCase{"1 000", nullptr}, CellCase{"e5", nullptr},
                    CellCase{"1e5000", nullptr}, CellCase{"1e4999", nullptr},
                    CellCase{"\t7", nullptr}));

TEST_F(SolutionTest, ReadsBeyondTheExtendedRangeExactly) {
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, 4999);
    EXPECT_EQ(ReadExactNumber("1e-4999"), mpq_class(mpz_class(1), power));
    mpz_ui_pow_ui(power.get_mpz_t(), 10, 4929);
    EXPECT_TRUE(ReadExactNumber("-12,5E4930") == mpq_class(-125 * power));
}

TEST_F(SolutionTest, NamesTheCellThatDoesNotConvert) {
    SampleTable table = MakeTable(SampleNamed("Linear"));
    table.SetCell(SampleTable::ColumnY, 17, "abc");
    try {
        WorkedSolution::Solve(table);
        FAIL() << "no conversion error";
    } catch (const CellConversionError& error) {
        EXPECT_EQ(error.Row(), 17);
        EXPECT_EQ(error.Column(), SampleTable::ColumnY);
        EXPECT_EQ(error.Message(), "'abc' is not a valid floating point value");
    }
}

// The main window's texts beside the exact ones, and where its arithmetic stopped.
struct WindowCase {
    const char* sample;
    std::vector<std::optional<std::string>> texts;  // x̄, ȳ, R, r, a1, a0
    bool failed;
};

class MainWindowTexts : public SolutionTest, public testing::WithParamInterface<WindowCase> {};

TEST_P(MainWindowTexts, AreKeptWithWhereTheWindowStopped) {
    const WorkedSolution solution =
        WorkedSolution::Solve(MakeTable(SampleNamed(GetParam().sample)));
    const std::vector<Quantity> order = {mean_x, mean_y, R, r, a1, a0};
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(solution.WindowText(order[i]), GetParam().texts[i]) << i;
    EXPECT_EQ(solution.WindowText(sum_x), std::nullopt);
    EXPECT_EQ(solution.WindowFailure().empty(), !GetParam().failed);
    EXPECT_TRUE(solution.Defined(mean_x));
}

INSTANTIATE_TEST_SUITE_P(
    Samples, MainWindowTexts,
    testing::Values(
        WindowCase{"Linear", {"25,5", "52", "425", "1", "2", "1"}, false},
        WindowCase{
            "AllXEqual", {"3", "52", std::nullopt, std::nullopt, std::nullopt, std::nullopt}, true},
        WindowCase{"ProductOverflows",
                   {"2E3998", "52", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
                   true},
        WindowCase{"DeviationSquaresUnderflow",
                   {"2,55E-2479", "25,5", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
                   true}));

}  // namespace
