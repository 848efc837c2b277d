// SPDX-License-Identifier: GPL-3.0-or-later
#include "quantity.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "solution/rich_text.h"

namespace {

using enum Quantity;

constexpr std::array<QuantityInfo, 61> Quantities = {{
    {sum_x, "sum_x", "Σx", "сумма x", "x_{1} + x_{2} + … + x_{n}"},
    {sum_y, "sum_y", "Σy", "сумма y", "y_{1} + y_{2} + … + y_{n}"},
    {sum_x2, "sum_x2", "Σx²", "сумма квадратов x", "x_{1}² + x_{2}² + … + x_{n}²"},
    {sum_y2, "sum_y2", "Σy²", "сумма квадратов y", "y_{1}² + y_{2}² + … + y_{n}²"},
    {sum_xy, "sum_xy", "Σxy", "сумма произведений xy",
     "x_{1}·y_{1} + x_{2}·y_{2} + … + x_{n}·y_{n}"},
    {mean_x, "mean_x", "x̄", "выборочное среднее x", "Σx / n"},
    {mean_y, "mean_y", "ȳ", "выборочное среднее y", "Σy / n"},
    {mean_x2, "mean_x2", "‾{x²}", "среднее квадратов x", "Σx² / n"},
    {mean_y2, "mean_y2", "‾{y²}", "среднее квадратов y", "Σy² / n"},
    {mean_xy, "mean_xy", "‾{xy}", "среднее произведений xy", "Σxy / n"},
    {var_x, "var_x", "D_{в}(x)", "выборочная (смещённая) дисперсия x, делитель n", "‾{x²} − x̄²"},
    {var_y, "var_y", "D_{в}(y)", "выборочная (смещённая) дисперсия y, делитель n", "‾{y²} − ȳ²"},
    {s2_x, "s2_x", "s^{2}_{x}", "исправленная дисперсия x, делитель n − 1", "Σ(x − x̄)² / (n − 1)"},
    {s2_y, "s2_y", "s^{2}_{y}", "исправленная дисперсия y, делитель n − 1", "Σ(y − ȳ)² / (n − 1)"},
    {sd_x, "sd_x", "σ_{в}(x)", "выборочное среднее квадратическое отклонение x", "√D_{в}(x)"},
    {sd_y, "sd_y", "σ_{в}(y)", "выборочное среднее квадратическое отклонение y", "√D_{в}(y)"},
    {s_x, "s_x", "s_{x}", "исправленное среднее квадратическое отклонение x", "√s^{2}_{x}"},
    {s_y, "s_y", "s_{y}", "исправленное среднее квадратическое отклонение y", "√s^{2}_{y}"},
    {mu_xy, "mu_xy", "μ_{xy}", "корреляционный момент, делитель n", "‾{xy} − x̄·ȳ"},
    {R, "R", "R(x,y)", "корреляционный момент, делитель n − 1", "Σ(x − x̄)(y − ȳ) / (n − 1)"},
    {r, "r", "r(x,y)", "выборочный коэффициент корреляции", "R(x,y) / (s_{x}·s_{y})"},
    {a1, "a1", "a1", "угловой коэффициент регрессии y на x", "R(x,y) / s^{2}_{x}"},
    {a0, "a0", "a0", "свободный член регрессии y на x", "ȳ − a1·x̄"},
    {b1, "b1", "b1", "угловой коэффициент регрессии x на y", "R(x,y) / s^{2}_{y}"},
    {b0, "b0", "b0", "свободный член регрессии x на y", "x̄ − b1·ȳ"},
    {r2, "r2", "r²", "коэффициент детерминации", "a1·b1"},
    {t, "t", "T_{набл}", "наблюдаемое значение критерия Стьюдента", "r·√(n − 2) / √(1 − r²)"},
    {df, "df", "k", "число степеней свободы", "n − 2"},
    {t_crit_05, "t_crit_05", "t_{кр}(0,05; 48)", "критическая точка Стьюдента при α = 0,05",
     "t(0,975; 48)"},
    {t_crit_01, "t_crit_01", "t_{кр}(0,01; 48)", "критическая точка Стьюдента при α = 0,01",
     "t(0,995; 48)"},
    {p, "p", "p", "двустороннее p-значение", "P(|T_{48}| ≥ |T_{набл}|)"},
    {r_crit_05, "r_crit_05", "r_{кр}(0,05)", "критическое значение r при α = 0,05",
     "t_{кр} / √(k + t_{кр}²)"},
    {z, "z", "z", "z-преобразование Фишера", "½·ln((1 + r) / (1 − r))"},
    {rho_low_95, "rho_low_95", "ρ_{н}(0,95)", "нижняя граница ρ, γ = 0,95",
     "th(z − u(0,975) / √(n − 3))"},
    {rho_high_95, "rho_high_95", "ρ_{в}(0,95)", "верхняя граница ρ, γ = 0,95",
     "th(z + u(0,975) / √(n − 3))"},
    {rho_low_99, "rho_low_99", "ρ_{н}(0,99)", "нижняя граница ρ, γ = 0,99",
     "th(z − u(0,995) / √(n − 3))"},
    {rho_high_99, "rho_high_99", "ρ_{в}(0,99)", "верхняя граница ρ, γ = 0,99",
     "th(z + u(0,995) / √(n − 3))"},
    {s_e, "s_e", "s_{e}", "стандартная ошибка остатков", "√(Σe² / (n − 2))"},
    {se_a1, "se_a1", "m(a1)", "стандартная ошибка a1", "s_{e} / √Σ(x − x̄)²"},
    {se_a0, "se_a0", "m(a0)", "стандартная ошибка a0", "m(a1)·√‾{x²}"},
    {r2_adj, "r2_adj", "r^{2}_{скорр}", "скорректированный коэффициент детерминации",
     "1 − (1 − r²)·(n − 1) / (n − 2)"},
    {F, "F", "F_{факт}", "F-критерий Фишера уравнения регрессии", "r² / (1 − r²)·(n − 2)"},
    {F_crit_05, "F_crit_05", "F_{табл}(0,05; 1; k)", "табличное значение F при α = 0,05",
     "t_{кр}(0,05; k)²"},
    {m_r, "m_r", "m_{r}", "стандартная ошибка коэффициента корреляции", "√((1 − r²) / (n − 2))"},
    {t_a1, "t_a1", "t_{a1}", "t-статистика a1", "a1 / m(a1)"},
    {t_a0, "t_a0", "t_{a0}", "t-статистика a0", "a0 / m(a0)"},
    {a1_low_95, "a1_low_95", "a1_{н}(0,95)", "нижняя граница a1, γ = 0,95",
     "a1 − t_{кр}(0,05; k)·m(a1)"},
    {a1_high_95, "a1_high_95", "a1_{в}(0,95)", "верхняя граница a1, γ = 0,95",
     "a1 + t_{кр}(0,05; k)·m(a1)"},
    {a0_low_95, "a0_low_95", "a0_{н}(0,95)", "нижняя граница a0, γ = 0,95",
     "a0 − t_{кр}(0,05; k)·m(a0)"},
    {a0_high_95, "a0_high_95", "a0_{в}(0,95)", "верхняя граница a0, γ = 0,95",
     "a0 + t_{кр}(0,05; k)·m(a0)"},
    {A, "A", "‾{A}", "средняя ошибка аппроксимации, %", "(1 / n)·Σ|e / y|·100 %"},
    {elasticity, "elasticity", "‾{Э}", "средний коэффициент эластичности", "a1·x̄ / ȳ"},
    {xp, "xp", "x_{p}", "прогнозное значение x", "k·x̄"},
    {yp, "yp", "ŷ_{p}", "точечный прогноз y", "a0 + a1·x_{p}"},
    {m_yp, "m_yp", "m_{ŷp}", "средняя ошибка прогноза индивидуального значения",
     "s_{e}·√(1 + 1 / n + (x_{p} − x̄)² / Σ(x − x̄)²)"},
    {m_yp_mean, "m_yp_mean", "m_{ȳp}", "средняя ошибка прогноза среднего значения",
     "s_{e}·√(1 / n + (x_{p} − x̄)² / Σ(x − x̄)²)"},
    {yp_low_95, "yp_low_95", "ŷ_{p min}", "нижняя граница прогноза, γ = 0,95",
     "ŷ_{p} − t_{кр}(0,05; k)·m_{ŷp}"},
    {yp_high_95, "yp_high_95", "ŷ_{p max}", "верхняя граница прогноза, γ = 0,95",
     "ŷ_{p} + t_{кр}(0,05; k)·m_{ŷp}"},
    {yp_mean_low_95, "yp_mean_low_95", "ȳ_{p min}",
     "нижняя граница прогноза среднего значения, γ = 0,95", "ŷ_{p} − t_{кр}(0,05; k)·m_{ȳp}"},
    {yp_mean_high_95, "yp_mean_high_95", "ȳ_{p max}",
     "верхняя граница прогноза среднего значения, γ = 0,95", "ŷ_{p} + t_{кр}(0,05; k)·m_{ȳp}"},
    {yp_ratio, "yp_ratio", "γ_{ŷp}", "отношение верхней границы прогноза к нижней",
     "ŷ_{p max} / ŷ_{p min}"},
}};

constexpr bool InEnumerationOrder() {
    for (std::size_t i = 0; i < Quantities.size(); ++i) {
        if (static_cast<std::size_t>(Quantities[i].id) != i) return false;
    }
    return Quantities.back().id == yp_ratio;
}
static_assert(InEnumerationOrder());

// The symbols as the solution wrote them before it set subscripts and bars: answers files and
// scripts written then name quantities so.
constexpr std::array<std::pair<std::string_view, Quantity>, 20> FormerSymbols = {{
    {"(x²)‾", mean_x2},
    {"(y²)‾", mean_y2},
    {"(xy)‾", mean_xy},
    {"D_B(x)", var_x},
    {"D_B(y)", var_y},
    {"s²x", s2_x},
    {"s²y", s2_y},
    {"σ_B(x)", sd_x},
    {"σ_B(y)", sd_y},
    {"s_x", s_x},
    {"s_y", s_y},
    {"T_набл", t},
    {"t_кр(0,05; 48)", t_crit_05},
    {"t_кр(0,01; 48)", t_crit_01},
    {"r_кр(0,05)", r_crit_05},
    {"ρ_н(0,95)", rho_low_95},
    {"ρ_в(0,95)", rho_high_95},
    {"ρ_н(0,99)", rho_low_99},
    {"ρ_в(0,99)", rho_high_99},
    {"s_e", s_e},
}};

}  // namespace

std::span<const QuantityInfo> AllQuantities() {
    return Quantities;
}

const QuantityInfo& Info(Quantity q) {
    return Quantities.at(static_cast<std::size_t>(q));
}

std::string_view PlainSymbol(Quantity q) {
    static const std::array<std::string, Quantities.size()> plain = [] {
        std::array<std::string, Quantities.size()> symbols;
        for (std::size_t i = 0; i < Quantities.size(); ++i)
            symbols[i] = PlainText(RichText::Markup(Quantities[i].symbol));
        return symbols;
    }();
    return plain.at(static_cast<std::size_t>(q));
}

std::string WithFreedom(std::string_view markup, long freedom) {
    std::string text(markup);
    const std::string k = std::to_string(freedom);
    for (std::size_t at = text.find("48"); at != std::string::npos; at = text.find("48", at + 1))
        text.replace(at, 2, k);
    return text;
}

std::string PlainSymbolFor(Quantity q, long freedom) {
    return PlainText(RichText::Markup(WithFreedom(Info(q).symbol, freedom)));
}

std::optional<Quantity> FindQuantity(std::string_view nameOrSymbol) {
    const auto found = std::find_if(Quantities.begin(), Quantities.end(), [&](const auto& info) {
        return info.name == nameOrSymbol || PlainSymbol(info.id) == nameOrSymbol ||
               info.symbol == nameOrSymbol;
    });
    if (found != Quantities.end()) return found->id;
    const auto former =
        std::find_if(FormerSymbols.begin(), FormerSymbols.end(),
                     [&](const auto& entry) { return entry.first == nameOrSymbol; });
    if (former != FormerSymbols.end()) return former->second;
    return std::nullopt;
}

Quantity QuantityOf(ResultLabel label) {
    switch (label) {
        case ResultLabel::MeanX:
            return Quantity::mean_x;
        case ResultLabel::MeanY:
            return Quantity::mean_y;
        case ResultLabel::A1:
            return Quantity::a1;
        case ResultLabel::A0:
            return Quantity::a0;
        case ResultLabel::CovXY:
            return Quantity::R;
        case ResultLabel::CorrXY:
            return Quantity::r;
    }
    throw std::logic_error("unknown result label");
}
