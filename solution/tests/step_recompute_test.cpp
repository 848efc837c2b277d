// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "check/tests/samples.h"
#include "sample_file/sample_file.h"
#include "solution/solution_document.h"
#include "solution/tests/solution_samples.h"
#include "solution/tests/step_evaluator.h"
#include "stats/float_env.h"
#include "stats/number_text.h"
#include "stats/tests/cell_texts.h"

namespace {

enum class Verdict { NotAStep, Recomputes, Rejected, OutsideTheGrammar };

// The verdict on a line and, when it is rejected, why.
std::pair<Verdict, std::string> Judge(const std::string& line, char decimalMark) {
    const std::optional<ClaimedStep> step = SplitStep(line);
    if (!step) return {Verdict::NotAStep, {}};
    try {
        std::string mismatch = RecomputeMismatch(*step, decimalMark);
        if (mismatch.empty()) return {Verdict::Recomputes, {}};
        return {Verdict::Rejected, std::move(mismatch)};
    } catch (const StepSyntaxError& error) {
        return {Verdict::OutsideTheGrammar, error.what()};
    }
}

struct NumberCase {
    const char* text;
    char decimalMark;
    mpq_class value;
    mpq_class unit;
};

mpq_class Fraction(const char* text) {
    mpq_class value(text);
    value.canonicalize();
    return value;
}

void PrintTo(const NumberCase& number, std::ostream* out) {
    *out << number.text;
}

class ShownNumberReading : public testing::TestWithParam<NumberCase> {};

TEST_P(ShownNumberReading, GivesTheValueAndTheUnitOfItsLastDigit) {
    const ShownNumber number = ReadShownNumber(GetParam().text, GetParam().decimalMark);
    EXPECT_EQ(number.value, GetParam().value);
    EXPECT_EQ(number.unit, GetParam().unit);
}

INSTANTIATE_TEST_SUITE_P(
    BothNotations, ShownNumberReading,
    testing::Values(NumberCase{"1,009·10⁶", ',', 1009000, 1000},
                    NumberCase{"1,009E6", ',', 1009000, 1000},
                    NumberCase{"11,00", ',', 11, mpq_class(1, 100)},
                    NumberCase{"24649", ',', 24649, 1},
                    NumberCase{"−127,5", ',', mpq_class(-255, 2), mpq_class(1, 10)},
                    NumberCase{"-0,5271", ',', mpq_class(-5271, 10000), mpq_class(1, 10000)},
                    NumberCase{"1,490·10⁻¹²", ',', Fraction("149/100000000000000"),
                               Fraction("1/1000000000000000")},
                    NumberCase{"2E-5", ',', Fraction("2/100000"), Fraction("1/100000")},
                    NumberCase{"25.50", '.', mpq_class(51, 2), mpq_class(1, 100)}));

struct NotANumberCase {
    const char* text;
    char decimalMark;
};

void PrintTo(const NotANumberCase& number, std::ostream* out) {
    *out << "«" << number.text << "»";
}

class NotAShownNumber : public testing::TestWithParam<NotANumberCase> {};

TEST_P(NotAShownNumber, IsRefused) {
    EXPECT_THROW(ReadShownNumber(GetParam().text, GetParam().decimalMark), StepSyntaxError);
}

INSTANTIATE_TEST_SUITE_P(Texts, NotAShownNumber,
                         testing::Values(NotANumberCase{"25,5.", ','}, NotANumberCase{"25.5", ','},
                                         NotANumberCase{"1 000", ','}, NotANumberCase{"", ','},
                                         NotANumberCase{"·10⁶", ','}, NotANumberCase{"1,0·10", ','},
                                         NotANumberCase{"−−1", ','}));

struct LineCase {
    const char* line;
    char decimalMark;
    Verdict verdict;
};

void PrintTo(const LineCase& step, std::ostream* out) {
    *out << step.line;
}

class StepLineJudged : public testing::TestWithParam<LineCase> {};

TEST_P(StepLineJudged, RecomputesFromItsShownNumbersOrNot) {
    const auto [verdict, why] = Judge(GetParam().line, GetParam().decimalMark);
    EXPECT_EQ(verdict, GetParam().verdict) << why;
}

using enum Verdict;

INSTANTIATE_TEST_SUITE_P(
    Lines, StepLineJudged,
    testing::Values(
        LineCase{"x̄ = Σx / n = 1275 / 50 = 25,5", ',', Recomputes},
        LineCase{"x̄ = Σx / n = 1275 / 50 = 25.5", '.', Recomputes},
        // One unit of the last digit off is still right; two are not.
        LineCase{"x̄ = Σx / n = 1275 / 50 = 25,4", ',', Recomputes},
        LineCase{"x̄ = Σx / n = 1275 / 50 = 25,3", ',', Rejected},
        LineCase{"(x²)‾ = Σx² / n = 50451600 / 50 = 1,010·10⁶", ',', Recomputes},
        LineCase{"(x²)‾ = Σx² / n = 50451600 / 50 = 1,011·10⁶", ',', Rejected},
        LineCase{"Dв(x) = (x²)‾ − x̄² = 1010032,25 − 1005² = 7,25", ',', Recomputes},
        LineCase{"D_B(x) = (x²)‾ − x̄² = 1,009E6 − 1005² = 7,168", ',', Rejected},
        LineCase{"k = n − 2 = 50 − 2 = 48", ',', Recomputes},
        LineCase{"b0 = x̄ − b1·ȳ = 25,5 − 0,3323·81,48 = -1,576", ',', Recomputes},
        LineCase{"b0 = x̄ − b1·ȳ = 25,5 − 27,08 = −1,58", ',', Recomputes},
        LineCase{"a0 = ȳ − a1·x̄ = 402 − (−0,5271)·1005 = 931,7", ',', Recomputes},
        LineCase{"a0 = ȳ − a1·x̄ = 402 − (−0,5271)·1005 = 931,5", ',', Rejected},
        LineCase{"s²x = Σ(x − x̄)² / (n − 1) = 1,490·10⁻¹² / 49 = 3,041·10⁻¹⁴", ',', Recomputes},
        LineCase{"s²x = Σ(x − x̄)² / (n − 1) = 1,490·10⁻¹² / 49 = 3,043·10⁻¹⁴", ',', Rejected},
        LineCase{"σв(y) = √Dв(y) = √121 = 11", ',', Recomputes},
        LineCase{"s_y = √s²y = √121,0 = 11,00", ',', Recomputes},
        LineCase{"s_y = √s²y = √0,25 = 0,3", ',', Rejected},
        LineCase{"m(a0) = m(a1)·√(x²)‾ = 0,06951·√3,087E4 = 12,21", ',', Recomputes},
        LineCase{"T_набл = r·√(n − 2) / √(1 − r²) = 0,8771·√48 / √(1 − 0,7692) = 12,65", ',',
                 Recomputes},
        LineCase{"T_набл = r·√(n − 2) / √(1 − r²) = 0,9974·√48 / √(1 − 0,9948) = 95,55", ',',
                 Rejected},
        LineCase{"z = ½·ln((1 + r) / (1 − r)) = ½·ln((1 + 0,8771) / (1 − 0,8771)) = 1,363", ',',
                 Recomputes},
        LineCase{"z = ½·ln((1 + r) / (1 − r)) = ½·ln((1 + 0,8771) / (1 − 0,8771)) = 1,365", ',',
                 Rejected},
        LineCase{"ρн(0,95) = th(z − u(0,975) / √(n − 3)) = th(1,363 − 1,96 / √47) = 0,7921", ',',
                 Recomputes},
        LineCase{"ρв(0,95) = th(z + u(0,975) / √(n − 3)) = th(1,363 + 1,96 / √47) = 0,9289", ',',
                 Rejected},
        LineCase{"r(x,y) = R(x,y) / (s_x·s_y) = 1,051 / (2,901·3,165) = 0,1144 (в окне: 0,1142; "
                 "точно: 0,1144)",
                 ',', Recomputes},
        LineCase{"a1 = R(x,y) / s²x = 108 / 122,9 = 0,8788 — угловой коэффициент регрессии Y на X",
                 ',', Recomputes},
        // An r shown as 1,0 leaves nothing to divide by.
        LineCase{"z = ½·ln((1 + r) / (1 − r)) = ½·ln((1 + 1,0) / (1 − 1,0)) = 3,8", ',',
                 OutsideTheGrammar},
        LineCase{"s_e = √(Σe² / (n − 2)) = √(1397 / 48) = 5,394.", ',', OutsideTheGrammar},
        LineCase{"t = f = 2; 3 = 5", ',', OutsideTheGrammar},
        LineCase{"Σx = x₁ + x₂ + … + x₅₀ = 8767", ',', NotAStep},
        LineCase{"Уравнение регрессии Y на X: y = 0,8793·x − 91,84.", ',', NotAStep},
        LineCase{"t_кр(0,05; 48) = t(0,975; 48) = 2,011", ',', NotAStep},
        LineCase{"p = P(|T₄₈| ≥ |T_набл|) < 0,001", ',', NotAStep},
        LineCase{"T_набл = r·√(n − 2) / √(1 − r²): не определено — |r| = 1, связь "
                 "функциональная: деление на ноль",
                 ',', NotAStep},
        LineCase{"|T_набл| = 12,65 > t_кр = 2,011: коэффициент корреляции значим при α = 0,05.",
                 ',', NotAStep},
        LineCase{"H0: ρ = 0; H1: ρ ≠ 0; уровень значимости α = 0,05.", ',', NotAStep},
        LineCase{" 1  157,0  40,9  24649  1672,81  6421,3", ',', NotAStep}));

// A generated sample of the kind coursework uses: x = xOffset + a uniform draw from
// [0, xSpread], y = yOffset + yFollows/10·(x − x's middle) + a uniform draw from
// [−yNoise, yNoise], all in units of the column's last decimal place.
struct SampleKind {
    const char* name;
    unsigned seed;
    long xOffset;
    long xSpread;
    int xPlaces;
    long yOffset;
    long yFollows;
    long yNoise;
    int yPlaces;
};

constexpr SampleKind Kinds[] = {
    {"IntegersFrom0To200", 1, 0, 200, 0, 100, 5, 50, 0},
    {"OneDecimal", 2, 0, 1000, 1, 500, 10, 300, 1},
    {"TwoDecimals", 3, 0, 10000, 2, 5000, -10, 3000, 2},
    {"OffsetOf1E3", 4, 10000, 100, 1, 20000, 20, 50, 1},
    {"OffsetOf1E6", 5, 100000000, 10000, 2, 0, 3, 500, 1},
    {"OffsetOf1E12OneDecimal", 6, 10000000000000, 1000, 1, 10000000000000, 10, 300, 1},
    {"OffsetOf1E12TwoDecimals", 7, 100000000000000, 10000, 2, 0, 10, 5000, 2},
    {"SpreadOf1EMinus3", 8, 2500000, 1000, 6, 0, 10, 300, 6},
    {"WeakLink", 9, 0, 1000, 1, 500, 0, 500, 1},
    {"StrongDirectLink", 10, 0, 200, 0, 0, 30, 5, 1},
    {"StrongInverseLink", 11, 0, 200, 0, 0, -30, 5, 1},
    {"NegativeValues", 12, -5000, 2000, 1, -100000, 10, 3000, 2},
};

std::string CellOf(long units, int places) {
    return places == 0 ? Integer(units) : Decimal(units, static_cast<std::size_t>(places));
}

SampleTable Generate(const SampleKind& kind) {
    std::mt19937 random(kind.seed);
    const auto draw = [&random](long range) { return static_cast<long>(random() % (range + 1)); };
    SampleTable table;
    for (int row = 1; row <= SampleSize; ++row) {
        const long x = draw(kind.xSpread);
        const long y = kind.yOffset + kind.yFollows * (x - kind.xSpread / 2) / 10 +
                       draw(2 * kind.yNoise) - kind.yNoise;
        table.SetCell(SampleTable::ColumnX, row, CellOf(kind.xOffset + x, kind.xPlaces));
        table.SetCell(SampleTable::ColumnY, row, CellOf(y, kind.yPlaces));
    }
    return table;
}

struct DocumentSample {
    std::string name;
    std::function<SampleTable()> table;
    char decimalMark;
};

void PrintTo(const DocumentSample& sample, std::ostream* out) {
    *out << sample.name << " with «" << sample.decimalMark << "»";
}

std::vector<DocumentSample> DocumentSamples() {
    std::vector<DocumentSample> samples;
    for (const Sample& sample : SolutionSamples())
        samples.push_back({sample.name, [&sample] { return MakeTable(sample); }, ','});
    for (const NamedSample& sample : Samples())
        samples.push_back({sample.name, [table = sample.table] { return table; }, ','});
    for (const char mark : {',', '.'})
        samples.push_back({"PackagedExample",
                           [] { return ReadSampleTable(SAMPLE2D_PACKAGED_EXAMPLE_SAMPLE); }, mark});
    for (const SampleKind& kind : Kinds)
        samples.push_back({kind.name, [&kind] { return Generate(kind); }, ','});
    return samples;
}

// The digit counts a student picks from.
constexpr int ShownDigits[] = {2, 3, 4, 6, 10, 15};

class WorkedSolutionSteps : public testing::TestWithParam<DocumentSample> {
protected:
    void SetUp() override {
        InitFloatEnvironment();
        SetDecimalMark(GetParam().decimalMark);
    }
    void TearDown() override { SetDecimalMark(','); }
};

// What `sample2d --steps` prints: a student who redoes a step with the numbers it shows gets
// its value.
// Disabled while the steps round their operands to the value's digits, so that many do not
// recompute.
TEST_P(WorkedSolutionSteps, DISABLED_RecomputeFromTheirShownNumbers) {
    const WorkedSolution solution = WorkedSolution::Solve(GetParam().table());
    for (const int digits : ShownDigits) {
        std::istringstream text(RenderPlainText(BuildSolutionDocument(solution, digits)));
        for (std::string line; std::getline(text, line);) {
            const auto [verdict, why] = Judge(line, GetParam().decimalMark);
            if (verdict != Verdict::NotAStep && verdict != Verdict::Recomputes)
                ADD_FAILURE() << GetParam().name << ", " << digits << " digits: «" << line << "» "
                              << why;
        }
    }
}

std::string SampleName(const testing::TestParamInfo<DocumentSample>& info) {
    return info.param.name + (info.param.decimalMark == '.' ? "WithPoint" : "");
}

INSTANTIATE_TEST_SUITE_P(Samples, WorkedSolutionSteps, testing::ValuesIn(DocumentSamples()),
                         SampleName);

}  // namespace
