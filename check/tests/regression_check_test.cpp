// SPDX-License-Identifier: GPL-3.0-or-later
// The check as users of R and SciPy write their answers: the names those print, a p given as
// R's bound, names the check does not know; the printed tables' rows of any k, and the
// approximation error worked with the fitted value under e.
#include <gtest/gtest.h>

#include "cases.h"
#include "check/answers.h"
#include "check/student_value.h"
#include "written.h"

namespace {

using Q = Quantity;

struct AliasCase {
    const char* line;
    Quantity q;
};

class AliasName : public testing::TestWithParam<AliasCase> {};

TEST_P(AliasName, NamesItsQuantity) {
    const ParsedAnswers parsed =
        ParseAnswers(std::string(GetParam().line) + " = 0,5\n", SampleSize);
    EXPECT_TRUE(parsed.problems.empty()) << GetParam().line;
    EXPECT_EQ(parsed.sheet.at(ItemIndex(GetParam().q)), "0,5") << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    RAndSciPy, AliasName,
    testing::Values(AliasCase{"R²", Q::r2}, AliasCase{"R2", Q::r2}, AliasCase{"r^2", Q::r2},
                    AliasCase{"Multiple R-squared", Q::r2},
                    AliasCase{"Adjusted R-squared", Q::r2_adj}, AliasCase{"F-statistic", Q::F},
                    AliasCase{"cov", Q::R}, AliasCase{"cor", Q::r}, AliasCase{"slope", Q::a1},
                    AliasCase{"intercept", Q::a0}, AliasCase{"se_slope", Q::se_a1},
                    AliasCase{"se_intercept", Q::se_a0}, AliasCase{"p-value", Q::p},
                    // The program's own names keep their meaning.
                    AliasCase{"R", Q::R}, AliasCase{"r", Q::r}, AliasCase{"r2", Q::r2}));

TEST(AliasName, AnAmbiguousOneNamesBothCandidatesAndIsSkipped) {
    const ParsedAnswers parsed = ParseAnswers("Std. Error = 0,03\n", SampleSize);
    ASSERT_EQ(parsed.problems.size(), 1u);
    EXPECT_EQ(parsed.problems[0].message,
              "«Std. Error» может означать m(a1) (se_a1) или m(a0) (se_a0): назовите величину, "
              "строка пропущена");
    EXPECT_TRUE(parsed.unknownNames.empty());
    EXPECT_FALSE(parsed.NoProblemButUnknownNames());
}

// An unknown name is skipped and named in the summary; alone it leaves the sheet accepted.
TEST(UnknownName, IsSkippedAndNamedInTheSummary) {
    const Case& c = *Cases().front();
    const std::string meanX = Written(c.oracle.Value(Q::mean_x), 4);
    const ParsedAnswers parsed =
        ParseAnswers("mean_x = " + meanX + "\nResidual standard error = 1\nfoo = 2\n", SampleSize);
    EXPECT_TRUE(parsed.NoProblemButUnknownNames());
    EXPECT_EQ(parsed.unknownNames, (std::vector<std::string>{"Residual standard error", "foo"}));
    const SheetVerdict verdicts = c.check.Judge(parsed);
    EXPECT_TRUE(verdicts.AllAccepted());
    EXPECT_EQ(verdicts.summary,
              "Верно 1 из 1; пропущены неизвестные имена: «Residual standard error», «foo»");
    EXPECT_FALSE(ParseAnswers("foo = 2\nr = abc\n", SampleSize).NoProblemButUnknownNames());
    EXPECT_EQ(c.check.Judge(ParseAnswers("mean_x = " + meanX + "\n", SampleSize)).summary,
              "Верно 1 из 1");
}

// A p of R's output: «< 2.2e-16» is the double's epsilon 2⁻⁵² at R's digits.
struct BoundCase {
    const char* sample;
    const char* line;
    Grade grade;
    const char* explanation;
};

class PAsABound : public testing::TestWithParam<BoundCase> {};

TEST_P(PAsABound, IsJudgedAsABound) {
    const Case& c = CaseNamed(GetParam().sample);
    const ParsedAnswers parsed = ParseAnswers(std::string(GetParam().line) + "\n", SampleSize);
    ASSERT_TRUE(parsed.problems.empty()) << GetParam().line;
    const Verdict verdict = *c.check.Judge(parsed).items.at(ItemIndex(Q::p));
    EXPECT_EQ(verdict.grade, GetParam().grade) << GetParam().line << ": " << Describe(verdict);
    EXPECT_EQ(verdict.explanation, GetParam().explanation) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    R, PAsABound,
    testing::Values(
        BoundCase{"direct", "p-value < 2.2e-16", Grade::Right, "оценено как граница: p < 2.2e-16"},
        BoundCase{"direct", "p = < 2.2e-16", Grade::Right, "оценено как граница: p < 2.2e-16"},
        BoundCase{"direct", "p <2e-16", Grade::Right, "оценено как граница: p <2e-16"},
        BoundCase{"direct", "p-value < 2.220446e-16", Grade::Right,
                  "оценено как граница: p < 2.220446e-16"},
        BoundCase{"direct", "p < 0.05", Grade::TooCoarse,
                  "оценено как граница: p < 0.05: граница верна, но значения не даёт; так R "
                  "пишет только p < 2.2e-16"},
        BoundCase{"direct", "p < 2.3e-16", Grade::TooCoarse,
                  "оценено как граница: p < 2.3e-16: граница верна, но значения не даёт; так R "
                  "пишет только p < 2.2e-16"},
        BoundCase{"weak", "p-value < 2.2e-16", Grade::Wrong,
                  "оценено как граница: p < 2.2e-16, а точное значение не меньше её"}));

TEST(PAsABound, TheDirectSamplesPIsBelowTheEpsilon) {
    const mpq_class epsilon(mpz_class(1), mpz_class(1) << 52);
    EXPECT_LT(CaseNamed("direct").oracle.Value(Q::p), epsilon);
    EXPECT_GT(CaseNamed("weak").oracle.Value(Q::p), epsilon);
}

// Printed tables: t(0,975; k) 2,042 at 30, 2,021 at 40, 2,000 at 60, 1,980 at 120, 1,960 at ∞;
// t(0,995; k) 2,704 at 40, 2,660 at 60; F(0,95; 1; k) 4,17, 4,08, 4,00, 3,92 and 3,84.
struct TableCase {
    int pairs;
    Quantity q;
    const char* written;
    Grade grade;
};

class PrintedTableRow : public testing::TestWithParam<TableCase> {};

TEST_P(PrintedTableRow, IsATableValueForTheKsBetweenItsRows) {
    SetDecimalMark(',');
    std::vector<CellTextPair> pairs;
    for (int i = 1; i <= GetParam().pairs; ++i)
        pairs.push_back({std::to_string(i * 37 % 11) + ",5", std::to_string(3 * i % 7), 0});
    const WorkedSolution solution = WorkedSolution::Solve(pairs);
    const SolutionCheck check(solution);
    AnswerSheet sheet(CheckItems().size());
    sheet[ItemIndex(GetParam().q)] = GetParam().written;
    const Verdict verdict = *check.Judge(sheet).items[ItemIndex(GetParam().q)];
    EXPECT_EQ(verdict.grade, GetParam().grade)
        << GetParam().pairs << " " << Name(GetParam().q) << " = " << GetParam().written << ": "
        << Describe(verdict);
}

INSTANTIATE_TEST_SUITE_P(Rows, PrintedTableRow,
                         testing::Values(
                             // k = 33, between the rows 30 and 40; exactly 2,0345.
                             TableCase{35, Q::t_crit_05, "2,04", Grade::TableValue},
                             TableCase{35, Q::t_crit_05, "2,042", Grade::TableValue},
                             TableCase{35, Q::t_crit_05, "2,02", Grade::TableValue},
                             TableCase{35, Q::t_crit_05, "2,021", Grade::TableValue},
                             TableCase{35, Q::t_crit_05, "2,03", Grade::Right},
                             TableCase{35, Q::t_crit_05, "2,0421", Grade::Wrong},
                             TableCase{35, Q::t_crit_05, "2,05", Grade::Wrong},
                             TableCase{35, Q::t_crit_05, "2,00", Grade::Wrong},
                             TableCase{35, Q::F_crit_05, "4,17", Grade::TableValue},
                             TableCase{35, Q::F_crit_05, "4,08", Grade::TableValue},
                             TableCase{35, Q::F_crit_05, "4,00", Grade::Wrong},
                             // k = 48, between 40 and 60.
                             TableCase{50, Q::t_crit_05, "2,000", Grade::TableValue},
                             TableCase{50, Q::t_crit_01, "2,704", Grade::TableValue},
                             TableCase{50, Q::t_crit_01, "2,66", Grade::TableValue},
                             TableCase{50, Q::F_crit_05, "4,00", Grade::TableValue},
                             TableCase{50, Q::F_crit_05, "3,92", Grade::Wrong},
                             TableCase{50, Q::t_crit_05, "1,96", Grade::Wrong},
                             // k = 198, beyond the row 120: the row ∞ too.
                             TableCase{200, Q::t_crit_05, "1,98", Grade::TableValue},
                             TableCase{200, Q::t_crit_05, "1,96", Grade::TableValue},
                             TableCase{200, Q::F_crit_05, "3,84", Grade::TableValue},
                             TableCase{200, Q::F_crit_05, "3,92", Grade::TableValue},
                             TableCase{200, Q::t_crit_05, "2,00", Grade::Wrong},
                             // k = 40 is a row of its own.
                             TableCase{42, Q::t_crit_05, "2,000", Grade::Wrong}));

// (1/n)·Σ|e / ŷ|·100 % in place of (1/n)·Σ|e / y|·100 %.
TEST(ApproximationError, WithTheFittedValueUnderEIsNamed) {
    const std::vector<NamedSample> samples = Samples();
    for (const NamedSample& sample : samples) {
        const Case& c = CaseNamed(sample.name);
        const std::vector<mpq_class> y = OracleColumn(sample.table, SampleTable::ColumnY);
        mpq_class sum;
        for (int row = 1; row <= SampleSize; ++row) {
            const mpq_class e = *c.oracle.Residual(row);
            sum += abs(e / (y[static_cast<std::size_t>(row - 1)] - e));
        }
        const mpq_class overFitted = sum * 100 / SampleSize;
        const std::string text = Written(overFitted, 5);
        const StudentValue w = *ParseStudentValue(text, DecimalMarks::CommaOrPoint);
        if (abs(w.value - c.oracle.Value(Q::A)) <= w.Unit(w.MostDigits())) continue;
        const Verdict verdict = c.JudgeOne(Q::A, text);
        EXPECT_EQ(verdict.grade, Grade::Wrong) << sample.name << " A = " << text;
        EXPECT_EQ(verdict.explanation, "в знаменателе ŷ вместо y: Σ|e / ŷ| / n·100 %")
            << sample.name << " A = " << text << ": " << Describe(verdict);
    }
}

}  // namespace
