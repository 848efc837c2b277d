// SPDX-License-Identifier: GPL-3.0-or-later

#include "stats/calculation.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "stats/number_text.h"
#include "stats/tests/cell_texts.h"

namespace {

class RecordingReceiver : public CalcReceiver {
public:
    std::vector<std::string> calls;

    void ShowResult(ResultLabel label, const std::string& text) override {
        calls.push_back(std::string(ResultRowOf(label).name) + " " + text);
    }
    void ShowInputError(std::optional<SampleCell> cell) override {
        calls.push_back(cell ? "error at " + std::to_string(cell->column) + " " +
                                   std::to_string(cell->row)
                             : "error");
    }
    void SetDiagramEnabled(bool enabled) override {
        calls.push_back(enabled ? "diagram on" : "diagram off");
    }
};

SampleTable LinearTable() {
    return MakeTable([](int i) { return Integer(i); }, [](int i) { return Integer(2 * i + 1); });
}

const std::vector<std::string> LinearCalls = {"MeanX 25,5", "MeanY 52", "A1 2",      "A0 1",
                                              "CovXY 425",  "CorrXY 1", "diagram on"};

class CalculationTest : public testing::Test {
protected:
    void SetUp() override { SetDecimalMark(','); }

    std::vector<std::string> Run(const SampleTable& table) {
        RecordingReceiver receiver;
        Calculate(table, state, receiver);
        return receiver.calls;
    }

    CalcState state;
};

TEST_F(CalculationTest, WritesEachResultTheMomentItIsComputed) {
    EXPECT_EQ(Run(LinearTable()), LinearCalls);
    EXPECT_FALSE(state.CalcFailed);
    EXPECT_EQ(state.SumX, 1275);
    EXPECT_EQ(state.SumY, 2600);
    EXPECT_EQ(state.SumXY, 87125);
    EXPECT_EQ(state.SumX2, 42925);
    EXPECT_EQ(state.SumDxDy, 20825);
    EXPECT_EQ(state.SumDx2, 10412.5L);
    EXPECT_EQ(state.SumDy2, 41650);
    EXPECT_EQ(state.SlopeNum, 20825 * 50);
    EXPECT_EQ(state.SlopeDen, 10412.5L * 50);
    EXPECT_EQ(state.A1, 2);
    EXPECT_EQ(state.A0, 1);
    EXPECT_EQ(state.CovXY, 425);
    EXPECT_EQ(state.CorrXY, 1);
    EXPECT_EQ(state.SampleX[49], 50);
    EXPECT_EQ(state.SampleY[49], 101);
}

TEST_F(CalculationTest, NothingCarriesIntoTheNextCalculation) {
    const std::vector<std::string> first = Run(LinearTable());
    const CalcState afterFirst = state;
    Run(MakeTable([](int) { return "3"; }, [](int i) { return Integer(i); }));
    ASSERT_TRUE(state.CalcFailed);
    EXPECT_EQ(Run(LinearTable()), first);
    EXPECT_EQ(state.SumXY, afterFirst.SumXY);
    EXPECT_EQ(state.SumDx2, afterFirst.SumDx2);
    EXPECT_EQ(state.A0, afterFirst.A0);
}

struct FailureCase {
    const char* name;
    CellText x;
    CellText y;
    std::vector<std::string> calls;
};

void PrintTo(const FailureCase& failure, std::ostream* out) {
    *out << failure.name;
}

template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

class CalculationFailure : public CalculationTest,
                           public testing::WithParamInterface<FailureCase> {};

TEST_P(CalculationFailure, ShowsTheLabelsReachedThenTheErrorAndDisablesTheDiagram) {
    const std::vector<std::string> earlier = Run(LinearTable());
    ASSERT_EQ(earlier.back(), "diagram on");
    EXPECT_EQ(Run(MakeTable(GetParam().x, GetParam().y)), GetParam().calls);
    EXPECT_TRUE(state.CalcFailed);
}

std::string RowX(int i) {
    return Integer(i);
}
std::string RowY(int i) {
    return Integer(2 * i + 1);
}

CellText XExceptRow(int faultyRow, std::string text) {
    return [=](int i) { return i == faultyRow ? text : RowX(i); };
}
CellText YExceptRow(int faultyRow, std::string text) {
    return [=](int i) { return i == faultyRow ? text : RowY(i); };
}
CellText Scaled(const char* exponent) {
    return [=](int i) { return Integer(i) + "E" + exponent; };
}

const std::vector<std::string> OnlyError = {"error", "diagram off"};
// The text of this cell (column, row) did not convert.
std::vector<std::string> OnlyErrorAt(int column, int row) {
    return {"error at " + std::to_string(column) + " " + std::to_string(row), "diagram off"};
}

INSTANTIATE_TEST_SUITE_P(
    BeforeTheMeans, CalculationFailure,
    testing::Values(
        FailureCase{"EmptyFirstCell", XExceptRow(1, ""), RowY, OnlyErrorAt(1, 1)},
        FailureCase{"WordInLastCell", RowX, YExceptRow(50, "\xF7\xE8\xF1\xEB\xEE"),
                    OnlyErrorAt(2, 50)},
        FailureCase{"PointWhileMarkIsComma", XExceptRow(25, "2.5"), RowY, OnlyErrorAt(1, 25)},
        FailureCase{"TextBeyondExtendedRange", RowX, YExceptRow(10, "1E5000"), OnlyErrorAt(2, 10)},
        // Of two bad cells in a row, the x comes first.
        FailureCase{"BadXAndY", XExceptRow(7, "a"), YExceptRow(7, "b"), OnlyErrorAt(1, 7)},
        FailureCase{"SumOfXOverflows", [](int) { return "1E4932"; }, RowY, OnlyError},
        // The sum fails at row 2, before the bad cell is read: an arithmetic failure has no cell.
        FailureCase{"SumOverflowsBeforeABadCell", [](int) { return "1E4932"; },
                    YExceptRow(40, "abc"), OnlyError}),
    CaseName<FailureCase>);

INSTANTIATE_TEST_SUITE_P(
    AfterTheMeans, CalculationFailure,
    testing::Values(
        // x − x̄ is zero everywhere: the correlation coefficient is 0/0.
        FailureCase{"AllXEqual",
                    [](int) { return "3"; },
                    RowY,
                    {"MeanX 3", "MeanY 52", "error", "diagram off"}},
        FailureCase{"AllYEqual",
                    RowX,
                    [](int) { return "7"; },
                    {"MeanX 25,5", "MeanY 7", "error", "diagram off"}},
        FailureCase{"ProductOverflows",
                    XExceptRow(1, "1E4000"),
                    RowY,
                    {"MeanX 2E3998", "MeanY 52", "error", "diagram off"}},
        // Every (x − x̄)² underflows, so SumDx2 and SlopeDen are zero while SumDxDy is not.
        FailureCase{"DeviationSquaresUnderflow",
                    Scaled("-2480"),
                    RowX,
                    {"MeanX 2,55E-2479", "MeanY 25,5", "error", "diagram off"}},
        FailureCase{"SlopeOverflows",
                    Scaled("-2470"),
                    Scaled("2463"),
                    {"MeanX 2,55E-2469", "MeanY 2,55E2464", "error", "diagram off"}}),
    CaseName<FailureCase>);

TEST_F(CalculationTest, KeepsTheXOfARowWhoseYFails) {
    Run(MakeTable([](int i) { return Integer(3 * i); }, RowY));
    Run(MakeTable(RowX, YExceptRow(20, "abc")));
    EXPECT_TRUE(state.CalcFailed);
    EXPECT_EQ(state.SampleX[19], 20);
    EXPECT_EQ(state.SumX, 210);
    EXPECT_EQ(state.SumY, 399);
    EXPECT_EQ(state.SampleY[19], 41) << "the failing y must not overwrite the stored one";
    EXPECT_EQ(state.SampleX[20], 63) << "rows after the failure keep the earlier sample";
}

// The regression line and the correlation coefficient of the same extended sample, computed
// with 256 bits and MPFR's exponent range, which no product of extended numbers leaves.
class ExactResults {
public:
    explicit ExactResults(const CalcState& state) {
        mpfr_inits2(256, meanX_, meanY_, sumDxDy_, sumDx2_, sumDy2_, a1_, a0_, r_, dx_, dy_,
                    static_cast<mpfr_ptr>(nullptr));
        Mean(state.SampleX, meanX_);
        Mean(state.SampleY, meanY_);
        mpfr_set_zero(sumDxDy_, 1);
        mpfr_set_zero(sumDx2_, 1);
        mpfr_set_zero(sumDy2_, 1);
        for (int i = 0; i < SampleSize; ++i) {
            mpfr_set_ld(dx_, state.SampleX[i], MPFR_RNDN);
            mpfr_sub(dx_, dx_, meanX_, MPFR_RNDN);
            mpfr_set_ld(dy_, state.SampleY[i], MPFR_RNDN);
            mpfr_sub(dy_, dy_, meanY_, MPFR_RNDN);
            mpfr_fma(sumDxDy_, dx_, dy_, sumDxDy_, MPFR_RNDN);
            mpfr_fma(sumDx2_, dx_, dx_, sumDx2_, MPFR_RNDN);
            mpfr_fma(sumDy2_, dy_, dy_, sumDy2_, MPFR_RNDN);
        }
        mpfr_div(a1_, sumDxDy_, sumDx2_, MPFR_RNDN);
        mpfr_mul(a0_, a1_, meanX_, MPFR_RNDN);
        mpfr_sub(a0_, meanY_, a0_, MPFR_RNDN);
        mpfr_mul(r_, sumDx2_, sumDy2_, MPFR_RNDN);
        mpfr_sqrt(r_, r_, MPFR_RNDN);
        mpfr_div(r_, sumDxDy_, r_, MPFR_RNDN);
    }
    ~ExactResults() {
        mpfr_clears(meanX_, meanY_, sumDxDy_, sumDx2_, sumDy2_, a1_, a0_, r_, dx_, dy_,
                    static_cast<mpfr_ptr>(nullptr));
    }
    ExactResults(const ExactResults&) = delete;
    ExactResults& operator=(const ExactResults&) = delete;

    long double A1() const { return mpfr_get_ld(a1_, MPFR_RNDN); }
    long double A0() const { return mpfr_get_ld(a0_, MPFR_RNDN); }
    long double R() const { return mpfr_get_ld(r_, MPFR_RNDN); }
    long double MeanX() const { return mpfr_get_ld(meanX_, MPFR_RNDN); }
    long double MeanY() const { return mpfr_get_ld(meanY_, MPFR_RNDN); }

private:
    void Mean(const std::array<long double, SampleSize>& values, mpfr_t mean) {
        mpfr_set_zero(mean, 1);
        for (long double value : values) {
            mpfr_set_ld(dx_, value, MPFR_RNDN);
            mpfr_add(mean, mean, dx_, MPFR_RNDN);
        }
        mpfr_div_ui(mean, mean, SampleSize, MPFR_RNDN);
    }

    mpfr_t meanX_, meanY_, sumDxDy_, sumDx2_, sumDy2_, a1_, a0_, r_, dx_, dy_;
};

// Hundredths as a cell text: 37 gives "0,37".
std::string Hundredths(int value) {
    return Integer(value / 100) + (value % 100 < 10 ? ",0" : ",") + Integer(value % 100);
}

struct ConstantColumnCase {
    const char* name;
    CellText x;
    CellText y;
    bool xIsConstant;
    std::vector<std::string> calls;
};

void PrintTo(const ConstantColumnCase& constant, std::ostream* out) {
    *out << constant.name;
}

class ConstantColumn : public CalculationTest,
                       public testing::WithParamInterface<ConstantColumnCase> {};

// 50 equal values have that value as their exact mean, also where SumX / 50 is inexact in
// binary; the deviations are then exactly zero and the correlation fails as 0/0.
TEST_P(ConstantColumn, HasTheValueAsItsMeanAndFailsAtTheCorrelation) {
    const ConstantColumnCase& constant = GetParam();
    EXPECT_EQ(Run(MakeTable(constant.x, constant.y)), constant.calls);
    EXPECT_TRUE(state.CalcFailed);
    const ExactResults exact(state);
    EXPECT_EQ(constant.xIsConstant ? state.MeanX : state.MeanY,
              constant.xIsConstant ? exact.MeanX() : exact.MeanY());
    EXPECT_EQ(constant.xIsConstant ? state.SumDx2 : state.SumDy2, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConstantColumn,
    testing::Values(
        // Used to show a1 = -6,06, a0 = 10,04, R = -1,391E-38 and r = -5,384E-20.
        ConstantColumnCase{"XIsOneTenth",
                           [](int) { return "0,1"; },
                           [](int i) { return Hundredths(37 * i); },
                           true,
                           {"MeanX 0,1", "MeanY 9,435", "error", "diagram off"}},
        ConstantColumnCase{"YIsNearlyOneThird",
                           RowX,
                           [](int) { return "0,3333333333333333333"; },
                           false,
                           {"MeanX 25,5", "MeanY 0,3333", "error", "diagram off"}},
        ConstantColumnCase{"XIsTiny",
                           [](int) { return "1,1E-4000"; },
                           RowY,
                           true,
                           {"MeanX 1,1E-4000", "MeanY 52", "error", "diagram off"}},
        ConstantColumnCase{"YIsHugeAndNegative",
                           RowX,
                           [](int) { return "-7,7E4900"; },
                           false,
                           {"MeanX 25,5", "MeanY -7,7E4900", "error", "diagram off"}}),
    CaseName<ConstantColumnCase>);

struct FarDataCase {
    const char* name;
    CellText x;
    CellText y;
};

void PrintTo(const FarDataCase& data, std::ostream* out) {
    *out << data.name;
}

class RegressionFarFromZero : public CalculationTest,
                              public testing::WithParamInterface<FarDataCase> {};

// 50·SumXY − SumX·SumY would lose the third digit of a1 here.
TEST_P(RegressionFarFromZero, MatchesTheExactLine) {
    const std::vector<std::string> calls = Run(MakeTable(GetParam().x, GetParam().y));
    ASSERT_FALSE(state.CalcFailed);
    const ExactResults exact(state);
    EXPECT_LE(std::fabs(state.A1 - exact.A1()), 1e-15L * std::fabs(exact.A1()));
    // a0 = ȳ − a1·x̄ inherits the rounding of a1 magnified by x̄.
    EXPECT_LE(std::fabs(state.A0 - exact.A0()),
              1e-15L * (std::fabs(exact.A0()) + std::fabs(exact.A1() * exact.MeanX())));
    EXPECT_EQ(calls.at(2), "A1 " + FormatResult(exact.A1()));
    EXPECT_EQ(calls.at(3), "A0 " + FormatResult(exact.A0()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegressionFarFromZero,
    testing::Values(
        FarDataCase{"LinearAtOneBillion", [](int i) { return Integer(1000000000 + i); },
                    [](int i) { return Integer(2000000001 + 2 * i); }},
        FarDataCase{"ScatteredAtOneBillion", [](int i) { return Integer(1000000000 + i); },
                    [](int i) { return Integer(i * 37 % 11) + ",25"; }},
        FarDataCase{"TwoValuesOfX",
                    [](int i) { return Integer(i <= 25 ? 1000000000 : 1000000001); },
                    [](int i) { return Integer(i) + ",5"; }},
        FarDataCase{"NegativeQuarters",
                    [](int i) { return "-1000000000000," + std::string(i % 2 ? "75" : "25"); },
                    [](int i) { return Integer(3 * i) + ",1"; }}),
    CaseName<FarDataCase>);

// The correlation coefficient of data near 1E±2000: SumDx2·SumDy2 would overflow or underflow.
class CorrelationAtExtremeScales : public CalculationTest,
                                   public testing::WithParamInterface<FarDataCase> {};

TEST_P(CorrelationAtExtremeScales, MatchesTheExactCoefficient) {
    const std::vector<std::string> calls = Run(MakeTable(GetParam().x, GetParam().y));
    ASSERT_FALSE(state.CalcFailed) << testing::PrintToString(calls);
    const ExactResults exact(state);
    EXPECT_LE(std::fabs(state.CorrXY - exact.R()), 1e-17L);
    EXPECT_EQ(calls.at(5), "CorrXY " + FormatResult(exact.R()));
}

std::string Scattered(int i) {
    return Integer(i * 37 % 11);
}
CellText ScatteredScaled(const char* exponent) {
    return [=](int i) { return Scattered(i) + "E" + exponent; };
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CorrelationAtExtremeScales,
    testing::Values(FarDataCase{"BothNear1E2000", Scaled("2000"), ScatteredScaled("2000")},
                    FarDataCase{"BothNear1EMinus2000", Scaled("-2000"), ScatteredScaled("-2000")},
                    FarDataCase{"LinearNear1E2400", Scaled("2400"), Scaled("2400")},
                    FarDataCase{"LinearNear1EMinus2400", Scaled("-2400"), Scaled("-2400")},
                    FarDataCase{"XNear1E2000YNear1EMinus2000", Scaled("2000"),
                                ScatteredScaled("-2000")}),
    CaseName<FarDataCase>);

// Three random digits before the decimal mark and two after, with a sign.
std::string RandomNumberText(std::mt19937& random) {
    const long long hundredths = static_cast<long long>(random() % 200001) - 100000;
    const long long whole = std::llabs(hundredths) / 100;
    const long long fraction = std::llabs(hundredths) % 100;
    return (hundredths < 0 ? "-" : "") + Integer(whole) + (fraction < 10 ? ",0" : ",") +
           Integer(fraction);
}

// Taking the root of each factor changes no coefficient that the root of the product showed
// right: on ordinary data both agree with the exact coefficient.
TEST_F(CalculationTest, RootsOfTheFactorsKeepTheRightCoefficientsOfOrdinaryData) {
    std::mt19937 random(13);
    int rightBefore = 0;
    for (int sample = 0; sample < 400; ++sample) {
        // The share of y that follows x sets the strength of the correlation.
        const long long follow = static_cast<long long>(random() % 21) - 10;
        std::vector<std::string> x, y;
        for (int row = 0; row < SampleSize; ++row) {
            x.push_back(RandomNumberText(random));
            const long double followed = follow * ParseNumber(x.back()) / 10;
            y.push_back(FormatResult(followed + ParseNumber(RandomNumberText(random))));
        }
        Run(MakeTable([&](int i) { return x[i - 1]; }, [&](int i) { return y[i - 1]; }));
        ASSERT_FALSE(state.CalcFailed) << "sample " << sample;
        const ExactResults exact(state);
        const std::string exactText = FormatResult(exact.R());
        const long double productRoot = state.SumDxDy / std::sqrt(state.SumDx2 * state.SumDy2);
        if (FormatResult(productRoot) == exactText) {
            ++rightBefore;
            EXPECT_EQ(FormatResult(state.CorrXY), exactText) << "sample " << sample;
        }
        EXPECT_LE(std::fabs(state.CorrXY - exact.R()),
                  4 * std::numeric_limits<long double>::epsilon())
            << "sample " << sample;
    }
    EXPECT_EQ(rightBefore, 400);
}

}  // namespace
