// SPDX-License-Identifier: GPL-3.0-or-later
// The check's texts for a sample of any n: a symbol of Student's law names the sample's own
// k = n − 2 in the verdict's words, in the saved answers file's comment lines and summary, in an
// explanation and in a problem of a loaded file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cases.h"
#include "check/answers.h"

namespace {

using Q = Quantity;

struct SizeCase {
    int pairs;
    const char* symbol;  // t_кр(0,05; k) with the sample's k
};

class SampleSizeTexts : public testing::TestWithParam<SizeCase> {
protected:
    static WorkedSolution Solve(int pairs) {
        SetDecimalMark(',');
        std::vector<CellTextPair> table;
        for (int i = 1; i <= pairs; ++i)
            table.push_back({std::to_string(i * 37 % 11) + ",5", std::to_string(3 * i % 7), 0});
        return WorkedSolution::Solve(table);
    }
};

// A wrong t_кр and the conclusion it gives, which the sample's own t_кр does not.
TEST_P(SampleSizeTexts, NameTheSamplesK) {
    const WorkedSolution solution = Solve(GetParam().pairs);
    const SolutionCheck check(solution);
    const bool significant = *solution.Significant(false);
    AnswerSheet sheet(CheckItems().size());
    const std::size_t critical = ItemIndex(Q::t_crit_05);
    const std::size_t conclusion = *FindCheckItem("conclusion");
    sheet[critical] = significant ? "999,5" : "0,0125";
    sheet[conclusion] = significant ? "не значим" : "значим";
    const SheetVerdict verdicts = check.Judge(sheet);
    const std::string symbol = GetParam().symbol;

    EXPECT_EQ(verdicts.items[conclusion]->Words(solution.Size()),
              "неверно, но следует из вашего значения " + symbol);
    EXPECT_EQ(AnswersFileText(sheet, &verdicts),
              "# Ответы для проверки решения (sample2d --check): строки «имя = значение»\n"
              "# Верно 0 из 2; первая ошибка: " +
                  symbol + "\n# " + symbol + ": неверно\nt_crit_05 = " + sheet[critical] +
                  "\n# вывод: неверно, но следует из вашего значения " + symbol +
                  "\nconclusion = " + sheet[conclusion] + "\n");
}

TEST_P(SampleSizeTexts, NameTheSamplesKInABoundsExplanation) {
    const WorkedSolution solution = Solve(GetParam().pairs);
    AnswerSheet sheet(CheckItems().size());
    sheet[ItemIndex(Q::t_crit_05)] = "< 0,5";
    const Verdict verdict = *SolutionCheck(solution).Judge(sheet).items[ItemIndex(Q::t_crit_05)];
    EXPECT_EQ(verdict.explanation, "оценено как граница: " + std::string(GetParam().symbol) +
                                       " < 0,5, а точное значение не меньше её");
}

TEST_P(SampleSizeTexts, NameTheSamplesKInALoadedFilesProblem) {
    const ParsedAnswers parsed = ParseAnswers("t_crit_05 = 2,2\nt_crit_05 = 2,3\n",
                                              static_cast<std::size_t>(GetParam().pairs));
    ASSERT_EQ(parsed.problems.size(), 1u);
    EXPECT_EQ(parsed.problems[0].message,
              std::string(GetParam().symbol) + " уже задано в строке 1: строка пропущена");
}

INSTANTIATE_TEST_SUITE_P(Pairs, SampleSizeTexts,
                         testing::Values(SizeCase{5, "tкр(0,05; 3)"}, SizeCase{12, "tкр(0,05; 10)"},
                                         SizeCase{50, "tкр(0,05; 48)"},
                                         SizeCase{1000, "tкр(0,05; 998)"}));

}  // namespace
