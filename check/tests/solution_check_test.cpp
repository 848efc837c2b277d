// SPDX-License-Identifier: GPL-3.0-or-later
// The judgement of a student's values on several samples: the exact value at any digits, each
// typical mistake, a slip in the last digit, an error carried forward, earlier roundings and
// random wrong values, against the worked solution's oracle (solution/tests/oracle.h).
#include "check/solution_check.h"

#include "check/formulas.h"
#include "check/student_value.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <tuple>

#include "cases.h"
#include "written.h"

namespace {

using Q = Quantity;

// The formula graph and the worked solution define each quantity alike: every formula, fed the
// exact values, meets the exact value's enclosure.
TEST(SolutionCheck, EveryFormulaOfExactValuesGivesTheExactValue) {
    struct Exact : FormulaValues {
        explicit Exact(const SolutionCheck& check) : check(check) {}
        Enclosure Of(Quantity q) const override { return check.ExactEnclosure(q); }
        const SolutionCheck& check;
    };
    for (const auto& c : Cases()) {
        const Exact exact(c->check);
        for (const QuantityInfo& info : AllQuantities()) {
            const mpq_class value = c->oracle.Value(info.id);
            // The oracle's 120 digits, widened by far more than their error.
            const mpq_class margin =
                abs(value) / mpq_class(mpz_class("1000000000000000000000000000000")) +
                mpq_class(mpz_class(1), mpz_class("1" + std::string(60, '0')));
            const std::vector<Formula>& formulas = FormulasOf(info.id, c->check.Solution().Size());
            for (std::size_t i = 0; i < formulas.size(); ++i) {
                EXPECT_TRUE(formulas[i].compute(exact).Meets(value - margin, value + margin))
                    << c->name << " " << info.name << " formula " << i;
            }
        }
    }
}

TEST(SolutionCheck, TheExactValueAtTwoToTenDigitsIsRight) {
    for (const auto& c : Cases()) {
        for (const QuantityInfo& info : AllQuantities()) {
            for (int digits = 2; digits <= 10; ++digits) {
                const std::string text = Written(c->oracle.Value(info.id), digits);
                const Verdict verdict = c->JudgeOne(info.id, text);
                EXPECT_EQ(verdict.grade, Grade::Right)
                    << c->name << " " << info.name << " = " << text << ": " << Describe(verdict);
            }
        }
    }
}

TEST(SolutionCheck, ValuesWrittenInOtherWaysAreRight) {
    const Case& c = *Cases().front();
    const std::string sum = Written(c.oracle.Value(Q::sum_x2), 6);  // "25392,3"
    for (const std::string& text :
         std::vector<std::string>{sum, "25 392,3", "25\u00A0392.3", "2,53923E4", "+25392,3"}) {
        EXPECT_EQ(c.JudgeOne(Q::sum_x2, text).grade, Grade::Right) << text;
    }
    EXPECT_EQ(c.JudgeOne(Q::mean_x, "21,510").grade, Grade::Right);
    EXPECT_EQ(c.JudgeOne(Q::mean_x, "2E1").grade, Grade::TooCoarse);
    EXPECT_EQ(c.JudgeOne(Q::r, "0,9").grade, Grade::TooCoarse);
    EXPECT_EQ(c.JudgeOne(Q::r, "0,5").grade, Grade::Wrong);
    EXPECT_EQ(c.JudgeOne(Q::df, "48").grade, Grade::Right);
    EXPECT_EQ(c.JudgeOne(Q::mean_x, "двадцать").grade, Grade::NotANumber);
    // More digits than any rounding gives: the exact value itself, or a value near it.
    EXPECT_EQ(c.JudgeOne(Q::mean_x, "21,51" + std::string(60, '0')).grade, Grade::Right);
    EXPECT_EQ(c.JudgeOne(Q::r, Written(c.oracle.Value(Q::r), 40) + std::string(20, '1')).grade,
              Grade::AlmostRight);
}

// What the student wrote instead, from the oracle's values, and what the verdict must name.
struct MistakeCase {
    Quantity q;
    std::function<mpq_class(const Oracle&)> value;
    const char* named;
};

mpq_class V(const Oracle& v, Quantity q) {
    return v.Value(q);
}

std::vector<MistakeCase> Mistakes() {
    std::vector<MistakeCase> cases = {
        {Q::sum_x2, [](const Oracle& v) { return mpq_class(V(v, Q::sum_x) * V(v, Q::sum_x)); },
         "(Σx)² вместо Σx²"},
        {Q::sum_y2, [](const Oracle& v) { return mpq_class(V(v, Q::sum_y) * V(v, Q::sum_y)); },
         "(Σy)² вместо Σy²"},
        {Q::sum_xy, [](const Oracle& v) { return mpq_class(V(v, Q::sum_x) * V(v, Q::sum_y)); },
         "Σx·Σy вместо Σxy"},
        {Q::mean_x2, [](const Oracle& v) { return mpq_class(V(v, Q::mean_x) * V(v, Q::mean_x)); },
         "квадрат среднего вместо среднего квадратов"},
        {Q::mean_y2, [](const Oracle& v) { return mpq_class(V(v, Q::mean_y) * V(v, Q::mean_y)); },
         "квадрат среднего вместо среднего квадратов"},
        {Q::mean_xy, [](const Oracle& v) { return mpq_class(V(v, Q::mean_x) * V(v, Q::mean_y)); },
         "произведение средних"},
        {Q::r, [](const Oracle& v) { return V(v, Q::r2); }, "r² вместо r"},
        {Q::r2, [](const Oracle& v) { return V(v, Q::r); }, "r вместо r²"},
        {Q::a1, [](const Oracle& v) { return V(v, Q::a0); }, "перепутаны a1 и a0"},
        {Q::a0, [](const Oracle& v) { return V(v, Q::a1); }, "перепутаны a1 и a0"},
        {Q::a1, [](const Oracle& v) { return V(v, Q::b1); }, "взята линия x на y"},
        {Q::a0, [](const Oracle& v) { return V(v, Q::b0); }, "взята линия x на y"},
        {Q::b1, [](const Oracle& v) { return V(v, Q::a1); }, "взята линия y на x"},
        {Q::b0, [](const Oracle& v) { return V(v, Q::a0); }, "взята линия y на x"},
        {Q::mu_xy, [](const Oracle& v) { return V(v, Q::R); }, "делитель n − 1 вместо n"},
        {Q::R, [](const Oracle& v) { return V(v, Q::mu_xy); }, "делитель n вместо n − 1"},
        {Q::t_crit_05, [](const Oracle&) { return OracleNormalCritical(false); },
         "u(0,975) = 1,96"},
        {Q::t_crit_01, [](const Oracle&) { return OracleNormalCritical(true); }, "u(0,995) = 2,58"},
        {Q::df, [](const Oracle&) { return mpq_class(49); }, "n − 1 вместо n − 2"},
        {Q::R, [](const Oracle& v) { return V(v, Q::r); },
         "R(x,y) здесь — корреляционный момент; коэффициент корреляции — r"},
        {Q::F,
         [](const Oracle& v) {
             const mpq_class r2 = V(v, Q::r) * V(v, Q::r);
             return mpq_class(r2 / (1 - r2) * 50);
         },
         "n вместо n − 2"},
        {Q::A, [](const Oracle& v) { return mpq_class(V(v, Q::A) / 100); }, "A в долях"},
        {Q::elasticity,
         [](const Oracle& v) { return mpq_class(V(v, Q::a0) * V(v, Q::mean_x) / V(v, Q::mean_y)); },
         "a0 вместо a1"},
        {Q::elasticity,
         [](const Oracle& v) { return mpq_class(V(v, Q::a1) * V(v, Q::mean_y) / V(v, Q::mean_x)); },
         "x̄ и ȳ переставлены"},
        {Q::xp, [](const Oracle& v) { return V(v, Q::mean_x); }, "прогноз при x̄ вместо xp"},
        {Q::yp, [](const Oracle& v) { return V(v, Q::mean_y); }, "прогноз при x̄ вместо xp"},
        {Q::m_yp, [](const Oracle& v) { return V(v, Q::m_yp_mean); },
         "интервал для среднего вместо индивидуального значения: нет «1 +»"},
        {Q::m_yp_mean, [](const Oracle& v) { return V(v, Q::m_yp); },
         "интервал для индивидуального значения вместо среднего: лишнее «1 +»"},
    };
    for (const int freedom : {49, 50}) {
        const char* named = freedom == 49 ? "k = n − 1 вместо n − 2" : "k = n вместо n − 2";
        for (const bool atOnePercent : {false, true}) {
            cases.push_back({atOnePercent ? Q::t_crit_01 : Q::t_crit_05,
                             [=](const Oracle&) {
                                 const std::string digits =
                                     OracleStudentQuantile(freedom, atOnePercent, 30);
                                 return mpq_class(mpq_class(mpz_class(digits)) /
                                                  mpq_class(mpz_class("1" + std::string(29, '0'))));
                             },
                             named});
        }
    }
    const std::tuple<Q, int, Q, const char*> forecastBounds[] = {
        {Q::yp_low_95, -1, Q::m_yp_mean, "интервал для среднего вместо индивидуального"},
        {Q::yp_high_95, 1, Q::m_yp_mean, "интервал для среднего вместо индивидуального"},
        {Q::yp_mean_low_95, -1, Q::m_yp, "интервал для индивидуального значения вместо среднего"},
        {Q::yp_mean_high_95, 1, Q::m_yp, "интервал для индивидуального значения вместо среднего"}};
    for (const auto& [end, sign, error, named] : forecastBounds) {
        cases.push_back({end,
                         [sign = sign, error = error](const Oracle& v) {
                             return mpq_class(V(v, Q::yp) +
                                              sign * V(v, Q::t_crit_05) * V(v, error));
                         },
                         named});
    }
    for (const bool x : {true, false}) {
        const Q var = x ? Q::var_x : Q::var_y, s2 = x ? Q::s2_x : Q::s2_y;
        const Q sd = x ? Q::sd_x : Q::sd_y, s = x ? Q::s_x : Q::s_y;
        const auto of = [](Quantity q) { return [q](const Oracle& v) { return V(v, q); }; };
        cases.push_back({var, of(s2), "делитель n − 1 вместо n"});
        cases.push_back({var, of(sd), "σ вместо σ²"});
        cases.push_back({s2, of(var), "делитель n вместо n − 1"});
        cases.push_back({s2, of(s), "s вместо s²"});
        cases.push_back({sd, of(s), "делитель n − 1 вместо n"});
        cases.push_back({sd, of(var), "σ² вместо σ"});
        cases.push_back({s, of(sd), "делитель n вместо n − 1"});
        cases.push_back({s, of(s2), "s² вместо s"});
    }
    const std::pair<Q, int> ends[] = {
        {Q::rho_low_95, -1}, {Q::rho_high_95, 1}, {Q::rho_low_99, -1}, {Q::rho_high_99, 1}};
    for (const auto& [end, sign] : ends) {
        const bool at95 = end == Q::rho_low_95 || end == Q::rho_high_95;
        const Q t = at95 ? Q::t_crit_05 : Q::t_crit_01;
        cases.push_back({end,
                         [end = end, sign = sign, t](const Oracle& v) {
                             return OracleTanh(V(v, Q::z) + sign * V(v, t) / OracleSqrt(47));
                         },
                         "квантиль t вместо квантиля нормального"});
        (void)end;
    }
    return cases;
}

TEST(SolutionCheck, EachTypicalMistakeIsNamed) {
    for (const auto& c : Cases()) {
        for (const MistakeCase& mistake : Mistakes()) {
            for (const int digits : {4, 6}) {
                const std::string text = Written(mistake.value(c->oracle), digits);
                // A mistake that moves the value by less than a unit of its last digit is a slip.
                const StudentValue w = *ParseStudentValue(text, DecimalMarks::CommaOrPoint);
                if (abs(w.value - c->oracle.Value(mistake.q)) <= w.Unit(w.MostDigits())) continue;
                const Verdict verdict = c->JudgeOne(mistake.q, text);
                EXPECT_EQ(verdict.grade, Grade::Wrong)
                    << c->name << " " << Name(mistake.q) << " = " << text;
                EXPECT_NE(verdict.explanation.find(mistake.named), std::string::npos)
                    << c->name << " " << Name(mistake.q) << " = " << text << ": "
                    << Describe(verdict);
            }
        }
    }
}

TEST(SolutionCheck, ALostSignIsNamed) {
    for (const auto& c : Cases()) {
        for (const QuantityInfo& info : AllQuantities()) {
            if (c->oracle.Value(info.id) >= 0) continue;
            const std::string text = Written(-c->oracle.Value(info.id), 4);
            const Verdict verdict = c->JudgeOne(info.id, text);
            EXPECT_EQ(verdict.grade, Grade::Wrong) << c->name << " " << info.name << " = " << text;
            EXPECT_NE(verdict.explanation.find("потерян знак"), std::string::npos)
                << c->name << " " << info.name << " = " << text << ": " << Describe(verdict);
        }
    }
}

// One unit more or less in the last of four digits, towards the exact value.
TEST(SolutionCheck, ASlipInTheLastDigitIsAlmostRight) {
    for (const auto& c : Cases()) {
        for (const QuantityInfo& info : AllQuantities()) {
            if (info.id == Q::df) continue;
            const mpq_class exact = c->oracle.Value(info.id);
            const std::string rounded = Written(exact, 4);
            const StudentValue w = *ParseStudentValue(rounded, DecimalMarks::CommaOrPoint);
            for (const int step : {-1, 1}) {
                if (abs(w.value + step * w.Unit(4) - exact) > w.Unit(4)) continue;
                const std::string text = Written(w.value + step * w.Unit(4), 4);
                // 9,999 + 0,001 has other digits, and 1010 may have three.
                if (ParseStudentValue(text, DecimalMarks::CommaOrPoint)->FewestDigits() != 4)
                    continue;
                const Verdict verdict = c->JudgeOne(info.id, text);
                EXPECT_EQ(verdict.grade, Grade::AlmostRight)
                    << c->name << " " << info.name << " = " << text << " for " << rounded << ": "
                    << Describe(verdict);
            }
        }
    }
}

TEST(SolutionCheck, TableValuesOfTheCriticalPointsAreRight) {
    const Case& c = *Cases().front();
    EXPECT_EQ(c.JudgeOne(Q::t_crit_05, "2,01").grade, Grade::Right);
    EXPECT_EQ(c.JudgeOne(Q::t_crit_05, "2,02").grade, Grade::TableValue);
    EXPECT_EQ(c.JudgeOne(Q::t_crit_01, "2,68").grade, Grade::Right);
    EXPECT_EQ(c.JudgeOne(Q::t_crit_01, "2,70").grade, Grade::TableValue);
    EXPECT_EQ(c.JudgeOne(Q::t_crit_01, "2,7").grade, Grade::Right);
    EXPECT_EQ(c.JudgeOne(Q::t_crit_05, "2,020").grade, Grade::Wrong);
    EXPECT_EQ(c.JudgeOne(Q::t_crit_05, "2,03").grade, Grade::Wrong);
    EXPECT_EQ(c.JudgeOne(Q::t_crit_05, "2,02").explanation, "");
}

// T = 2,0115 lies between the exact 2,0106 and the table's 2,02: with the table value the
// conclusion turns, and the check says so.
TEST(SolutionCheck, ATableValueThatTurnsTheConclusionIsFlagged) {
    const Case& c = *Cases().back();
    ASSERT_EQ(Written(c.oracle.Value(Q::t), 5), "2,0115");
    const Verdict table = c.JudgeOne(Q::t_crit_05, "2,02");
    EXPECT_EQ(table.grade, Grade::TableValue);
    EXPECT_EQ(table.explanation,
              "с этим табличным значением вывод о значимости другой, чем с точным 2,0106");
    EXPECT_EQ(c.JudgeOne(Q::t_crit_05, "2,01").explanation, "");
    EXPECT_EQ(Cases().front()->JudgeOne(Q::t_crit_05, "2,02").explanation, "");
    const std::size_t conclusion = *FindCheckItem("conclusion");
    AnswerSheet sheet(CheckItems().size());
    sheet[conclusion] = "значим";
    EXPECT_EQ(c.check.Judge(sheet).items[conclusion]->grade, Grade::Right);
    sheet[conclusion] = "не значим";
    EXPECT_EQ(c.check.Judge(sheet).items[conclusion]->grade, Grade::Wrong);
    sheet[ItemIndex(Q::t_crit_05)] = "2,02";
    const Verdict followed = *c.check.Judge(sheet).items[conclusion];
    EXPECT_EQ(followed.grade, Grade::RightGivenRounding);
    EXPECT_EQ(followed.explanation, "расхождение из-за округления tкр(0,05; 48) до 2,02");
}

// Σxy off by 100: every step that uses it follows from it, and the summary points at Σxy.
TEST(SolutionCheck, AnErrorIsCarriedForward) {
    for (const auto& c : Cases()) {
        const Oracle& v = c->oracle;
        const mpq_class sumXy = v.Value(Q::sum_xy) + 100;
        const mpq_class meanXy = sumXy / 50;
        const mpq_class mu = meanXy - v.Value(Q::mean_x) * v.Value(Q::mean_y);
        const mpq_class R = mu * 50 / 49;
        const mpq_class a1 = mu / v.Value(Q::var_x);
        const Answers answers = {
            {Q::sum_xy, Written(sumXy, 8)}, {Q::mean_xy, Written(meanXy, 7)},
            {Q::mu_xy, Written(mu, 6)},     {Q::R, Written(R, 6)},
            {Q::a1, Written(a1, 6)},        {Q::mean_x, Written(v.Value(Q::mean_x), 6)}};
        const SheetVerdict verdicts = c->Judge(answers);
        EXPECT_EQ(verdicts.summary, "Верно 1 из 6; первая ошибка: Σxy") << c->name;
        for (const Q q : {Q::mean_xy, Q::mu_xy, Q::R, Q::a1}) {
            const Verdict& verdict = *verdicts.items[ItemIndex(q)];
            EXPECT_EQ(verdict.Words(SampleSize), "неверно, но следует из вашего значения Σxy")
                << c->name << " " << Name(q);
        }
        EXPECT_FALSE(verdicts.AllAccepted());
    }
}

// A step worked from the student's own values rounded to four digits, kept to six.
struct RoundingCase {
    Quantity q;
    std::vector<Quantity> inputs;
    std::function<mpq_class(const std::map<Quantity, mpq_class>&)> formula;
};

std::vector<RoundingCase> Roundings() {
    using In = std::map<Quantity, mpq_class>;
    return {
        {Q::var_x,
         {Q::mean_x2, Q::mean_x},
         [](const In& i) {
             return mpq_class(i.at(Q::mean_x2) - i.at(Q::mean_x) * i.at(Q::mean_x));
         }},
        {Q::s2_y, {Q::var_y}, [](const In& i) { return mpq_class(i.at(Q::var_y) * 50 / 49); }},
        {Q::sd_x, {Q::var_x}, [](const In& i) { return OracleSqrt(i.at(Q::var_x)); }},
        {Q::s_y, {Q::s2_y}, [](const In& i) { return OracleSqrt(i.at(Q::s2_y)); }},
        {Q::mu_xy,
         {Q::mean_xy, Q::mean_x, Q::mean_y},
         [](const In& i) {
             return mpq_class(i.at(Q::mean_xy) - i.at(Q::mean_x) * i.at(Q::mean_y));
         }},
        {Q::R, {Q::mu_xy}, [](const In& i) { return mpq_class(i.at(Q::mu_xy) * 50 / 49); }},
        {Q::r,
         {Q::mu_xy, Q::sd_x, Q::sd_y},
         [](const In& i) { return mpq_class(i.at(Q::mu_xy) / (i.at(Q::sd_x) * i.at(Q::sd_y))); }},
        {Q::r,
         {Q::R, Q::s_x, Q::s_y},
         [](const In& i) { return mpq_class(i.at(Q::R) / (i.at(Q::s_x) * i.at(Q::s_y))); }},
        {Q::a1,
         {Q::mu_xy, Q::var_x},
         [](const In& i) { return mpq_class(i.at(Q::mu_xy) / i.at(Q::var_x)); }},
        {Q::a1,
         {Q::r, Q::s_x, Q::s_y},
         [](const In& i) { return mpq_class(i.at(Q::r) * i.at(Q::s_y) / i.at(Q::s_x)); }},
        {Q::a0,
         {Q::mean_y, Q::a1, Q::mean_x},
         [](const In& i) { return mpq_class(i.at(Q::mean_y) - i.at(Q::a1) * i.at(Q::mean_x)); }},
        {Q::b0,
         {Q::mean_x, Q::b1, Q::mean_y},
         [](const In& i) { return mpq_class(i.at(Q::mean_x) - i.at(Q::b1) * i.at(Q::mean_y)); }},
        {Q::r2, {Q::r}, [](const In& i) { return mpq_class(i.at(Q::r) * i.at(Q::r)); }},
        {Q::t,
         {Q::r},
         [](const In& i) {
             return mpq_class(i.at(Q::r) * OracleSqrt(48) /
                              OracleSqrt(1 - i.at(Q::r) * i.at(Q::r)));
         }},
        {Q::z, {Q::r}, [](const In& i) { return OracleAtanh(i.at(Q::r)); }},
        {Q::p, {Q::t}, [](const In& i) { return OracleStudentP(i.at(Q::t)); }},
        {Q::rho_low_95,
         {Q::z},
         [](const In& i) {
             return OracleTanh(i.at(Q::z) - OracleNormalCritical(false) / OracleSqrt(47));
         }},
    };
}

TEST(SolutionCheck, EarlierRoundingsOfTheStudentAreAccepted) {
    for (const auto& c : Cases()) {
        for (const RoundingCase& rounding : Roundings()) {
            for (const int inputDigits : {3, 4}) {
                Answers answers;
                std::map<Quantity, mpq_class> inputs;
                for (const Q input : rounding.inputs) {
                    answers[input] = Written(c->oracle.Value(input), inputDigits);
                    inputs[input] =
                        ParseStudentValue(answers[input], DecimalMarks::CommaOrPoint)->value;
                }
                answers[rounding.q] = Written(rounding.formula(inputs), 6);
                const Verdict verdict = *c->Judge(answers).items[ItemIndex(rounding.q)];
                EXPECT_TRUE(verdict.Accepted())
                    << c->name << " " << Name(rounding.q) << " = " << answers[rounding.q] << " at "
                    << inputDigits << ": " << Describe(verdict);
                if (verdict.grade == Grade::RightGivenRounding) {
                    EXPECT_EQ(verdict.explanation.rfind("расхождение из-за округления ", 0), 0u)
                        << verdict.explanation;
                }
            }
        }
    }
}

TEST(SolutionCheck, TheRoundedInputIsNamed) {
    const Case& c = *Cases().front();
    const std::string meanX = Written(c.oracle.Value(Q::mean_x), 2);  // "22"
    const mpq_class var = c.oracle.Value(Q::mean_x2) -
                          ParseStudentValue(meanX, DecimalMarks::CommaOrPoint)->value *
                              ParseStudentValue(meanX, DecimalMarks::CommaOrPoint)->value;
    const SheetVerdict verdicts = c.Judge({{Q::mean_x, meanX}, {Q::var_x, Written(var, 5)}});
    const Verdict& verdict = *verdicts.items[ItemIndex(Q::var_x)];
    EXPECT_EQ(verdict.grade, Grade::RightGivenRounding) << Describe(verdict);
    EXPECT_EQ(verdict.explanation, "расхождение из-за округления x̄ до " + meanX);
}

// Far from the exact value and from every mistake the table above knows: never accepted, and
// no mistake is named for it.
TEST(SolutionCheck, RandomWrongValuesAreNeverAcceptedNorMisnamed) {
    std::mt19937 random(20261225);
    std::uniform_real_distribution<double> factor(1.05, 4.0);
    for (const auto& c : Cases()) {
        for (const QuantityInfo& info : AllQuantities()) {
            std::vector<mpq_class> known = {c->oracle.Value(info.id), -c->oracle.Value(info.id)};
            for (const MistakeCase& mistake : Mistakes()) {
                if (mistake.q == info.id) known.push_back(mistake.value(c->oracle));
            }
            for (int trial = 0; trial < 40; ++trial) {
                mpq_class candidate = c->oracle.Value(info.id) * mpq_class(factor(random));
                if (trial % 2) candidate = 1 / candidate;
                if (trial % 3 == 0) candidate = -candidate;
                if (candidate == 0) candidate = mpq_class(factor(random));
                const bool nearKnown =
                    std::any_of(known.begin(), known.end(), [&](const mpq_class& k) {
                        return abs(candidate - k) <= abs(k) / 20 + mpq_class(1, 100000);
                    });
                if (nearKnown) continue;
                const std::string text = Written(candidate, 4);
                const Verdict verdict = c->JudgeOne(info.id, text);
                EXPECT_EQ(verdict.grade, Grade::Wrong)
                    << c->name << " " << info.name << " = " << text << ": " << Describe(verdict);
                EXPECT_EQ(verdict.explanation, "") << c->name << " " << info.name << " = " << text;
            }
        }
    }
}

TEST(SolutionCheck, WordAnswers) {
    for (const auto& c : Cases()) {
        const std::size_t strength = *FindCheckItem("strength"),
                          conclusion = *FindCheckItem("conclusion");
        AnswerSheet sheet(CheckItems().size());
        sheet[strength] = c->solution.Strength();
        sheet[conclusion] = *c->solution.Significant(false) ? "Значим" : "не  значим.";
        const SheetVerdict right = c->check.Judge(sheet);
        EXPECT_EQ(right.items[strength]->grade, Grade::Right) << c->name << " " << sheet[strength];
        EXPECT_EQ(right.items[conclusion]->grade, Grade::Right) << c->name;
        sheet[conclusion] = *c->solution.Significant(false) ? "не значим" : "значим";
        EXPECT_EQ(c->check.Judge(sheet).items[conclusion]->grade, Grade::Wrong) << c->name;
        sheet[conclusion] = "может быть";
        EXPECT_EQ(c->check.Judge(sheet).items[conclusion]->grade, Grade::NotUnderstood) << c->name;
    }
    const Case& direct = *Cases().front();  // r = 0,946: прямая весьма высокая
    const std::size_t strength = *FindCheckItem("связь");
    AnswerSheet sheet(CheckItems().size());
    sheet[strength] = "прямая высокая";
    EXPECT_EQ(direct.check.Judge(sheet).items[strength]->grade, Grade::Wrong);
    sheet[ItemIndex(Q::r)] = "0,85";
    EXPECT_EQ(direct.check.Judge(sheet).items[strength]->Words(SampleSize),
              "неверно, но следует из вашего значения r(x,y)");
    sheet[strength] = "Связь обратная, весьма высокая";
    sheet[ItemIndex(Q::r)] = "";
    EXPECT_EQ(direct.check.Judge(sheet).items[strength]->grade, Grade::Wrong);
}

TEST(SolutionCheck, TheSummaryCountsAndPointsAtTheFirstError) {
    const Case& c = *Cases().front();
    const Oracle& v = c.oracle;
    const SheetVerdict verdicts = c.Judge({{Q::sum_x, Written(v.Value(Q::sum_x), 5)},
                                           {Q::mean_x, Written(v.Value(Q::mean_x), 4)},
                                           {Q::s2_x, Written(v.Value(Q::var_x), 4)},
                                           {Q::s_x, Written(v.Value(Q::s_x), 4)},
                                           {Q::r, "0,5"}});
    EXPECT_EQ(verdicts.summary, "Верно 3 из 5; первая ошибка: s²ₓ");
    EXPECT_EQ(verdicts.items[ItemIndex(Q::r)]->explanation, "после первой ошибки: s²ₓ");
    EXPECT_EQ(c.Judge({}).summary, "Ответов нет: ничего не принято");
}

// The mistakes of a sample of other than 50 pairs are worked out in its own n.
struct SizedMistakeCase {
    Quantity q;
    std::function<mpq_class(const WorkedSolution&)> written;  // what the student wrote
    Grade grade;
    const char* explanation;
};

class SizedSampleMistake : public testing::TestWithParam<SizedMistakeCase> {};

TEST_P(SizedSampleMistake, IsNamedInTheSamplesOwnN) {
    SetDecimalMark(',');
    std::vector<CellTextPair> pairs;
    for (int i = 1; i <= 12; ++i)
        pairs.push_back({std::to_string(i * 37 % 11) + ",5", std::to_string(3 * i % 7), 0});
    const WorkedSolution solution = WorkedSolution::Solve(pairs);
    const SolutionCheck check(solution);
    AnswerSheet sheet(CheckItems().size());
    sheet[ItemIndex(GetParam().q)] = Written(GetParam().written(solution), 6);
    const Verdict verdict = *check.Judge(sheet).items[ItemIndex(GetParam().q)];
    EXPECT_EQ(verdict.grade, GetParam().grade) << Describe(verdict);
    EXPECT_EQ(verdict.explanation, GetParam().explanation);
}

INSTANTIATE_TEST_SUITE_P(
    TwelvePairs, SizedSampleMistake,
    testing::Values(
        SizedMistakeCase{Q::mean_x, [](const auto& s) { return *s.Rational(Q::sum_x) / 11; },
                         Grade::Wrong, "деление на n − 1 вместо n"},
        SizedMistakeCase{Q::mean_x, [](const auto& s) { return *s.Rational(Q::sum_x) / 12; },
                         Grade::Right, ""},
        SizedMistakeCase{Q::df, [](const auto&) { return mpq_class(11); }, Grade::Wrong,
                         "k = n − 1 вместо n − 2"},
        SizedMistakeCase{Q::df, [](const auto&) { return mpq_class(10); }, Grade::Right, ""},
        SizedMistakeCase{Q::var_x, [](const auto& s) { return *s.Rational(Q::s2_x); }, Grade::Wrong,
                         "s²ₓ вместо Dв(x) (делитель n − 1 вместо n)"},
        // t(0,975; 10) = 2,228138…; the printed table's 2,01 is that of k = 48.
        SizedMistakeCase{Q::t_crit_05, [](const auto&) { return mpq_class(222814, 100000); },
                         Grade::Right, ""},
        SizedMistakeCase{Q::t_crit_05, [](const auto&) { return mpq_class(201, 100); },
                         Grade::Wrong, ""}));

}  // namespace
