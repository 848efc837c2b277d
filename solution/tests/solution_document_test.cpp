// SPDX-License-Identifier: GPL-3.0-or-later
#include "solution/solution_document.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "stats/float_env.h"
#include "stats/number_text.h"

namespace {

using enum Quantity;

SampleTable MakeTable(const std::function<std::string(int)>& x,
                      const std::function<std::string(int)>& y) {
    SampleTable table;
    for (int row = 1; row <= SampleSize; ++row) {
        table.SetCell(SampleTable::ColumnX, row, x(row));
        table.SetCell(SampleTable::ColumnY, row, y(row));
    }
    return table;
}

SampleTable Linear() {
    return MakeTable([](int i) { return std::to_string(i); },
                     [](int i) { return std::to_string(2 * i + 1); });
}

// y follows x closely: T is large and p tiny.
SampleTable Strong() {
    return MakeTable([](int i) { return std::to_string(i); },
                     [](int i) { return std::to_string(3 * i + (i * 37) % 11); });
}

// x near 1E18: the main window's 80-bit deviations lose the last digits of r, a1 and a0.
SampleTable FarFromZero() {
    return MakeTable([](int i) { return "100000000000000000" + std::to_string(i % 10); },
                     [](int i) { return std::to_string((i * 37) % 11) + ",1"; });
}

class DocumentTest : public testing::Test {
protected:
    void SetUp() override {
        InitFloatEnvironment();
        SetDecimalMark(',');
    }
};

struct StepCase {
    std::function<SampleTable()> table;
    Quantity quantity;
    int digits;
    const char* line;
};

class Step : public DocumentTest, public testing::WithParamInterface<StepCase> {};

TEST_P(Step, ReadsFormulaSubstitutionValue) {
    const WorkedSolution solution = WorkedSolution::Solve(GetParam().table());
    EXPECT_EQ(StepLine(solution, GetParam().quantity, GetParam().digits), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, Step,
    testing::Values(
        StepCase{Linear, mean_x, 4, "x̄ = Σx / n = 1275 / 50 = 25,5"},
        StepCase{Linear, var_x, 4, "D_B(x) = (x²)‾ − x̄² = 858,5 − 25,5² = 208,3"},
        StepCase{Linear, s2_x, 4, "s²x = Σ(x − x̄)² / (n − 1) = 1,041E4 / 49 = 212,5"},
        StepCase{Linear, a1, 4, "a1 = R(x,y) / s²x = 425 / 212,5 = 2"},
        StepCase{Linear, a0, 4, "a0 = ȳ − a1·x̄ = 52 − 2·25,5 = 1"},
        StepCase{Linear, Quantity::t, 4,
                 "T_набл = r·√(n − 2) / √(1 − r²): не определено — |r| = 1, связь "
                 "функциональная: деление на ноль"},
        StepCase{Linear, t_crit_05, 10, "t_кр(0,05; 48) = t(0,975; 48) = 2,010634758"},
        StepCase{Strong, p, 4, "p = P(|T₄₈| ≥ |T_набл|) < 0,001"},
        StepCase{FarFromZero, r, 4,
                 "r(x,y) = R(x,y) / (s_x·s_y) = 1,051 / (2,901·3,165) = 0,1144 (в окне: 0,1142; "
                 "точно: 0,1144)"},
        StepCase{FarFromZero, mean_y, 4, "ȳ = Σy / n = 254 / 50 = 5,08"}));

TEST_F(DocumentTest, FollowsTheDecimalMark) {
    SetDecimalMark('.');
    const WorkedSolution solution = WorkedSolution::Solve(MakeTable(
        [](int i) { return std::to_string(i); }, [](int i) { return std::to_string(2 * i + 1); }));
    EXPECT_EQ(StepLine(solution, mean_x, 4), "x̄ = Σx / n = 1275 / 50 = 25.5");
    EXPECT_EQ(StepLine(solution, t_crit_01, 4), "t_кр(0.01; 48) = t(0.995; 48) = 2.682");
}

TEST_F(DocumentTest, PlainTextHoldsTheTableAndEveryStep) {
    const WorkedSolution solution = WorkedSolution::Solve(Strong());
    const std::string text = RenderPlainText(BuildSolutionDocument(solution, 4));
    for (const QuantityInfo& info : AllQuantities()) {
        EXPECT_NE(text.find(StepLine(solution, info.id, 4)), std::string::npos) << info.name;
    }
    EXPECT_NE(text.find("Уравнение регрессии Y на X: y = "), std::string::npos);
    EXPECT_NE(text.find("Уравнение регрессии X на Y: x = "), std::string::npos);
    EXPECT_NE(text.find("H0: ρ = 0"), std::string::npos);
    EXPECT_NE(text.find("коэффициент корреляции значим при α = 0,05"), std::string::npos);
    EXPECT_NE(text.find("(с этим делителем главное окно считает R(x,y) и r(x,y))"),
              std::string::npos);
    EXPECT_NE(text.find("\n Σ  1275  "), std::string::npos);
}

TEST_F(DocumentTest, HtmlIsOnePlainTableWithEscapedText) {
    const std::string html = RenderHtml(BuildSolutionDocument(WorkedSolution::Solve(Strong()), 4));
    EXPECT_EQ(html.rfind("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">", 0), 0u);
    EXPECT_NE(html.find("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">"),
              std::string::npos);
    EXPECT_NE(html.find("<th>№</th><th>x</th>"), std::string::npos);
    EXPECT_NE(html.find("&lt; 0,001"), std::string::npos);
    std::size_t rows = 0;
    for (std::size_t at = html.find("<tr>"); at != std::string::npos;
         at = html.find("<tr>", at + 1))
        ++rows;
    EXPECT_EQ(rows, 52u);
    EXPECT_EQ(html.find("style="), std::string::npos);
}

TEST_F(DocumentTest, SaysWhereTheMainWindowStopped) {
    const WorkedSolution solution = WorkedSolution::Solve(
        MakeTable([](int) { return std::string("3"); }, [](int i) { return std::to_string(i); }));
    const std::string text = RenderPlainText(BuildSolutionDocument(solution, 4));
    EXPECT_NE(text.find("В главном окне расчёт прерван на r(x,y) после x̄ и ȳ: все x равны"),
              std::string::npos);
    EXPECT_NE(text.find("b0 = x̄ − b1·ȳ = 3 − 0·25,5 = 3"), std::string::npos);
}

}  // namespace
