// SPDX-License-Identifier: GPL-3.0-or-later
// Verdicts row by row: values of more digits than the check reads, values of fewer than two,
// the decimal mark of the locale, the link in words, and which wrong values follow the first
// error. Exact values come from the oracle's exact sums.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <utility>

#include "cases.h"
#include "check/answers.h"
#include "check/student_value.h"
#include "solution/rich_text.h"
#include "solution/typeset_number.h"
#include "written.h"

namespace {

using Q = Quantity;

mpq_class PowerOfTen(int exponent) {
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(std::abs(exponent)));
    return exponent >= 0 ? mpq_class(power) : mpq_class(mpz_class(1), power);
}

mpq_class V(const Oracle& v, Quantity q) {
    return v.Value(q);
}

// The ÷n variance from the sums, which the oracle gives exactly.
mpq_class Variance(const Oracle& v, Quantity sum, Quantity sumOfSquares) {
    return mpq_class((V(v, sumOfSquares) - V(v, sum) * V(v, sum) / 50) / 50);
}
mpq_class VarX(const Oracle& v) {
    return Variance(v, Q::sum_x, Q::sum_x2);
}
mpq_class S2X(const Oracle& v) {
    return mpq_class(VarX(v) * 50 / 49);
}
mpq_class SquareOfR(const Oracle& v) {
    const mpq_class mu = V(v, Q::sum_xy) / 50 - V(v, Q::sum_x) * V(v, Q::sum_y) / 2500;
    return mpq_class(mu * mu / (VarX(v) * Variance(v, Q::sum_y, Q::sum_y2)));
}

// sign·√square rounded to `digits` significant digits, halves away from zero, exactly:
// round(x) = ⌊(⌊√(4x²)⌋ + 1)/2⌋.
std::string RootWritten(const mpq_class& square, int sign, int digits) {
    int exponent = 0;  // 10^(2e − 2) <= square < 10^(2e)
    while (square >= PowerOfTen(2 * exponent)) ++exponent;
    while (square < PowerOfTen(2 * exponent - 2)) --exponent;
    const mpq_class scaled = square * PowerOfTen(2 * (digits - exponent)) * 4;
    const mpz_class whole = scaled.get_num() / scaled.get_den();
    mpz_class root;
    mpz_sqrt(root.get_mpz_t(), whole.get_mpz_t());
    const mpz_class nearest = (root + 1) / 2;
    return Written(sign * mpq_class(nearest) * PowerOfTen(exponent - digits), digits);
}

// The text with its last digit one unit off.
std::string LastDigitOff(std::string text) {
    char& last = text.back();
    last = last == '9' ? '8' : static_cast<char>(last + 1);
    return text;
}

Verdict JudgeItem(const Case& c, const std::vector<std::pair<const char*, std::string>>& answers,
                  const char* judged) {
    AnswerSheet sheet(CheckItems().size());
    for (const auto& [name, text] : answers) sheet.at(*FindCheckItem(name)) = text;
    return *c.check.Judge(sheet).items[*FindCheckItem(judged)];
}

// The mark of the process for the length of a test; the samples are solved with a comma.
class DecimalMarkFor {
public:
    explicit DecimalMarkFor(char mark) { SetDecimalMark(mark); }
    ~DecimalMarkFor() { SetDecimalMark(','); }
};

const std::string AtTheCap = "оценено по первым 40 значащим цифрам";

// A value written with 41, 44, 100 or 4096 significant digits.
struct LongValueRow {
    const char* sample;
    Quantity q;
    std::function<std::string(const Oracle&, int digits)> written;
    Grade grade;
    std::string explanation;
};

std::vector<LongValueRow> LongValueRows() {
    const auto exactMean = [](const Oracle& v, int digits) {
        return Written(V(v, Q::mean_x), digits);  // 25,5000…
    };
    const auto s2 = [](const Oracle& v, int digits) { return Written(S2X(v), digits); };
    const auto sd = [](const Oracle& v, int digits) { return RootWritten(VarX(v), 1, digits); };
    const auto r = [](const Oracle& v, int digits) { return RootWritten(SquareOfR(v), 1, digits); };
    const auto slip = [](auto written) {
        return [written](const Oracle& v, int digits) { return LastDigitOff(written(v, digits)); };
    };
    return {
        {"borderline", Q::mean_x, exactMean, Grade::Right, ""},
        {"direct", Q::s2_x, s2, Grade::Right, ""},
        {"direct", Q::sd_x, sd, Grade::Right, ""},
        {"direct", Q::r, r, Grade::Right, ""},
        {"borderline", Q::mean_x, slip(exactMean), Grade::AlmostRight,
         "ошибка в последней цифре: округлите точнее; " + AtTheCap},
        {"direct", Q::s2_x, slip(s2), Grade::AlmostRight,
         "ошибка в последней цифре: округлите точнее; " + AtTheCap},
        {"direct", Q::r, slip(r), Grade::AlmostRight,
         "ошибка в последней цифре: округлите точнее; " + AtTheCap},
        {"borderline", Q::mean_x,
         [](const Oracle&, int digits) { return Written(mpq_class(256, 10), digits); },
         Grade::Wrong, AtTheCap},
        {"direct", Q::s2_x, [](const Oracle& v, int digits) { return Written(VarX(v), digits); },
         Grade::Wrong, "Dв(x) вместо s²ₓ (делитель n вместо n − 1); " + AtTheCap},
    };
}

class LongValues : public testing::TestWithParam<std::tuple<LongValueRow, int>> {};

TEST_P(LongValues, AreJudgedAtTheMostDigitsTheCheckReads) {
    const auto& [row, digits] = GetParam();
    const Case& c = CaseNamed(row.sample);
    const std::string text = row.written(c.oracle, digits);
    ASSERT_EQ(ParseStudentValue(text, DecimalMarks::CommaOrPoint)->MostDigits(), digits);
    const Verdict verdict = c.JudgeOne(row.q, text);
    const std::string what = std::string(row.sample) + " " + Name(row.q) + " at " +
                             std::to_string(digits) + ": " + Describe(verdict);
    EXPECT_EQ(verdict.grade, row.grade) << what;
    EXPECT_EQ(verdict.explanation, row.explanation) << what;
    EXPECT_EQ(verdict.digits, 40) << what;
    EXPECT_EQ(c.check.ExactText(ItemIndex(row.q), verdict),
              PlainText(TypesetRounded(c.solution.Rounded(row.q, 40), ',')))
        << what;
}

INSTANTIATE_TEST_SUITE_P(Rows, LongValues,
                         testing::Combine(testing::ValuesIn(LongValueRows()),
                                          testing::Values(41, 44, 100, 4096)));

// The exact value shown beside an answer: at the answer's own digits, its zeros kept, with the
// process's decimal mark, a true minus and a power of ten as a superscript.
struct ShownValueRow {
    const char* name;
    const char* written;
    char decimalMark;
    const char* shown;
};

class ShownValues : public testing::TestWithParam<ShownValueRow> {};

TEST_P(ShownValues, KeepTheStudentsDigits) {
    const ShownValueRow& row = GetParam();
    static const Case c({"shown zeros", ShownZerosSample()});
    const DecimalMarkFor mark(row.decimalMark);
    const Verdict verdict = JudgeItem(c, {{row.name, row.written}}, row.name);
    EXPECT_TRUE(verdict.Accepted()) << row.name << " " << Describe(verdict);
    EXPECT_EQ(c.check.ExactText(*FindCheckItem(row.name), verdict), row.shown) << row.name;
}

INSTANTIATE_TEST_SUITE_P(Rows, ShownValues,
                         testing::Values(ShownValueRow{"mean_x", "0,8831110", ',', "0,8831110"},
                                         ShownValueRow{"mean_x", "0.8831110", '.', "0.8831110"},
                                         ShownValueRow{"mean_y", "11,00", ',', "11,00"},
                                         ShownValueRow{"r", "-1,000", ',', "−1,000"},
                                         ShownValueRow{"a1", "−1,000E9", ',', "−1,000·10⁹"},
                                         ShownValueRow{"b1", "-1.00E-9", '.', "−1.00·10⁻⁹"}));

// Σx = 1275, x̄ = 25,5, r = 0,2788 and p = 0,0499 of the borderline sample; r = 0,9465 and
// p = 3,2E-25 of the direct one.
struct CoarseRow {
    const char* sample;
    Quantity q;
    const char* text;
    Grade grade;
};

class CoarseValues : public testing::TestWithParam<CoarseRow> {};

TEST_P(CoarseValues, AreTooCoarseOnlyWhenTheyRoundTheExactValue) {
    const CoarseRow& row = GetParam();
    const Verdict verdict = CaseNamed(row.sample).JudgeOne(row.q, row.text);
    EXPECT_EQ(verdict.grade, row.grade)
        << row.sample << " " << Name(row.q) << " = " << row.text << ": " << Describe(verdict);
    EXPECT_EQ(verdict.explanation,
              row.grade == Grade::TooCoarse ? "нужны хотя бы две значащие цифры" : "")
        << row.text;
}

INSTANTIATE_TEST_SUITE_P(Rows, CoarseValues,
                         testing::Values(CoarseRow{"borderline", Q::sum_x, "1E3", Grade::TooCoarse},
                                         CoarseRow{"borderline", Q::sum_x, "1e5", Grade::Wrong},
                                         CoarseRow{"borderline", Q::sum_x, "1E999", Grade::Wrong},
                                         CoarseRow{"borderline", Q::sum_x, "2E3", Grade::Wrong},
                                         CoarseRow{"borderline", Q::sum_x, "-1E3", Grade::Wrong},
                                         CoarseRow{"borderline", Q::sum_x, "0", Grade::Wrong},
                                         CoarseRow{"borderline", Q::mean_x, "3E1",
                                                   Grade::TooCoarse},
                                         CoarseRow{"borderline", Q::mean_x, "2E1", Grade::Wrong},
                                         CoarseRow{"borderline", Q::r, "0,3", Grade::TooCoarse},
                                         CoarseRow{"borderline", Q::r, "0", Grade::TooCoarse},
                                         CoarseRow{"borderline", Q::r, "0,2", Grade::Wrong},
                                         CoarseRow{"borderline", Q::r, "1", Grade::Wrong},
                                         CoarseRow{"borderline", Q::p, "0,05", Grade::TooCoarse},
                                         CoarseRow{"borderline", Q::p, "0,04", Grade::Wrong},
                                         CoarseRow{"direct", Q::r, "0,9", Grade::TooCoarse},
                                         CoarseRow{"direct", Q::r, "1", Grade::TooCoarse},
                                         CoarseRow{"direct", Q::r, "-0,9", Grade::Wrong},
                                         CoarseRow{"direct", Q::p, "3E-25", Grade::TooCoarse},
                                         CoarseRow{"direct", Q::p, "0,00", Grade::TooCoarse},
                                         CoarseRow{"direct", Q::p, "1E-24", Grade::Wrong},
                                         CoarseRow{"direct", Q::p, "1E-999", Grade::Wrong}));

// Σxy = 18110,83 of the direct sample, typed in a locale of each decimal mark.
struct LocaleRow {
    char mark;
    const char* text;
    Grade grade;
    const char* explanation;
};

const char* const CommaIsNoMark =
    "десятичный разделитель здесь — точка (25.5), а запятая, как и в таблице, не отделяет ни "
    "дробную часть, ни разряды";

class DecimalMarkOfTheLocale : public testing::TestWithParam<LocaleRow> {};

TEST_P(DecimalMarkOfTheLocale, DecidesWhatACommaIs) {
    const LocaleRow& row = GetParam();
    const Case& c = CaseNamed("direct");
    const DecimalMarkFor mark(row.mark);
    const Verdict verdict = c.JudgeOne(Q::sum_xy, row.text);
    EXPECT_EQ(verdict.grade, row.grade) << row.mark << " " << row.text << ": " << Describe(verdict);
    EXPECT_EQ(verdict.explanation, row.explanation) << row.mark << " " << row.text;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DecimalMarkOfTheLocale,
    testing::Values(
        LocaleRow{'.', "18110,83", Grade::NotANumber, CommaIsNoMark},
        LocaleRow{'.', "18 110,83", Grade::NotANumber, CommaIsNoMark},
        LocaleRow{'.', "1,811083E4", Grade::NotANumber, CommaIsNoMark},
        LocaleRow{'.', "18,110", Grade::NotANumber, CommaIsNoMark},
        LocaleRow{'.', "18110.83", Grade::Right, ""}, LocaleRow{'.', "18 110.83", Grade::Right, ""},
        LocaleRow{'.', "abc", Grade::NotANumber, "ожидается число, например 25.5 или 4.3E4"},
        LocaleRow{',', "18110,83", Grade::Right, ""}, LocaleRow{',', "18110.83", Grade::Right, ""},
        LocaleRow{',', "abc", Grade::NotANumber, "ожидается число, например 25,5 или 4,3E4"}));

// An answers file keeps a number with a comma in any locale, for its verdict to tell.
TEST(DecimalMarkOfTheLocale, AnAnswersFileKeepsACommaForTheVerdict) {
    const DecimalMarkFor mark('.');
    const ParsedAnswers parsed = ParseAnswers("sum_xy = 18110,83\n", SampleSize);
    EXPECT_TRUE(parsed.problems.empty());
    EXPECT_EQ(parsed.sheet[ItemIndex(Q::sum_xy)], "18110,83");
}

// The link in words: direct 0,9465 «прямая весьма высокая», inverse −0,9891 «обратная весьма
// высокая», weak −0,0161 «практически отсутствует», borderline 0,2788 «прямая слабая».
struct StrengthRow {
    const char* sample;
    const char* text;
    const char* r;  // the student's r, or empty
    Grade grade;
    const char* words;
    std::string explanation;
};

const std::string NoDirection = "не указано направление связи (прямая или обратная)";
const std::string NoLevel = "не указана сила связи по шкале Чеддока";
std::string ReadAs(const char* synonym, const char* chaddock) {
    return std::string("«") + synonym + "» прочитано как «" + chaddock + "» по шкале Чеддока";
}

class StrengthInWords : public testing::TestWithParam<StrengthRow> {};

TEST_P(StrengthInWords, JudgesEachPartGiven) {
    const StrengthRow& row = GetParam();
    const Verdict verdict =
        JudgeItem(CaseNamed(row.sample), {{"strength", row.text}, {"r", row.r}}, "strength");
    EXPECT_EQ(verdict.grade, row.grade)
        << row.sample << " " << row.text << ": " << Describe(verdict);
    EXPECT_EQ(verdict.Words(SampleSize), row.words) << row.sample << " " << row.text;
    EXPECT_EQ(verdict.explanation, row.explanation) << row.sample << " " << row.text;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StrengthInWords,
    testing::Values(
        StrengthRow{"direct", "весьма высокая", "", Grade::AlmostRight, "почти верно", NoDirection},
        StrengthRow{"direct", "Прямая.", "", Grade::AlmostRight, "почти верно", NoLevel},
        StrengthRow{"direct", "высокая", "", Grade::Wrong, "неверно",
                    "по шкале Чеддока это прямая весьма высокая"},
        StrengthRow{"direct", "обратная", "", Grade::Wrong, "неверно",
                    "направление связи даёт знак r"},
        StrengthRow{"direct", "прямая очень тесная", "", Grade::Right, "верно",
                    ReadAs("очень тесная", "весьма высокая")},
        StrengthRow{"direct", "прямая, сильная", "", Grade::Wrong, "неверно",
                    "по шкале Чеддока это прямая весьма высокая; " + ReadAs("сильная", "высокая")},
        StrengthRow{"direct", "сильная", "0,85", Grade::Wrong,
                    "неверно, но следует из вашего значения r(x,y)", ReadAs("сильная", "высокая")},
        StrengthRow{"direct", "высокая", "0,85", Grade::Wrong,
                    "неверно, но следует из вашего значения r(x,y)", ""},
        StrengthRow{"inverse", "очень сильная", "", Grade::AlmostRight, "почти верно",
                    NoDirection + "; " + ReadAs("очень сильная", "весьма высокая")},
        StrengthRow{"inverse", "отрицательная", "", Grade::AlmostRight, "почти верно", NoLevel},
        StrengthRow{"inverse", "обратная весьма высокая", "", Grade::Right, "верно", ""},
        StrengthRow{"borderline", "слабая", "", Grade::AlmostRight, "почти верно", NoDirection},
        StrengthRow{"borderline", "прямая слабая", "", Grade::Right, "верно", ""},
        StrengthRow{"borderline", "умеренная", "", Grade::Wrong, "неверно",
                    "по шкале Чеддока это прямая слабая"},
        StrengthRow{"borderline", "прямая средняя", "", Grade::Wrong, "неверно",
                    "по шкале Чеддока это прямая слабая; " + ReadAs("средняя", "умеренная")},
        StrengthRow{"weak", "связь практически отсутствует", "", Grade::Right, "верно", ""},
        StrengthRow{"weak", "связи нет", "", Grade::Right, "верно", ""},
        StrengthRow{"weak", "слабая", "", Grade::Wrong, "неверно",
                    "по шкале Чеддока это практически отсутствует"},
        StrengthRow{"weak", "прямая", "", Grade::Wrong, "неверно",
                    "по шкале Чеддока это практически отсутствует"},
        StrengthRow{"direct", "прямая и обратная", "", Grade::NotUnderstood, "не понято",
                    "напишите, например, «прямая высокая» (шкала Чеддока)"},
        StrengthRow{"direct", "может быть", "", Grade::NotUnderstood, "не понято",
                    "напишите, например, «прямая высокая» (шкала Чеддока)"}));

// Of the direct sample, s²x = 45,16 (D_B instead), a1 = 7,5, t_кр = 2,5 and «обратная» are the
// first errors; the later wrong values are far from every mistake.
struct FirstErrorRow {
    std::vector<std::pair<const char*, std::string>> answers;
    const char* judged;
    const char* explanation;
};

class LaterWrongValues : public testing::TestWithParam<FirstErrorRow> {};

TEST_P(LaterWrongValues, NameTheFirstErrorOnlyWhenTheyDependOnIt) {
    const FirstErrorRow& row = GetParam();
    const Verdict verdict = JudgeItem(CaseNamed("direct"), row.answers, row.judged);
    EXPECT_EQ(verdict.Words(SampleSize), "неверно") << row.judged << ": " << Describe(verdict);
    EXPECT_EQ(verdict.explanation, row.explanation) << row.judged;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LaterWrongValues,
    testing::Values(
        FirstErrorRow{{{"s2_x", "45,16"}, {"r", "0,5"}}, "r", "после первой ошибки: s²ₓ"},
        FirstErrorRow{{{"s2_x", "45,16"}, {"s_x", "9,9"}}, "s_x", "после первой ошибки: s²ₓ"},
        FirstErrorRow{{{"s2_x", "45,16"}, {"R", "123,4"}}, "R", ""},
        FirstErrorRow{{{"s2_x", "45,16"}, {"s2_y", "123,4"}}, "s2_y", ""},
        FirstErrorRow{{{"a1", "7,5"}, {"a0", "-3,25"}}, "a0", "после первой ошибки: a1"},
        FirstErrorRow{{{"a1", "7,5"}, {"b1", "9,9"}}, "b1", ""},
        FirstErrorRow{{{"t_crit_05", "2,5"}, {"z", "9,9"}}, "z", ""},
        FirstErrorRow{{{"strength", "обратная весьма высокая"}, {"t", "5,0"}}, "t", ""}));

// A file of blank lines and comments answers nothing, and nothing of it is accepted.
TEST(SheetVerdict, NoAnswersAreNoneAccepted) {
    const ParsedAnswers parsed = ParseAnswers("# только комментарии\n\n   \n\t# ещё\n", SampleSize);
    EXPECT_TRUE(parsed.problems.empty());
    const SheetVerdict verdicts = CaseNamed("direct").check.Judge(parsed.sheet);
    EXPECT_EQ(verdicts.answered, 0);
    EXPECT_FALSE(verdicts.AllAccepted());
    EXPECT_EQ(verdicts.summary, "Ответов нет: ничего не принято");
}

}  // namespace
