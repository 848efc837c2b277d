// SPDX-License-Identifier: GPL-3.0-or-later
#include "formulas.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string_view>

#include "solution/critical_values.h"
#include "solution/worked_solution.h"

namespace {

using Q = Quantity;
using Compute = std::function<Enclosure(const FormulaValues&)>;

// u(1 − α/2) at the check's precision.
Enclosure NormalQuantile(const mpq_class& alpha) {
    Enclosure u;
    EncloseNormalQuantile(u.Get(), alpha, Enclosure::Bits);
    return u;
}

// The normal quantiles of Fisher's interval, u(0,975) = 1,95996… and u(0,995) = 2,57583…, and
// u(0,95) = 1,64485… that a student may take by mistake: each worked out once.
const Enclosure& NormalQuantile975() {
    static const Enclosure quantile = NormalQuantile(mpq_class(1, 20));
    return quantile;
}
const Enclosure& NormalQuantile995() {
    static const Enclosure quantile = NormalQuantile(mpq_class(1, 100));
    return quantile;
}
const Enclosure& NormalQuantile95() {
    static const Enclosure quantile = NormalQuantile(mpq_class(1, 10));
    return quantile;
}

// Records the quantities a formula reads; the values it hands out do not matter.
class InputRecorder : public FormulaValues {
public:
    Enclosure Of(Quantity q) const override {
        if (std::find(inputs.begin(), inputs.end(), q) == inputs.end()) inputs.push_back(q);
        return Exact(2);
    }
    mutable std::vector<Quantity> inputs;
};

Formula MakeFormula(Compute compute) {
    InputRecorder recorder;
    compute(recorder);
    return {std::move(recorder.inputs), std::move(compute)};
}

std::string Sym(Quantity q) {
    return std::string(PlainSymbol(q));
}

// The student wrote the value of `other` where q was asked.
Mistake Instead(Quantity other, Quantity q, std::string_view why) {
    return {Sym(other) + " вместо " + Sym(q) + " (" + std::string(why) + ")",
            MakeFormula([other](const FormulaValues& v) { return v.Of(other); })};
}

Mistake Named(std::string description, Compute compute) {
    return {std::move(description), MakeFormula(std::move(compute))};
}

struct Rules {
    std::map<Quantity, std::vector<Formula>> formulas;
    std::map<Quantity, std::vector<Mistake>> mistakes;

    void Formulas(Quantity q, std::vector<Compute> computes) {
        for (Compute& compute : computes) formulas[q].push_back(MakeFormula(std::move(compute)));
    }
    void Mistakes(Quantity q, std::vector<Mistake> list) {
        for (Mistake& mistake : list) mistakes[q].push_back(std::move(mistake));
    }
};

// (Σa² − (Σa)²/n) / divisor: the variance straight from the sums.
Compute FromSums(Quantity sum, Quantity sumOfSquares, long divisor, long N) {
    return [=](const FormulaValues& v) {
        return (v.Of(sumOfSquares) - Square(v.Of(sum)) / Exact(N)) / Exact(divisor);
    };
}

void AddSumsAndMeans(Rules& rules, long N) {
    rules.Mistakes(Q::sum_x2,
                   {Named("(" + Sym(Q::sum_x) + ")² вместо " + Sym(Q::sum_x2),
                          [=](const FormulaValues& v) { return Square(v.Of(Q::sum_x)); })});
    rules.Mistakes(Q::sum_y2,
                   {Named("(" + Sym(Q::sum_y) + ")² вместо " + Sym(Q::sum_y2),
                          [=](const FormulaValues& v) { return Square(v.Of(Q::sum_y)); })});
    rules.Mistakes(
        Q::sum_xy,
        {Named(Sym(Q::sum_x) + "·" + Sym(Q::sum_y) + " вместо " + Sym(Q::sum_xy),
               [=](const FormulaValues& v) { return v.Of(Q::sum_x) * v.Of(Q::sum_y); })});
    const std::pair<Quantity, Quantity> means[] = {{Q::mean_x, Q::sum_x},
                                                   {Q::mean_y, Q::sum_y},
                                                   {Q::mean_x2, Q::sum_x2},
                                                   {Q::mean_y2, Q::sum_y2},
                                                   {Q::mean_xy, Q::sum_xy}};
    for (const auto& pair : means) {
        const Quantity mean = pair.first, sum = pair.second;
        rules.Formulas(mean, {[=](const FormulaValues& v) { return v.Of(sum) / Exact(N); }});
        rules.Mistakes(mean, {Named("деление на n − 1 вместо n", [=](const FormulaValues& v) {
                           return v.Of(sum) / Exact(N - 1);
                       })});
    }
    const std::pair<Quantity, Quantity> squares[] = {{Q::mean_x2, Q::mean_x},
                                                     {Q::mean_y2, Q::mean_y}};
    for (const auto& pair : squares) {
        const Quantity meanOfSquares = pair.first, mean = pair.second;
        rules.Mistakes(meanOfSquares,
                       {Named(Sym(mean) + "² вместо " + Sym(meanOfSquares) +
                                  " (квадрат среднего вместо среднего квадратов)",
                              [=](const FormulaValues& v) { return Square(v.Of(mean)); })});
    }
    rules.Mistakes(
        Q::mean_xy,
        {Named(Sym(Q::mean_x) + "·" + Sym(Q::mean_y) + " вместо " + Sym(Q::mean_xy) +
                   " (произведение средних вместо среднего произведений)",
               [=](const FormulaValues& v) { return v.Of(Q::mean_x) * v.Of(Q::mean_y); })});
}

struct Axis {
    Quantity sum, sumOfSquares, mean, meanOfSquares, var, s2, sd, s;
};

void AddSpread(Rules& rules, const Axis& a, long N) {
    rules.Formulas(a.var, {[=](const FormulaValues& v) {
                               return v.Of(a.meanOfSquares) - Square(v.Of(a.mean));
                           },
                           FromSums(a.sum, a.sumOfSquares, N, N)});
    rules.Formulas(a.s2, {[=](const FormulaValues& v) { return v.Of(a.var) * Exact(N, N - 1); },
                          FromSums(a.sum, a.sumOfSquares, N - 1, N),
                          [=](const FormulaValues& v) {
                              return (v.Of(a.meanOfSquares) - Square(v.Of(a.mean))) *
                                     Exact(N, N - 1);
                          }});
    rules.Formulas(a.sd,
                   {[=](const FormulaValues& v) { return Sqrt(v.Of(a.var)); },
                    [=](const FormulaValues& v) { return Sqrt(v.Of(a.s2) * Exact(N - 1, N)); }});
    rules.Formulas(a.s,
                   {[=](const FormulaValues& v) { return Sqrt(v.Of(a.s2)); },
                    [=](const FormulaValues& v) { return Sqrt(v.Of(a.var) * Exact(N, N - 1)); }});
    rules.Mistakes(a.var, {Instead(a.s2, a.var, "делитель n − 1 вместо n"),
                           Instead(a.sd, a.var, "σ вместо σ²"),
                           Instead(a.meanOfSquares, a.var, "не вычтен квадрат среднего")});
    rules.Mistakes(
        a.s2, {Instead(a.var, a.s2, "делитель n вместо n − 1"), Instead(a.s, a.s2, "s вместо s²")});
    rules.Mistakes(
        a.sd, {Instead(a.s, a.sd, "делитель n − 1 вместо n"), Instead(a.var, a.sd, "σ² вместо σ")});
    rules.Mistakes(
        a.s, {Instead(a.sd, a.s, "делитель n вместо n − 1"), Instead(a.s2, a.s, "s² вместо s")});
}

void AddCorrelation(Rules& rules, long N) {
    rules.Formulas(Q::mu_xy,
                   {[=](const FormulaValues& v) {
                        return v.Of(Q::mean_xy) - v.Of(Q::mean_x) * v.Of(Q::mean_y);
                    },
                    [=](const FormulaValues& v) {
                        return (v.Of(Q::sum_xy) - v.Of(Q::sum_x) * v.Of(Q::sum_y) / Exact(N)) /
                               Exact(N);
                    }});
    rules.Formulas(Q::R,
                   {[=](const FormulaValues& v) { return v.Of(Q::mu_xy) * Exact(N, N - 1); },
                    [=](const FormulaValues& v) {
                        return (v.Of(Q::sum_xy) - v.Of(Q::sum_x) * v.Of(Q::sum_y) / Exact(N)) /
                               Exact(N - 1);
                    }});
    rules.Mistakes(Q::mu_xy, {Instead(Q::R, Q::mu_xy, "делитель n − 1 вместо n")});
    // R's output, and English, call the correlation coefficient R.
    rules.Mistakes(Q::R, {Instead(Q::mu_xy, Q::R, "делитель n вместо n − 1"),
                          Named(Sym(Q::R) + " здесь — корреляционный момент; коэффициент "
                                            "корреляции — r",
                                [](const FormulaValues& v) { return v.Of(Q::r); })});
    rules.Formulas(
        Q::r,
        {[=](const FormulaValues& v) { return v.Of(Q::mu_xy) / (v.Of(Q::sd_x) * v.Of(Q::sd_y)); },
         [=](const FormulaValues& v) { return v.Of(Q::R) / (v.Of(Q::s_x) * v.Of(Q::s_y)); },
         [=](const FormulaValues& v) {
             return v.Of(Q::mu_xy) / Sqrt(v.Of(Q::var_x) * v.Of(Q::var_y));
         },
         [=](const FormulaValues& v) { return v.Of(Q::R) / Sqrt(v.Of(Q::s2_x) * v.Of(Q::s2_y)); }});
    rules.Mistakes(Q::r, {Instead(Q::r2, Q::r, "r² вместо r"),
                          Named("делители n и n − 1 смешаны: " + Sym(Q::mu_xy) + " / (" +
                                    Sym(Q::s_x) + "·" + Sym(Q::s_y) + ")",
                                [=](const FormulaValues& v) {
                                    return v.Of(Q::mu_xy) / (v.Of(Q::s_x) * v.Of(Q::s_y));
                                }),
                          Named("делители n и n − 1 смешаны: " + Sym(Q::R) + " / (" + Sym(Q::sd_x) +
                                    "·" + Sym(Q::sd_y) + ")",
                                [=](const FormulaValues& v) {
                                    return v.Of(Q::R) / (v.Of(Q::sd_x) * v.Of(Q::sd_y));
                                })});
    rules.Formulas(Q::r2, {[=](const FormulaValues& v) { return Square(v.Of(Q::r)); }});
    rules.Mistakes(Q::r2, {Instead(Q::r, Q::r2, "r вместо r²")});
}

struct Line {
    Quantity slope, intercept, otherSlope, otherIntercept;
    Quantity var, s2, sd, s, otherSd, otherS, meanOfAxis, meanOfOther;
};

void AddLine(Rules& rules, const Line& l, std::string_view ownName, std::string_view otherName) {
    rules.Formulas(
        l.slope, {[=](const FormulaValues& v) { return v.Of(Q::mu_xy) / v.Of(l.var); },
                  [=](const FormulaValues& v) { return v.Of(Q::R) / v.Of(l.s2); },
                  [=](const FormulaValues& v) { return v.Of(Q::r) * v.Of(l.otherSd) / v.Of(l.sd); },
                  [=](const FormulaValues& v) { return v.Of(Q::r) * v.Of(l.otherS) / v.Of(l.s); }});
    rules.Formulas(l.intercept, {[=](const FormulaValues& v) {
                       return v.Of(l.meanOfOther) - v.Of(l.slope) * v.Of(l.meanOfAxis);
                   }});
    const std::string swapped = "перепутаны " + Sym(l.slope) + " и " + Sym(l.intercept);
    const std::string otherLine = std::string("взята линия ") + std::string(otherName) +
                                  " вместо линии " + std::string(ownName);
    rules.Mistakes(l.slope,
                   {Named(swapped, [=](const FormulaValues& v) { return v.Of(l.intercept); }),
                    Instead(l.otherSlope, l.slope, otherLine),
                    Named("делители n и n − 1 смешаны: " + Sym(Q::mu_xy) + " / " + Sym(l.s2),
                          [=](const FormulaValues& v) { return v.Of(Q::mu_xy) / v.Of(l.s2); }),
                    Named("делители n и n − 1 смешаны: " + Sym(Q::R) + " / " + Sym(l.var),
                          [=](const FormulaValues& v) { return v.Of(Q::R) / v.Of(l.var); })});
    rules.Mistakes(
        l.intercept,
        {Named(swapped, [=](const FormulaValues& v) { return v.Of(l.slope); }),
         Instead(l.otherIntercept, l.intercept, otherLine),
         Named("знак: " + Sym(l.meanOfOther) + " + " + Sym(l.slope) + "·" + Sym(l.meanOfAxis) +
                   " вместо " + Sym(l.meanOfOther) + " − " + Sym(l.slope) + "·" + Sym(l.meanOfAxis),
               [=](const FormulaValues& v) {
                   return v.Of(l.meanOfOther) + v.Of(l.slope) * v.Of(l.meanOfAxis);
               })});
}

// The two-sided p of T with k = n − 2 degrees of freedom: 1 − P(|T'| < |T|).
Enclosure TwoSidedP(const Enclosure& t, const StudentLaw& law) {
    Enclosure within;
    law.EncloseA(within.Get(), Abs(t).Get());
    return Exact(1) - within;
}

Enclosure TStatistic(const Enclosure& r, long freedom) {
    return r * Sqrt(Exact(freedom)) / Sqrt(Exact(1) - Square(r));
}

void AddTest(Rules& rules, long N) {
    rules.Formulas(Q::t, {[=](const FormulaValues& v) { return TStatistic(v.Of(Q::r), N - 2); },
                          [=](const FormulaValues& v) {
                              return v.Of(Q::r) * Sqrt(Exact(N - 2)) / Sqrt(Exact(1) - v.Of(Q::r2));
                          }});
    rules.Mistakes(
        Q::t, {Named("√n вместо √(n − 2)",
                     [=](const FormulaValues& v) { return TStatistic(v.Of(Q::r), N); }),
               Named("нет корня в знаменателе: r·√(n − 2) / (1 − r²)", [=](const FormulaValues& v) {
                   return v.Of(Q::r) * Sqrt(Exact(N - 2)) / (Exact(1) - Square(v.Of(Q::r)));
               })});
    const StudentLaw law(N - 2);
    rules.Formulas(Q::p, {[=](const FormulaValues& v) { return TwoSidedP(v.Of(Q::t), law); }});
    const std::string freedom = std::to_string(N - 2);
    rules.Mistakes(Q::df, {Named("k = n − 1 вместо n − 2",
                                 [=](const FormulaValues&) { return Exact(N - 1); })});
    rules.Mistakes(Q::t_crit_05,
                   {Named("квантиль нормального распределения u(0,975) = 1,96 вместо t_кр(0,05; " +
                              freedom + ")",
                          [=](const FormulaValues&) { return NormalQuantile975(); })});
    rules.Mistakes(Q::t_crit_01,
                   {Named("квантиль нормального распределения u(0,995) = 2,58 вместо t_кр(0,01; " +
                              freedom + ")",
                          [=](const FormulaValues&) { return NormalQuantile995(); })});
    rules.Formulas(Q::r_crit_05, {[=](const FormulaValues& v) {
                       const Enclosure t = v.Of(Q::t_crit_05);
                       return t / Sqrt(Exact(N - 2) + Square(t));
                   }});
}

Enclosure Fisher(const Enclosure& r) {
    return Exact(1, 2) * Log((Exact(1) + r) / (Exact(1) - r));
}

// One end of Fisher's interval: th(z ± u/√(n − 3)).
struct End {
    Quantity end;
    int sign;
    const Enclosure& (*u)();
    Quantity t;
    const char* uName;
};

void AddInterval(Rules& rules, long N) {
    rules.Formulas(Q::z, {[=](const FormulaValues& v) { return Fisher(v.Of(Q::r)); }});
    rules.Mistakes(Q::z,
                   {Named("нет множителя ½: ln((1 + r)/(1 − r))", [=](const FormulaValues& v) {
                       return Log((Exact(1) + v.Of(Q::r)) / (Exact(1) - v.Of(Q::r)));
                   })});
    const End ends[] = {{Q::rho_low_95, -1, NormalQuantile975, Q::t_crit_05, "u(0,975)"},
                        {Q::rho_high_95, 1, NormalQuantile975, Q::t_crit_05, "u(0,975)"},
                        {Q::rho_low_99, -1, NormalQuantile995, Q::t_crit_01, "u(0,995)"},
                        {Q::rho_high_99, 1, NormalQuantile995, Q::t_crit_01, "u(0,995)"}};
    // Of three pairs the interval is not defined (√(n − 3) = 0), nor are its mistakes.
    if (N == static_cast<long>(FewestPairs)) return;
    for (const End& e : ends) {
        const auto shifted = [e](const Enclosure& z, const Enclosure& u, long size) {
            const Enclosure step = u / Sqrt(Exact(size));
            return e.sign < 0 ? z - step : z + step;
        };
        rules.Formulas(
            e.end, {[=](const FormulaValues& v) { return Tanh(shifted(v.Of(Q::z), e.u(), N - 3)); },
                    [=](const FormulaValues& v) {
                        return Tanh(shifted(Fisher(v.Of(Q::r)), e.u(), N - 3));
                    }});
        std::vector<Mistake> mistakes = {
            Named("квантиль t вместо квантиля нормального распределения " + std::string(e.uName),
                  [=](const FormulaValues& v) {
                      return Tanh(shifted(v.Of(Q::z), v.Of(e.t), N - 3));
                  }),
            Named("не сделан обратный переход ρ = th z",
                  [=](const FormulaValues& v) { return shifted(v.Of(Q::z), e.u(), N - 3); }),
            Named("√n вместо √(n − 3)",
                  [=](const FormulaValues& v) { return Tanh(shifted(v.Of(Q::z), e.u(), N)); })};
        if (e.u == NormalQuantile975) {
            mistakes.push_back(Named(
                "квантиль u(0,95) = 1,645 вместо u(0,975) = 1,96", [=](const FormulaValues& v) {
                    return Tanh(shifted(v.Of(Q::z), NormalQuantile95(), N - 3));
                }));
        }
        rules.Mistakes(e.end, std::move(mistakes));
    }
}

void AddResiduals(Rules& rules, long N) {
    // Σe² = n·D_B(y)·(1 − r²) for the least-squares line.
    rules.Formulas(
        Q::s_e, {[=](const FormulaValues& v) {
            return Sqrt(Exact(N) * v.Of(Q::var_y) * (Exact(1) - Square(v.Of(Q::r))) / Exact(N - 2));
        }});
    rules.Mistakes(Q::s_e, {Named("делитель n вместо n − 2", [=](const FormulaValues& v) {
                       return Sqrt(v.Of(Q::var_y) * (Exact(1) - Square(v.Of(Q::r))));
                   })});
    rules.Formulas(Q::se_a1, {[=](const FormulaValues& v) {
                       return v.Of(Q::s_e) / Sqrt(Exact(N) * v.Of(Q::var_x));
                   }});
    rules.Formulas(Q::se_a0, {[=](const FormulaValues& v) {
                       return v.Of(Q::s_e) * Sqrt(v.Of(Q::mean_x2) / (Exact(N) * v.Of(Q::var_x)));
                   }});
}

// t(1 − α/2; freedom) at the check's precision.
Enclosure StudentCritical(long freedom, bool atOnePercent) {
    Enclosure t;
    EncloseStudentCritical(t.Get(), static_cast<int>(freedom), atOnePercent, Enclosure::Bits);
    return t;
}

void AddRegression(Rules& rules, long N) {
    rules.Mistakes(Q::F, {Named("n вместо n − 2: r² / (1 − r²)·n", [=](const FormulaValues& v) {
                       const Enclosure r2 = Square(v.Of(Q::r));
                       return r2 / (Exact(1) - r2) * Exact(N);
                   })});
    for (const auto& [critical, atOnePercent] :
         {std::pair{Q::t_crit_05, false}, std::pair{Q::t_crit_01, true}}) {
        rules.Mistakes(
            critical,
            {Named("k = n − 1 вместо n − 2 степеней свободы",
                   [=](const FormulaValues&) { return StudentCritical(N - 1, atOnePercent); }),
             Named("k = n вместо n − 2 степеней свободы",
                   [=](const FormulaValues&) { return StudentCritical(N, atOnePercent); })});
    }
    rules.Mistakes(Q::A, {Named("A в долях, а не в процентах: без множителя 100 %",
                                [](const FormulaValues& v) { return v.Of(Q::A) / Exact(100); })});
    rules.Mistakes(Q::elasticity,
                   {Named("a0 вместо a1: a0·x̄ / ȳ",
                          [](const FormulaValues& v) {
                              return v.Of(Q::a0) * v.Of(Q::mean_x) / v.Of(Q::mean_y);
                          }),
                    Named("x̄ и ȳ переставлены: a1·ȳ / x̄", [](const FormulaValues& v) {
                        return v.Of(Q::a1) * v.Of(Q::mean_y) / v.Of(Q::mean_x);
                    })});
    const std::string atMean = "прогноз при x̄ вместо xp = k·x̄";
    rules.Mistakes(Q::xp, {Named(atMean, [](const FormulaValues& v) { return v.Of(Q::mean_x); })});
    rules.Mistakes(Q::yp, {Named(atMean, [](const FormulaValues& v) {
                       return v.Of(Q::a0) + v.Of(Q::a1) * v.Of(Q::mean_x);
                   })});
    const std::string meanForIndividual =
        "интервал для среднего вместо индивидуального значения: нет «1 +» под корнем";
    const std::string individualForMean =
        "интервал для индивидуального значения вместо среднего: лишнее «1 +» под корнем";
    rules.Mistakes(Q::m_yp, {Named(meanForIndividual,
                                   [](const FormulaValues& v) { return v.Of(Q::m_yp_mean); })});
    rules.Mistakes(Q::m_yp_mean, {Named(individualForMean,
                                        [](const FormulaValues& v) { return v.Of(Q::m_yp); })});
    struct Bound {
        Quantity end;
        int sign;
        Quantity error;
        const std::string& description;
    };
    const Bound bounds[] = {{Q::yp_low_95, -1, Q::m_yp_mean, meanForIndividual},
                            {Q::yp_high_95, 1, Q::m_yp_mean, meanForIndividual},
                            {Q::yp_mean_low_95, -1, Q::m_yp, individualForMean},
                            {Q::yp_mean_high_95, 1, Q::m_yp, individualForMean}};
    for (const Bound& b : bounds) {
        rules.Mistakes(b.end, {Named(b.description, [b](const FormulaValues& v) {
                           return v.Of(Q::yp) + Exact(b.sign) * v.Of(Q::t_crit_05) * v.Of(b.error);
                       })});
    }
}

Rules BuildRules(long N) {
    Rules built;
    AddSumsAndMeans(built, N);
    AddSpread(built,
              {Q::sum_x, Q::sum_x2, Q::mean_x, Q::mean_x2, Q::var_x, Q::s2_x, Q::sd_x, Q::s_x}, N);
    AddSpread(built,
              {Q::sum_y, Q::sum_y2, Q::mean_y, Q::mean_y2, Q::var_y, Q::s2_y, Q::sd_y, Q::s_y}, N);
    AddCorrelation(built, N);
    AddLine(built,
            {Q::a1, Q::a0, Q::b1, Q::b0, Q::var_x, Q::s2_x, Q::sd_x, Q::s_x, Q::sd_y, Q::s_y,
             Q::mean_x, Q::mean_y},
            "y на x", "x на y");
    AddLine(built,
            {Q::b1, Q::b0, Q::a1, Q::a0, Q::var_y, Q::s2_y, Q::sd_y, Q::s_y, Q::sd_x, Q::s_x,
             Q::mean_y, Q::mean_x},
            "x на y", "y на x");
    AddTest(built, N);
    AddInterval(built, N);
    AddResiduals(built, N);
    AddRegression(built, N);
    return built;
}

// The rules of each sample size asked for, built once: a check of another sample of that size,
// or of the same on another thread, finds them.
const Rules& RulesFor(std::size_t n) {
    static std::mutex guard;
    static std::map<std::size_t, Rules> built;
    const std::lock_guard lock(guard);
    auto found = built.find(n);
    if (found == built.end()) found = built.emplace(n, BuildRules(static_cast<long>(n))).first;
    return found->second;
}

template <typename T>
const std::vector<T>& Find(const std::map<Quantity, std::vector<T>>& table, Quantity q) {
    static const std::vector<T> none;
    const auto found = table.find(q);
    return found == table.end() ? none : found->second;
}

}  // namespace

const std::vector<Formula>& FormulasOf(Quantity q, std::size_t n) {
    return Find(RulesFor(n).formulas, q);
}
bool DependsOn(Quantity q, Quantity input, std::size_t n) {
    const std::vector<Formula>& formulas = FormulasOf(q, n);
    return std::any_of(formulas.begin(), formulas.end(), [=](const Formula& formula) {
        return std::any_of(formula.inputs.begin(), formula.inputs.end(), [=](Quantity read) {
            return read == input || DependsOn(read, input, n);
        });
    });
}

const std::vector<Mistake>& MistakesOf(Quantity q, std::size_t n) {
    return Find(RulesFor(n).mistakes, q);
}
