// SPDX-License-Identifier: GPL-3.0-or-later
#include "solution/solution_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "sample_file/sample_file.h"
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

SampleTable ConstantX() {
    return MakeTable([](int) { return std::string("3"); }, [](int i) { return std::to_string(i); });
}

SampleTable ConstantY() {
    return MakeTable([](int i) { return std::to_string(i); }, [](int) { return std::string("3"); });
}

// x near 1E18: the main window's 80-bit deviations lose the last digits of r, a1 and a0.
SampleTable FarFromZero() {
    return MakeTable([](int i) { return "100000000000000000" + std::to_string(i % 10); },
                     [](int i) { return std::to_string((i * 37) % 11) + ",1"; });
}

// The calculation table of a document, in plain text.
std::vector<std::vector<std::string>> TableCells(const SolutionDocument& document) {
    const auto table =
        std::find_if(document.blocks.begin(), document.blocks.end(),
                     [](const auto& b) { return b.kind == SolutionBlock::Kind::Table; });
    std::vector<std::vector<std::string>> cells;
    if (table == document.blocks.end()) return cells;
    for (const auto& row : table->cells) {
        cells.emplace_back();
        for (const RichText& cell : row) cells.back().push_back(PlainText(cell));
    }
    return cells;
}

const std::vector<std::string> TableHeader = {
    "№", "x", "y", "x²", "y²", "xy", "ŷ = a1·x + a0", "e = y − ŷ", "e²", "|e/y|·100 %"};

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
        StepCase{Linear, var_x, 4, "Dв(x) = x̅²̅ − x̄² = Σ(x − x̄)² / n = 10412,5 / 50 = 208,25"},
        StepCase{Linear, s2_x, 4, "s²ₓ = Σ(x − x̄)² / (n − 1) = 10412,5 / 49 = 212,5"},
        StepCase{Linear, a1, 4, "a1 = R(x,y) / s²ₓ = 425 / 212,5 = 2"},
        StepCase{Linear, a0, 4, "a0 = ȳ − a1·x̄ = 52 − 2·25,5 = 1"},
        StepCase{Linear, Quantity::t, 4,
                 "Tнабл = r·√(n − 2) / √(1 − r²): не определено — |r| = 1, связь "
                 "функциональная: деление на ноль"},
        StepCase{Linear, t_crit_05, 10, "tкр(0,05; 48) = t(0,975; 48) = 2,010634758"},
        StepCase{Strong, p, 4, "p = P(|T₄₈| ≥ |Tнабл|) = 2,012·10⁻⁵⁶ < 0,001"},
        StepCase{FarFromZero, r, 4,
                 "r(x,y) = R(x,y) / (sₓ·sy) = 1,051 / (2,901·3,165) = 0,1144 (в окне: 0,1142; "
                 "точно: 0,1144)"},
        StepCase{FarFromZero, mean_y, 4, "ȳ = Σy / n = 254 / 50 = 5,08"}));

TEST_F(DocumentTest, FollowsTheDecimalMark) {
    SetDecimalMark('.');
    const WorkedSolution solution = WorkedSolution::Solve(MakeTable(
        [](int i) { return std::to_string(i); }, [](int i) { return std::to_string(2 * i + 1); }));
    EXPECT_EQ(StepLine(solution, mean_x, 4), "x̄ = Σx / n = 1275 / 50 = 25.5");
    EXPECT_EQ(StepLine(solution, t_crit_01, 4), "tкр(0.01; 48) = t(0.995; 48) = 2.682");
}

// x_p's formula names the point the forecast is made at: k·x̄ with the factor asked for, in the
// process's decimal mark, or a given x.
struct ForecastStepCase {
    const char* name;
    ForecastPoint point;
    char mark;
    const char* line;
};

void PrintTo(const ForecastStepCase& c, std::ostream* out) {
    *out << c.name;
}

class ForecastStep : public DocumentTest, public testing::WithParamInterface<ForecastStepCase> {};

TEST_P(ForecastStep, NamesItsPoint) {
    SetDecimalMark(GetParam().mark);
    const WorkedSolution solution = WorkedSolution::Solve(Linear(), GetParam().point);
    EXPECT_EQ(StepLine(solution, xp, 4), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Points, ForecastStep,
    testing::Values(
        ForecastStepCase{"AtTheUsualFactor", {}, ',', "xp = k·x̄ (k = 1,07) = 1,07·25,5 = 27,285"},
        ForecastStepCase{"AtAFactorAsked",
                         {mpq_class(5, 4), std::nullopt},
                         ',',
                         "xp = k·x̄ (k = 1,25) = 1,25·25,5 = 31,875"},
        ForecastStepCase{"AtAFactorAsATenth",
                         {mpq_class(9, 10), std::nullopt},
                         '.',
                         "xp = k·x̄ (k = 0.9) = 0.9·25.5 = 22.95"},
        ForecastStepCase{
            "AtAGivenX", {mpq_class(107, 100), mpq_class(40)}, ',', "xp = задано = 40"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentTest, PlainTextHoldsTheTableAndEveryStep) {
    const WorkedSolution solution = WorkedSolution::Solve(Strong());
    const std::string text = RenderPlainText(BuildSolutionDocument(solution, 4));
    for (const QuantityInfo& info : AllQuantities()) {
        EXPECT_NE(text.find(StepLine(solution, info.id, 4)), std::string::npos) << info.name;
    }
    EXPECT_NE(text.find("Уравнение регрессии y на x: y = "), std::string::npos);
    EXPECT_NE(text.find("Уравнение регрессии x на y: x = "), std::string::npos);
    EXPECT_NE(text.find("H0: ρ = 0"), std::string::npos);
    EXPECT_NE(text.find("коэффициент корреляции значим при α = 0,05"), std::string::npos);
    EXPECT_NE(text.find("(с этим делителем главное окно считает R(x,y) и r(x,y))"),
              std::string::npos);
    EXPECT_NE(text.find("\n Σ  1275  "), std::string::npos);
}

// The packaged example's evaluation of its line and forecast: each conclusion with the numbers
// it rests on.
constexpr const char* EvaluationLines[] = {
    "R² = r² = 0,7692 — доля вариации y, объяснённая уравнением.",
    "Fфакт = 160,0 > Fтабл = 4,043: уравнение регрессии статистически значимо при α = 0,05.",
    "Fфакт = ta1² = Tнабл² = 12,65² = 160,0",
    "|ta1| = 12,65 > tкр = 2,011: параметр a1 статистически значим (интервал не содержит 0).",
    "−116,4 < a0 < −67,29 с надёжностью γ = 0,95.",
    "По принятому соглашению подбор модели считается хорошим при A̅ не более 8–10 %; здесь A̅ = "
    "7,409 %.",
    "При увеличении x на 1 % y изменяется в среднем на 2,473 %.",
    "xp = k·x̄ (k = 1,07) = 1,07·175,348 = 187,62236 — прогнозное значение x",
    "mŷp = sₑ·√(1 + 1 / n + (xp − x̄)² / Σ(x − x̄)²) = 5,394·√(1 + 1 / 50 + (187,62236 − 175,348)² / "
    "6021,1048) = 5,514 — средняя ошибка прогноза индивидуального значения",
    "Доверительный интервал прогноза индивидуального значения, γ = 0,95: 62,05 < yp < 84,22.",
    "Доверительный интервал прогноза среднего значения, γ = 0,95: 70,83 < ȳp < 75,43.",
};

TEST_F(DocumentTest, EvaluatesTheRegressionAndItsForecast) {
    const std::string text = RenderPlainText(BuildSolutionDocument(
        WorkedSolution::Solve(ReadSampleTable(SAMPLE2D_PACKAGED_EXAMPLE_SAMPLE)), 4));
    const std::size_t part = text.find("\nОценка уравнения регрессии и прогноз\n");
    ASSERT_NE(part, std::string::npos);
    EXPECT_GT(part, text.find("\nОстатки и стандартные ошибки\n"));
    for (const char* line : EvaluationLines)
        EXPECT_NE(text.find(std::string(line) + "\n", part), std::string::npos) << line;
}

// The conclusions of the F test and of the parameters' t where they are not significant:
// y = 2, 4, 1, 5, 3 at x = 1…5 (r² = 0,09, k = 3) and y = 2, 4, 7, 8, 10, 12 at x = 1…6, whose
// line through a0 = 4/15 is told from a line through 0 by no test (k = 4).
struct SignificanceCase {
    const char* name;
    std::vector<CellTextPair> pairs;
    std::vector<const char*> lines;
};

void PrintTo(const SignificanceCase& c, std::ostream* out) {
    *out << c.name;
}

class Significance : public DocumentTest, public testing::WithParamInterface<SignificanceCase> {};

TEST_P(Significance, IsConcludedInWords) {
    const std::string text =
        RenderPlainText(BuildSolutionDocument(WorkedSolution::Solve(GetParam().pairs), 4));
    for (const char* line : GetParam().lines)
        EXPECT_NE(text.find("\n" + std::string(line) + "\n"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Samples, Significance,
    testing::Values(
        SignificanceCase{
            "NoLink",
            {{"1", "2"}, {"2", "4"}, {"3", "1"}, {"4", "5"}, {"5", "3"}},
            {"Fфакт = 0,2967 ≤ Fтабл = 10,13: уравнение регрессии статистически не значимо при "
             "α = 0,05.",
             "|ta1| = 0,5447 ≤ tкр = 3,182: параметр a1 статистически не значим (интервал "
             "содержит 0).",
             "|ta0| = 1,150 ≤ tкр = 3,182: параметр a0 статистически не значим (интервал "
             "содержит 0)."}},
        SignificanceCase{
            "ALineThroughZero",
            {{"1", "2"}, {"2", "4"}, {"3", "7"}, {"4", "8"}, {"5", "10"}, {"6", "12"}},
            {"Fфакт = 332,2 > Fтабл = 7,709: уравнение регрессии статистически значимо при α = "
             "0,05.",
             "|ta1| = 18,23 > tкр = 2,776: параметр a1 статистически значим (интервал не "
             "содержит 0).",
             "−0,9029 < a0 < 1,436 с надёжностью γ = 0,95.",
             "|ta0| = 0,6330 ≤ tкр = 2,776: параметр a0 статистически не значим (интервал "
             "содержит 0)."}}),
    [](const auto& info) { return std::string(info.param.name); });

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
    // No style but the bars over x², y² and xy.
    const std::string overline = "style=\"text-decoration: overline\"";
    for (std::size_t at = html.find("style="); at != std::string::npos;
         at = html.find("style=", at + 1))
        EXPECT_EQ(html.compare(at, overline.size(), overline), 0) << html.substr(at, 40);
}

// A text view lays out a table whole: the view's HTML has the same rows in pieces of 25, each
// piece's columns as wide as the others', and nothing else differs.
TEST_F(DocumentTest, HtmlInPiecesHasTheSameRowsInPiecesOfEqualColumns) {
    const SolutionDocument document = BuildSolutionDocument(WorkedSolution::Solve(Strong()), 4);
    const std::string whole = RenderHtml(document);
    const std::string pieces = RenderHtml(document, HtmlTables::InPieces);
    const auto count = [](const std::string& text, const std::string& what) {
        std::size_t found = 0;
        for (std::size_t at = text.find(what); at != std::string::npos;
             at = text.find(what, at + 1))
            ++found;
        return found;
    };
    EXPECT_EQ(count(pieces, "<tr>"), 52u);
    EXPECT_EQ(count(pieces, "<table "), 3u);
    const auto firstRowWidths = [](const std::string& html, std::size_t table) {
        const std::size_t row = html.find("<tr>", table);
        const std::size_t end = html.find("</tr>", row);
        std::vector<std::string> widths;
        for (std::size_t at = html.find(" width=\"", row); at < end;
             at = html.find(" width=\"", at + 1))
            widths.push_back(html.substr(at, html.find('"', at + 8) - at));
        return widths;
    };
    std::vector<std::string> widths;
    for (std::size_t at = pieces.find("<table "); at != std::string::npos;
         at = pieces.find("<table ", at + 1)) {
        const std::vector<std::string> piece = firstRowWidths(pieces, at);
        ASSERT_EQ(piece.size(), count(whole, "<th>"));
        if (widths.empty()) widths = piece;
        EXPECT_EQ(piece, widths);
    }
    const auto outsideTables = [](std::string html) {
        for (std::size_t at = html.find("<table"); at != std::string::npos;
             at = html.find("<table", at)) {
            const std::size_t end = html.find("</table>\n", at) + 9;
            html.erase(at, end - at);
        }
        return html;
    };
    EXPECT_EQ(outsideTables(pieces), outsideTables(whole));
}

TEST_F(DocumentTest, SaysWhereTheMainWindowStopped) {
    const WorkedSolution solution = WorkedSolution::Solve(ConstantX());
    const std::string text = RenderPlainText(BuildSolutionDocument(solution, 4));
    EXPECT_NE(text.find("В главном окне расчёт прерван на r(x,y) после x̄ и ȳ: все x равны"),
              std::string::npos);
    EXPECT_NE(text.find("b0 = x̄ − b1·ȳ = 3 − 0·25,5 = 3"), std::string::npos);
}

// x = 151…200: the squares have five digits and the sums seven, more than the four shown.
TEST_F(DocumentTest, TableShowsExactEntriesAndSumsWithAllTheirDigits) {
    const WorkedSolution solution =
        WorkedSolution::Solve(MakeTable([](int i) { return std::to_string(150 + i); },
                                        [](int i) { return std::to_string(2 * i + 1) + ",25"; }));
    const std::vector<std::vector<std::string>> cells =
        TableCells(BuildSolutionDocument(solution, 4));
    ASSERT_EQ(cells.size(), 52u);
    EXPECT_EQ(cells[0], TableHeader);
    // y = 2·x − 298,75 exactly: ŷ = y and e = 0.
    EXPECT_EQ(cells[7], (std::vector<std::string>{"7", "157", "15,25", "24649", "232,5625",
                                                  "2394,25", "15,25", "0", "0", "0"}));
    // Σx = 7500 + 1275, Σx² = 50·150² + 300·1275 + 42925, Σy = 2·1275 + 62,5,
    // Σy² = 4·42925 + 5·1275 + 78,125, Σxy = 301,25·1275 + 50·187,5 + 2·42925.
    EXPECT_EQ(cells[51], (std::vector<std::string>{"Σ", "8775", "2612,5", "1550425", "178153,125",
                                                   "479318,75", "2612,5", "0", "0", "0"}));
}

// A row and the sums of the residuals' columns: a1 = 7/5, a0 = 1/2 for y = 2, 3, 5, 6 and
// a1 = 8/5, a0 = −3/2 for y = 0, 2, 3, 5 at x = 1…4; Σŷ = Σy, Σe = 0, Σe² the residual square
// sum, Σ|e/y|·100 = n·A.
struct TableCase {
    const char* name;
    std::vector<CellTextPair> pairs;
    std::size_t row;
    std::vector<std::string> cells;
    std::vector<std::string> sums;
    bool saysTheLine;  // whether «по точным a1 и a0» follows the table
};

void PrintTo(const TableCase& c, std::ostream* out) {
    *out << c.name;
}

class CalculationTable : public DocumentTest, public testing::WithParamInterface<TableCase> {};

TEST_P(CalculationTable, ShowsTheResidualsOfTheExactLine) {
    const TableCase& c = GetParam();
    const SolutionDocument document = BuildSolutionDocument(WorkedSolution::Solve(c.pairs), 4);
    const std::vector<std::vector<std::string>> cells = TableCells(document);
    ASSERT_EQ(cells.size(), c.pairs.size() + 2);
    EXPECT_EQ(cells[0], TableHeader);
    EXPECT_EQ(cells[c.row], c.cells);
    EXPECT_EQ(cells.back(), c.sums);
    const std::string text = RenderPlainText(document);
    EXPECT_EQ(text.find("ŷ, e, e² и |e/y| — по точным a1 и a0.\n") != std::string::npos,
              c.saysTheLine);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, CalculationTable,
    testing::Values(TableCase{"AboveTheLine",
                              {{"1", "2"}, {"2", "3"}, {"3", "5"}, {"4", "6"}},
                              1,
                              {"1", "1", "2", "1", "4", "2", "1,9", "0,1", "0,01", "5"},
                              {"Σ", "10", "16", "30", "74", "47", "16", "0", "0,2", "22,67"},
                              true},
                    TableCase{"OfARecurringShare",
                              {{"1", "2"}, {"2", "3"}, {"3", "5"}, {"4", "6"}},
                              4,
                              {"4", "4", "6", "16", "36", "24", "6,1", "−0,1", "0,01", "1,667"},
                              {"Σ", "10", "16", "30", "74", "47", "16", "0", "0,2", "22,67"},
                              true},
                    TableCase{"OfAZeroY",
                              {{"1", "0"}, {"2", "2"}, {"3", "3"}, {"4", "5"}},
                              1,
                              {"1", "1", "0", "1", "0", "0", "0,1", "−0,1", "0,01", "—"},
                              {"Σ", "10", "10", "30", "38", "33", "10", "0", "0,2", "—"},
                              true},
                    TableCase{"BesideAZeroY",
                              {{"1", "0"}, {"2", "2"}, {"3", "3"}, {"4", "5"}},
                              2,
                              {"2", "2", "2", "4", "4", "4", "1,7", "0,3", "0,09", "15"},
                              {"Σ", "10", "10", "30", "38", "33", "10", "0", "0,2", "—"},
                              true},
                    TableCase{"OfConstantX",
                              {{"3", "1"}, {"3", "2"}, {"3", "3"}},
                              2,
                              {"2", "3", "2", "9", "4", "6", "—", "—", "—", "—"},
                              {"Σ", "9", "6", "27", "14", "18", "—", "—", "—", "—"},
                              false}),
    [](const auto& info) { return std::string(info.param.name); });

struct EquationCase {
    std::function<SampleTable()> table;
    RegressionLine line;
    int digits;
    const char* text;
};

class Equation : public DocumentTest, public testing::WithParamInterface<EquationCase> {};

TEST_P(Equation, TurnsTheInterceptsSignIntoTheOperator) {
    const WorkedSolution solution = WorkedSolution::Solve(GetParam().table());
    EXPECT_EQ(RegressionEquation(solution, GetParam().line, GetParam().digits), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, Equation,
    testing::Values(EquationCase{Linear, LineOfYOnX, 4, "y = 2·x + 1"},
                    EquationCase{Linear, LineOfXOnY, 4, "x = 0,5·y − 0,5"},
                    EquationCase{Strong, LineOfYOnX, 6, "y = 2,99352·x + 5,14531"},
                    EquationCase{Strong, LineOfXOnY, 3, "x = 0,332·y − 1,58"},
                    EquationCase{ConstantX, LineOfYOnX, 4,
                                 "y = a1·x + a0: все x равны: s_x = 0, деление на ноль"},
                    EquationCase{ConstantX, LineOfXOnY, 4, "x = 0·y + 3"},
                    EquationCase{ConstantY, LineOfXOnY, 4,
                                 "x = b1·y + b0: все y равны: s_y = 0, деление на ноль"}));

TEST_F(DocumentTest, ShortSolutionIsWhatTheReportPrints) {
    const std::vector<std::string> expected = {
        "Σx = x₁ + x₂ + … + xₙ = 1275",
        "Σy = y₁ + y₂ + … + yₙ = 4074",
        "Σx² = x₁² + x₂² + … + xₙ² = 42925",
        "Σy² = y₁² + y₂² + … + yₙ² = 425748",
        "Σxy = x₁·y₁ + x₂·y₂ + … + xₙ·yₙ = 135057",
        "x̄ = Σx / n = 1275 / 50 = 25,5",
        "ȳ = Σy / n = 4074 / 50 = 81,48",
        "Dв(x) = x̅²̅ − x̄² = Σ(x − x̄)² / n = 10412,5 / 50 = 208,25",
        "Dв(y) = y̅²̅ − ȳ² = Σ(y − ȳ)² / n = 93798,48 / 50 = 1875,9696",
        "s²ₓ = Σ(x − x̄)² / (n − 1) = 10412,5 / 49 = 212,5",
        "s²y = Σ(y − ȳ)² / (n − 1) = 93798,48 / 49 = 1914",
        "R(x,y) = Σ(x − x̄)(y − ȳ) / (n − 1) = 31170 / 49 = 636,1",
        "r(x,y) = R(x,y) / (sₓ·sy) = 636,12 / (14,577·43,752) = 0,9974",
        "a1 = R(x,y) / s²ₓ = 636,1 / 212,5 = 2,994",
        "a0 = ȳ − a1·x̄ = 81,48 − 2,9935·25,5 = 5,145",
        "b1 = R(x,y) / s²y = 636,1 / 1914 = 0,3323",
        "b0 = x̄ − b1·ȳ = 25,5 − 0,33231·81,48 = −1,576",
        "Уравнение регрессии y на x: y = 2,994·x + 5,145",
        "Уравнение регрессии x на y: x = 0,3323·y − 1,576",
        "Tнабл = r·√(n − 2) / √(1 − r²) = 0,99738·√48 / √(1 − 0,99477) = 95,55",
        "tкр(0,05; 48) = t(0,975; 48) = 2,011",
        "p = P(|T₄₈| ≥ |Tнабл|) = 2,012·10⁻⁵⁶ < 0,001",
        "Вывод: коэффициент корреляции значим при α = 0,05",
        "ρн(0,95) = th(z − u(0,975) / √(n − 3)) = th(3,319 − 1,960 / √47) = 0,9954",
        "ρв(0,95) = th(z + u(0,975) / √(n − 3)) = th(3,319 + 1,960 / √47) = 0,9985"};
    std::vector<std::string> lines;
    for (const SolutionBlock& block :
         BuildShortSolution(WorkedSolution::Solve(Strong()), 4).blocks) {
        EXPECT_EQ(block.kind, SolutionBlock::Kind::Line);
        lines.push_back(PlainText(block.text));
    }
    EXPECT_EQ(lines, expected);
}

}  // namespace
