// SPDX-License-Identifier: GPL-3.0-or-later
#include "solution/worked_solution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <stdexcept>

#include "solution/critical_values.h"
#include "solution/refinement.h"
#include "solution/solution_document.h"
#include "solution/tests/oracle.h"
#include "solution/tests/solution_samples.h"
#include "solution/tests/step_evaluator.h"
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
        for (const int digits : {2, 4, 10, 15}) {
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

// The significant digits of a shown number: «11,00» has 4, «1,490·10⁻¹²» 4, «24649» 5.
std::size_t SignificantDigits(const ShownNumber& number) {
    const mpq_class units = abs(number.value) / number.unit;
    if (units == 0) return 1;
    return mpz_class(units.get_num()).get_str().size();
}

// What `sample2d --steps` prints: each step ends in its exact value where that has at most 15
// significant digits, else in the oracle's rounding of it with its 4 digits, trailing zeros
// and all.
TEST_P(SolutionAgainstOracle, PrintsEveryStepCorrectlyRounded) {
    const WorkedSolution solution = WorkedSolution::Solve(MakeTable(GetParam()));
    const Oracle oracle(OracleColumn(GetParam().x), OracleColumn(GetParam().y));
    const std::string text = RenderPlainText(BuildSolutionDocument(solution, 4));
    for (const QuantityInfo& info : AllQuantities()) {
        if (!oracle.Defined(info.id)) continue;
        SCOPED_TRACE(std::string(info.name));
        std::string line = StepLine(solution, info.id, 4);
        line = line.substr(0, line.find(" (в окне: "));
        std::string value = line.substr(line.rfind(" = ") + 3);
        value = value.substr(0, value.find(" < "));
        const ShownNumber shown = ReadShownNumber(value, ',');
        const bool exact = shown.value == oracle.Value(info.id) && SignificantDigits(shown) <= 15;
        if (!exact) {
            EXPECT_EQ(shown.value, ReadShownNumber(oracle.Shown(info.id, 4, ','), ',').value)
                << value;
            EXPECT_EQ(SignificantDigits(shown), 4u) << value;
        }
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

// Samples of n pairs, read as a table of pairs: each kind gives the texts of pair i of n.
using PairText = std::function<std::pair<std::string, std::string>(std::mt19937&, int i, int n)>;

struct SizedSample {
    const char* kind;
    int n;
    std::vector<int> digits;  // the digit counts shown
};

void PrintTo(const SizedSample& sample, std::ostream* out) {
    *out << sample.kind << sample.n;
}

const std::map<std::string_view, PairText>& Kinds() {
    static const std::map<std::string_view, PairText> kinds = {
        {"Magnitudes",
         [](std::mt19937& g, int, int) {
             const auto cell = [&] {
                 return (g() % 2 ? "-" : "") + Digits(g, 3) + "," + Digits(g, 2) + "E" +
                        Integer(static_cast<int>(g() % 11) - 5);
             };
             const std::string x = cell();
             return std::pair{x, cell()};
         }},
        {"Offsets",
         [](std::mt19937& g, int, int) {
             const std::string x = "1000000000" + Digits(g, 3) + "," + Digits(g, 2);
             return std::pair{x, "-1000000000" + Digits(g, 3) + "," + Digits(g, 3)};
         }},
        {"ConstantX",
         [](std::mt19937&, int i, int) {
             return std::pair{"3", Integer(2 * i + 1)};
         }},
        {"Functional",
         [](std::mt19937&, int i, int) {
             return std::pair{Integer(i), Integer(100 - 3 * i)};
         }},
        {"ZeroCorrelation",
         [](std::mt19937&, int i, int n) {
             return std::pair{Integer(i), Integer((2 * i - n - 1) * (2 * i - n - 1))};
         }},
        // Negative cells with none to four decimal places and trailing zeros, as "-1200" and
        // "30,50": columns whose cells lie at different powers of ten.
        {"MixedPlaces",
         [](std::mt19937& g, int, int) {
             const auto cell = [&] {
                 const int places = static_cast<int>(g() % 5);
                 return (g() % 3 == 0 ? "-" : "") + Integer(static_cast<int>(g() % 2000)) +
                        (places == 0 ? "" : "," + Digits(g, places)) + (g() % 4 == 0 ? "00" : "");
             };
             const std::string x = cell();
             return std::pair{x, cell()};
         }},
        // Cells at 10^±2000 beside ordinary ones: a row's residual spans four thousand digits.
        // Their 33 digits keep the rounded sums off the halves that only the digits 10^−4000
        // below decide, beyond the oracle's precision.
        {"HugeExponents",
         [](std::mt19937& g, int, int) {
             const char* scales[] = {"E2000", "", "E-2000", "E-1999"};
             const auto cell = [&] {
                 return (g() % 2 ? "-" : "") + Integer(static_cast<int>(1 + g() % 999)) + "," +
                        Digits(g, 30) + scales[g() % 4];
             };
             const std::string x = cell();
             return std::pair{x, cell()};
         }},
        // A y of 0 in some rows, where A is undefined, and y at 10^−3 in the others.
        {"SomeYZero",
         [](std::mt19937& g, int i, int) {
             return std::pair{Integer(i) + "," + Digits(g, 1),
                              i % 7 == 3 ? std::string("0") : Digits(g, 2) + "E-3"};
         }},
        {"ConstantY",
         [](std::mt19937& g, int, int) {
             return std::pair{"-" + Digits(g, 2) + "," + Digits(g, 2), std::string("25,5")};
         }},
    };
    return kinds;
}

std::vector<CellTextPair> Pairs(const SizedSample& sample) {
    std::mt19937 random(static_cast<unsigned>(sample.n));
    std::vector<CellTextPair> pairs;
    for (int i = 1; i <= sample.n; ++i) {
        auto [x, y] = Kinds().at(sample.kind)(random, i, sample.n);
        pairs.push_back({std::move(x), std::move(y), static_cast<std::uint64_t>(i + 1)});
    }
    return pairs;
}

std::vector<mpq_class> OracleColumn(const std::vector<CellTextPair>& pairs, bool y) {
    std::vector<mpq_class> values;
    for (const CellTextPair& pair : pairs) values.push_back(OracleCellValue(y ? pair.y : pair.x));
    return values;
}

class SizedAgainstOracle : public SolutionTest, public testing::WithParamInterface<SizedSample> {};

TEST_P(SizedAgainstOracle, GivesEveryQuantityAndResidualOfNPairs) {
    const std::vector<CellTextPair> pairs = Pairs(GetParam());
    const WorkedSolution solution = WorkedSolution::Solve(pairs);
    const Oracle oracle(OracleColumn(pairs, false), OracleColumn(pairs, true));
    ASSERT_EQ(solution.Size(), pairs.size());
    for (const QuantityInfo& info : AllQuantities()) {
        SCOPED_TRACE(std::string(info.name));
        const Quantity q = info.id;
        ASSERT_EQ(solution.Defined(q), oracle.Defined(q));
        if (!solution.Defined(q)) {
            EXPECT_FALSE(solution.UndefinedReason(q).empty());
            continue;
        }
        EXPECT_EQ(solution.Scientific30(q), oracle.Scientific30(q));
        for (const int digits : GetParam().digits)
            EXPECT_EQ(solution.Text(q, digits), oracle.Shown(q, digits, ',')) << digits;
    }
    ASSERT_EQ(solution.RowCount(), pairs.size());
    for (std::size_t row = 1; row <= solution.RowCount(); ++row)
        ASSERT_EQ(solution.Row(row).e, oracle.Residual(static_cast<int>(row))) << row;
    EXPECT_EQ(solution.WindowText(mean_x), std::nullopt);
    EXPECT_EQ(solution.WindowFailure(), "");
}

const std::vector<int> DigitCounts = {2, 4, 10, 15};

INSTANTIATE_TEST_SUITE_P(
    Sizes, SizedAgainstOracle,
    testing::Values(
        SizedSample{"Magnitudes", 3, DigitCounts}, SizedSample{"Offsets", 3, DigitCounts},
        SizedSample{"Functional", 3, DigitCounts}, SizedSample{"ZeroCorrelation", 3, DigitCounts},
        SizedSample{"ConstantX", 3, DigitCounts}, SizedSample{"Magnitudes", 4, DigitCounts},
        SizedSample{"ZeroCorrelation", 4, DigitCounts}, SizedSample{"Magnitudes", 5, DigitCounts},
        SizedSample{"Offsets", 7, DigitCounts}, SizedSample{"ZeroCorrelation", 7, DigitCounts},
        SizedSample{"Magnitudes", 12, DigitCounts}, SizedSample{"ConstantX", 12, DigitCounts},
        SizedSample{"Offsets", 22, DigitCounts}, SizedSample{"Functional", 22, DigitCounts},
        SizedSample{"Magnitudes", 49, DigitCounts}, SizedSample{"Magnitudes", 50, DigitCounts},
        SizedSample{"Offsets", 51, DigitCounts}, SizedSample{"ZeroCorrelation", 51, DigitCounts},
        SizedSample{"Magnitudes", 100, DigitCounts}, SizedSample{"Offsets", 1000, DigitCounts},
        SizedSample{"MixedPlaces", 12, DigitCounts}, SizedSample{"MixedPlaces", 1000, DigitCounts},
        SizedSample{"HugeExponents", 50, DigitCounts}, SizedSample{"SomeYZero", 22, DigitCounts},
        SizedSample{"ConstantY", 12, DigitCounts}, SizedSample{"Magnitudes", 100'000, {4}}),
    [](const auto& info) { return info.param.kind + std::to_string(info.param.n); });

// 100 000 pairs whose y is a permutation of x, so that s_x = s_y and r = R/s²_x is rational:
// x = 1…n shuffled, where the denominator of r has primes that no decimal p keeps; and 50 000
// zeros and ones with `swapped` ones moved onto zeros, r = 1 − swapped/25000, whose p may be a
// decimal fraction and is worked out exactly. Either way p is found quickly and is Boost's.
struct PermutedSample {
    const char* kind;
    int swapped;  // the ones moved, for the sample of zeros and ones
    bool exactP;
};

void PrintTo(const PermutedSample& sample, std::ostream* out) {
    *out << sample.kind << sample.swapped;
}

std::vector<CellTextPair> PermutedPairs(const PermutedSample& sample) {
    constexpr int n = 100'000;
    std::vector<int> x(n), y;
    for (int i = 0; i < n; ++i) x[i] = sample.swapped == 0 ? i + 1 : (i < n / 2 ? 1 : 0);
    y = x;
    if (sample.swapped == 0) {
        std::mt19937 random(n);
        std::shuffle(y.begin(), y.end(), random);
    } else {
        for (int i = 0; i < sample.swapped; ++i) std::swap(y[i], y[n - 1 - i]);
    }
    std::vector<CellTextPair> pairs;
    for (int i = 0; i < n; ++i) pairs.push_back({Integer(x[i]), Integer(y[i]), 0});
    return pairs;
}

class PermutedLargeSample : public SolutionTest,
                            public testing::WithParamInterface<PermutedSample> {};

TEST_P(PermutedLargeSample, GivesBoostsPToFifteenDigits) {
    const WorkedSolution solution = WorkedSolution::Solve(PermutedPairs(GetParam()));
    ASSERT_NE(solution.Rational(r), nullptr);
    const mpq_class correlation = *solution.Rational(r);
    if (GetParam().swapped != 0) {
        mpq_class expected(25000 - GetParam().swapped, 25000);
        expected.canonicalize();
        EXPECT_EQ(correlation, expected);
    }
    EXPECT_EQ(solution.Rational(p) != nullptr, GetParam().exactP);
    EXPECT_EQ(solution.Rounded(p, 15),
              RoundRational(OracleStudentPOfCorrelation(99'998, correlation), 15));
}

INSTANTIATE_TEST_SUITE_P(Samples, PermutedLargeSample,
                         testing::Values(PermutedSample{"Shuffled", 0, false},
                                         PermutedSample{"ZerosAndOnes", 12345, true},
                                         PermutedSample{"ZerosAndOnes", 24000, true}),
                         [](const auto& info) {
                             return info.param.kind + std::to_string(info.param.swapped);
                         });

TEST_F(SolutionTest, ThreePairsLeaveOnlyTheIntervalForRhoUndefined) {
    const WorkedSolution solution =
        WorkedSolution::Solve({{"1", "2", 1}, {"2", "3", 2}, {"4", "3", 3}});
    for (const Quantity q : {rho_low_95, rho_high_95, rho_low_99, rho_high_99})
        EXPECT_EQ(solution.UndefinedReason(q).rfind("при n = 3 ", 0), 0u) << Info(q).name;
    for (const Quantity q : {r, t, z, s_e, se_a0, df}) EXPECT_TRUE(solution.Defined(q));
    EXPECT_EQ(*solution.Rational(df), 1);
    EXPECT_EQ(*solution.Rational(mean_x), mpq_class(7, 3));
}

// With k = 2, r_кр(0,05) is 0,95 exactly: a rounding boundary at one digit, and equal to itself.
TEST_F(SolutionTest, FourPairsHaveAnExactCriticalR) {
    const WorkedSolution solution =
        WorkedSolution::Solve({{"1", "2", 1}, {"2", "3", 2}, {"4", "3", 3}, {"5", "7", 4}});
    EXPECT_EQ(*solution.Rational(r_crit_05), mpq_class(19, 20));
    EXPECT_EQ(solution.Compare(r_crit_05, mpq_class(19, 20)), 0);
    EXPECT_EQ(solution.Text(r_crit_05, 1), "1");
    // t(0,975; 2) = 4,3026527297…, t(0,995; 2) = 9,9248432009…
    EXPECT_EQ(solution.Text(t_crit_05, 10), "4,30265273");
    EXPECT_EQ(solution.Text(t_crit_01, 10), "9,924843201");
}

// The grid's first rows give the solution of those rows alone, as a table of them does.
TEST_F(SolutionTest, TheGridsFirstRowsAreASampleOfTheirOwn) {
    const SampleTable grid = MakeTable(SampleNamed("OffsetOf1E12"));
    std::vector<CellTextPair> pairs;
    for (int row = 1; row <= 22; ++row) pairs.push_back({grid.X(row), grid.Y(row), 0});
    const WorkedSolution fromGrid = WorkedSolution::Solve(grid, 22);
    const WorkedSolution fromPairs = WorkedSolution::Solve(pairs);
    ASSERT_EQ(fromGrid.Size(), 22u);
    for (const QuantityInfo& info : AllQuantities())
        EXPECT_EQ(fromGrid.Text(info.id, 10), fromPairs.Text(info.id, 10)) << info.name;
    EXPECT_EQ(fromGrid.WindowText(mean_x), std::nullopt);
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

// The regression's quantities of pairs given as text, beside the oracle's.
std::vector<CellTextPair> TextPairs(const std::vector<std::pair<const char*, const char*>>& cells) {
    std::vector<CellTextPair> pairs;
    for (const auto& [x, y] : cells) pairs.push_back({x, y, pairs.size() + 1});
    return pairs;
}

mpq_class ExactSquare(const WorkedSolution& solution, Quantity q) {
    if (const mpq_class* exact = solution.Rational(q)) return *exact * *exact;
    const QuadraticValue& root = *solution.Quadratic(q);
    return root.factor * root.factor * root.radicand;
}

// F = t_a1² = T² exactly: the slope's t is the correlation's T, and F their square.
TEST_P(SolutionAgainstOracle, GivesFAsTheSquareOfBothT) {
    const WorkedSolution solution = WorkedSolution::Solve(MakeTable(GetParam()));
    ASSERT_EQ(solution.Defined(F), solution.Defined(Quantity::t));
    if (!solution.Defined(F)) return;
    ASSERT_NE(solution.Rational(F), nullptr);
    EXPECT_EQ(ExactSquare(solution, t_a1), *solution.Rational(F));
    EXPECT_EQ(ExactSquare(solution, Quantity::t), *solution.Rational(F));
    EXPECT_EQ(solution.Compare(t_a1, 0), solution.Compare(Quantity::t, 0));
}

// The twelve regions of a coursework test (https://studmed.ru/view/kontrolnaya-rabota-mnk-
// parnaya-mnozhestvennaya-regressiya-sistemy-ekonometricheskih-uravneniy-ryady_0f73713e866.html
// ?page=1): x, y, and the figures its table prints. Its ŷ, e and the mean of |e/y| come from
// its rounded a and b (its ŷ₁ = 128,4484 against the exact 128,4488, its A = 4,1742 % against
// 4,17475 %); and it cuts σ(y) = 11,366 to 11,36. Those figures agree to fewer digits only:
// A to three, σ(y) to two, as the rows below take them.
const std::vector<CellTextPair> TwelveRegions = TextPairs({{"75", "133"},
                                                           {"78", "125"},
                                                           {"81", "129"},
                                                           {"93", "153"},
                                                           {"86", "140"},
                                                           {"77", "135"},
                                                           {"83", "141"},
                                                           {"94", "152"},
                                                           {"88", "133"},
                                                           {"99", "156"},
                                                           {"80", "124"},
                                                           {"112", "156"}});

struct PrintedFigure {
    Quantity quantity;
    int digits;
    const char* printed;
};

class TwelveRegionsFigure : public SolutionTest,
                            public testing::WithParamInterface<PrintedFigure> {};

TEST_P(TwelveRegionsFigure, AgreesToItsPrintedDigits) {
    const WorkedSolution solution = WorkedSolution::Solve(TwelveRegions);
    // The printed figure in the program's own style at its digits: 147369 is 1,47369E5.
    const RoundedDecimal printed =
        RoundRational(OracleCellValue(GetParam().printed), GetParam().digits);
    EXPECT_EQ(solution.Text(GetParam().quantity, GetParam().digits), ShowNumber(printed, ','));
}

INSTANTIATE_TEST_SUITE_P(
    Coursework, TwelveRegionsFigure,
    testing::Values(PrintedFigure{sum_x, 4, "1046"}, PrintedFigure{sum_y, 4, "1677"},
                    PrintedFigure{sum_xy, 6, "147369"}, PrintedFigure{sum_x2, 5, "92458"},
                    PrintedFigure{sum_y2, 6, "235911"}, PrintedFigure{mean_x, 4, "87,17"},
                    PrintedFigure{mean_y, 5, "139,75"}, PrintedFigure{mean_x2, 6, "7704,83"},
                    PrintedFigure{sd_x, 4, "10,33"}, PrintedFigure{sd_y, 3, "11,4"},
                    PrintedFigure{A, 3, "4,17"}),
    [](const auto& info) { return std::string(Info(info.param.quantity).name); });

TEST_F(SolutionTest, TwelveRegionsHaveTheTablesResidualsAndShares) {
    const WorkedSolution solution = WorkedSolution::Solve(TwelveRegions);
    EXPECT_EQ(ShowNumber(RoundRational(*solution.ResidualSquareSum(), 6), ','), "444,432");
    // Its means of xy and y², 12280,75 and 19659,25, are exact.
    EXPECT_EQ(*solution.Rational(mean_xy), mpq_class(49123, 4));
    EXPECT_EQ(*solution.Rational(mean_y2), mpq_class(78637, 4));
    // Its per-row e/y·100 %, to two decimals: they agree, being far from the rounding of a, b.
    const std::vector<const char*> shares = {"3,42", "-4,99", "-3,89", "5,12", "0,95",  "3,48",
                                             "3,63", "3,88",  "-5,66", "3,37", "-7,33", "-4,37"};
    for (std::size_t row = 1; row <= shares.size(); ++row) {
        const SolutionRow values = solution.Row(row);
        const mpq_class share = *values.e / values.y * 100;
        EXPECT_LE(abs(share - OracleCellValue(shares[row - 1])), mpq_class(1, 200)) << row;
    }
}

// A row's ŷ = a1·x + a0, e = y − ŷ, e² and |e/y|·100 by the exact line; a1 = 7/5, a0 = 1/2 for
// y = 2, 3, 5, 6 and a1 = 8/5, a0 = −3/2 for y = 0, 2, 3, 5 at x = 1…4.
struct ResidualRowCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> pairs;
    std::size_t row;
    std::optional<mpq_class> fitted, e, e2, percentError;
};

void PrintTo(const ResidualRowCase& c, std::ostream* out) {
    *out << c.name;
}

class ResidualRow : public SolutionTest, public testing::WithParamInterface<ResidualRowCase> {};

TEST_P(ResidualRow, IsWorkedOutExactly) {
    const ResidualRowCase& c = GetParam();
    const SolutionRow row = WorkedSolution::Solve(TextPairs(c.pairs)).Row(c.row);
    EXPECT_EQ(row.fitted, c.fitted);
    EXPECT_EQ(row.e, c.e);
    EXPECT_EQ(row.e2, c.e2);
    EXPECT_EQ(row.percentError, c.percentError);
}

const std::vector<std::pair<const char*, const char*>> LineOfSevenFifths = {
    {"1", "2"}, {"2", "3"}, {"3", "5"}, {"4", "6"}};
const std::vector<std::pair<const char*, const char*>> LineThroughAZeroY = {
    {"1", "0"}, {"2", "2"}, {"3", "3"}, {"4", "5"}};

INSTANTIATE_TEST_SUITE_P(
    Samples, ResidualRow,
    testing::Values(ResidualRowCase{"AboveTheLine", LineOfSevenFifths, 1, mpq_class(19, 10),
                                    mpq_class(1, 10), mpq_class(1, 100), mpq_class(5)},
                    ResidualRowCase{"BelowTheLine", LineOfSevenFifths, 2, mpq_class(33, 10),
                                    mpq_class(-3, 10), mpq_class(9, 100), mpq_class(10)},
                    ResidualRowCase{"OfARecurringShare", LineOfSevenFifths, 4, mpq_class(61, 10),
                                    mpq_class(-1, 10), mpq_class(1, 100), mpq_class(5, 3)},
                    ResidualRowCase{"OfAZeroY", LineThroughAZeroY, 1, mpq_class(1, 10),
                                    mpq_class(-1, 10), mpq_class(1, 100), std::nullopt},
                    ResidualRowCase{"BesideAZeroY", LineThroughAZeroY, 2, mpq_class(17, 10),
                                    mpq_class(3, 10), mpq_class(9, 100), mpq_class(15)},
                    ResidualRowCase{"OfConstantX",
                                    {{"3", "1"}, {"3", "2"}, {"3", "3"}},
                                    2,
                                    std::nullopt,
                                    std::nullopt,
                                    std::nullopt,
                                    std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// x_p at k·x̄ or given, and the forecast's errors and bounds beside the oracle's at that point.
struct ForecastCase {
    const char* name;
    ForecastPoint point;
    mpq_class xp, yp;  // exact
};

void PrintTo(const ForecastCase& c, std::ostream* out) {
    *out << c.name;
}

class Forecast : public SolutionTest, public testing::WithParamInterface<ForecastCase> {};

TEST_P(Forecast, IsMadeAtItsPoint) {
    const ForecastCase& c = GetParam();
    const WorkedSolution solution = WorkedSolution::Solve(TwelveRegions, c.point);
    EXPECT_EQ(*solution.Rational(xp), c.xp);
    EXPECT_EQ(*solution.Rational(yp), c.yp);
    const Oracle oracle(OracleColumn(TwelveRegions, false), OracleColumn(TwelveRegions, true),
                        c.point.factor, c.point.x);
    for (const Quantity q : {xp, yp, m_yp, m_yp_mean, yp_low_95, yp_high_95, yp_mean_low_95,
                             yp_mean_high_95, yp_ratio}) {
        ASSERT_TRUE(oracle.Defined(q)) << Info(q).name;
        EXPECT_EQ(solution.Scientific30(q), oracle.Scientific30(q)) << Info(q).name;
        EXPECT_EQ(solution.Text(q, 15), oracle.Shown(q, 15, ',')) << Info(q).name;
    }
}

// a1 = 7143/7690 and a0 = 226023/3845 for the twelve regions; x̄ = 1046/12.
INSTANTIATE_TEST_SUITE_P(
    Points, Forecast,
    testing::Values(
        ForecastCase{"AtOneSeventhMoreThanTheMean",
                     {},
                     mpq_class(55961, 600),
                     mpq_class(223652341, 1538000)},
        ForecastCase{"AtTenPercentMore",
                     {mpq_class(11, 10), std::nullopt},
                     mpq_class(5753, 60),
                     mpq_class(226023, 3845) + mpq_class(7143, 7690) * mpq_class(5753, 60)},
        ForecastCase{"AtAGivenX",
                     {mpq_class(107, 100), mpq_class(100)},
                     mpq_class(100),
                     mpq_class(583173, 3845)},
        ForecastCase{
            "AtTheMean", {mpq_class(1), std::nullopt}, mpq_class(523, 6), mpq_class(559, 4)}),
    [](const auto& info) { return std::string(info.param.name); });

// Why a quantity of the regression is undefined, in Russian.
struct UndefinedCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> pairs;
    Quantity quantity;
    const char* reason;
};

void PrintTo(const UndefinedCase& c, std::ostream* out) {
    *out << c.name;
}

class UndefinedRegressionQuantity : public SolutionTest,
                                    public testing::WithParamInterface<UndefinedCase> {};

TEST_P(UndefinedRegressionQuantity, SaysWhy) {
    const WorkedSolution solution = WorkedSolution::Solve(TextPairs(GetParam().pairs));
    EXPECT_FALSE(solution.Defined(GetParam().quantity));
    EXPECT_EQ(solution.UndefinedReason(GetParam().quantity), GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, UndefinedRegressionQuantity,
    testing::Values(UndefinedCase{"AOfAZeroY",
                                  {{"1", "2"}, {"2", "5"}, {"3", "0"}, {"4", "0"}},
                                  A,
                                  "y = 0 в строке 3: e/y — деление на ноль"},
                    UndefinedCase{"ElasticityOfAZeroMean",
                                  {{"1", "-2"}, {"2", "1"}, {"3", "1"}},
                                  elasticity,
                                  "ȳ = 0: деление на ноль"},
                    UndefinedCase{"FOfAFunctionalLink",
                                  {{"1", "3"}, {"2", "5"}, {"3", "7"}},
                                  F,
                                  "|r| = 1, связь функциональная: деление на ноль"},
                    UndefinedCase{"TOfTheSlopeOfAFunctionalLink",
                                  {{"1", "3"}, {"2", "5"}, {"3", "7"}},
                                  t_a1,
                                  "|r| = 1, связь функциональная: деление на ноль"},
                    UndefinedCase{"TOfTheInterceptOfConstantY",
                                  {{"1", "4"}, {"2", "4"}, {"3", "4"}},
                                  t_a0,
                                  "все y равны: Σe² = 0, m(a1) = m(a0) = 0 — деление на ноль"},
                    UndefinedCase{"ForecastOfConstantX",
                                  {{"2", "1"}, {"2", "5"}, {"2", "7"}},
                                  yp,
                                  "все x равны: s_x = 0, деление на ноль"},
                    UndefinedCase{"RatioOfAZeroLowerBound",
                                  {{"1", "-114"}, {"2", "-14"}, {"3", "86"}},
                                  yp_ratio,
                                  "нижняя граница прогноза равна 0: деление на ноль"}),
    [](const auto& info) { return std::string(info.param.name); });

// Where a bound's half-width t_кр·m is rational the bound is exact: for k = 2, t_кр² = 722/39.
TEST_F(SolutionTest, TwoDegreesOfFreedomGiveARationalCriticalSquare) {
    const WorkedSolution solution =
        WorkedSolution::Solve(TextPairs({{"1", "1"}, {"2", "3"}, {"3", "2"}, {"4", "5"}}));
    ASSERT_NE(solution.Rational(F_crit_05), nullptr);
    EXPECT_EQ(*solution.Rational(F_crit_05), mpq_class(722, 39));
    EXPECT_EQ(solution.Text(F_crit_05, 15), "18,5128205128205");
    EXPECT_EQ(solution.Rounded(t_crit_05, 15).digits, OracleStudentQuantile(2, false, 15));
}

}  // namespace
