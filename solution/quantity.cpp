// SPDX-License-Identifier: GPL-3.0-or-later
#include "quantity.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace {

using enum Quantity;

constexpr std::array<QuantityInfo, 40> Quantities = {{
    {sum_x, "sum_x", "Σx", "сумма x"},
    {sum_y, "sum_y", "Σy", "сумма y"},
    {sum_x2, "sum_x2", "Σx²", "сумма квадратов x"},
    {sum_y2, "sum_y2", "Σy²", "сумма квадратов y"},
    {sum_xy, "sum_xy", "Σxy", "сумма произведений xy"},
    {mean_x, "mean_x", "x̄", "выборочное среднее x"},
    {mean_y, "mean_y", "ȳ", "выборочное среднее y"},
    {mean_x2, "mean_x2", "(x²)‾", "среднее квадратов x"},
    {mean_y2, "mean_y2", "(y²)‾", "среднее квадратов y"},
    {mean_xy, "mean_xy", "(xy)‾", "среднее произведений xy"},
    {var_x, "var_x", "D_B(x)", "выборочная (смещённая) дисперсия x, делитель n"},
    {var_y, "var_y", "D_B(y)", "выборочная (смещённая) дисперсия y, делитель n"},
    {s2_x, "s2_x", "s²x", "исправленная дисперсия x, делитель n − 1"},
    {s2_y, "s2_y", "s²y", "исправленная дисперсия y, делитель n − 1"},
    {sd_x, "sd_x", "σ_B(x)", "выборочное среднее квадратическое отклонение x"},
    {sd_y, "sd_y", "σ_B(y)", "выборочное среднее квадратическое отклонение y"},
    {s_x, "s_x", "s_x", "исправленное среднее квадратическое отклонение x"},
    {s_y, "s_y", "s_y", "исправленное среднее квадратическое отклонение y"},
    {mu_xy, "mu_xy", "μxy", "корреляционный момент, делитель n"},
    {R, "R", "R(x,y)", "корреляционный момент, делитель n − 1"},
    {r, "r", "r(x,y)", "выборочный коэффициент корреляции"},
    {a1, "a1", "a1", "угловой коэффициент регрессии Y на X"},
    {a0, "a0", "a0", "свободный член регрессии Y на X"},
    {b1, "b1", "b1", "угловой коэффициент регрессии X на Y"},
    {b0, "b0", "b0", "свободный член регрессии X на Y"},
    {r2, "r2", "r²", "коэффициент детерминации"},
    {t, "t", "T_набл", "наблюдаемое значение критерия Стьюдента"},
    {df, "df", "k", "число степеней свободы"},
    {t_crit_05, "t_crit_05", "t_кр(0,05; 48)", "критическая точка Стьюдента при α = 0,05"},
    {t_crit_01, "t_crit_01", "t_кр(0,01; 48)", "критическая точка Стьюдента при α = 0,01"},
    {p, "p", "p", "двустороннее p-значение"},
    {r_crit_05, "r_crit_05", "r_кр(0,05)", "критическое значение r при α = 0,05"},
    {z, "z", "z", "z-преобразование Фишера"},
    {rho_low_95, "rho_low_95", "ρ_н(0,95)", "нижняя граница ρ, γ = 0,95"},
    {rho_high_95, "rho_high_95", "ρ_в(0,95)", "верхняя граница ρ, γ = 0,95"},
    {rho_low_99, "rho_low_99", "ρ_н(0,99)", "нижняя граница ρ, γ = 0,99"},
    {rho_high_99, "rho_high_99", "ρ_в(0,99)", "верхняя граница ρ, γ = 0,99"},
    {s_e, "s_e", "s_e", "стандартная ошибка остатков"},
    {se_a1, "se_a1", "m(a1)", "стандартная ошибка a1"},
    {se_a0, "se_a0", "m(a0)", "стандартная ошибка a0"},
}};

constexpr bool InEnumerationOrder() {
    for (std::size_t i = 0; i < Quantities.size(); ++i) {
        if (static_cast<std::size_t>(Quantities[i].id) != i) return false;
    }
    return Quantities.back().id == se_a0;
}
static_assert(InEnumerationOrder());

}  // namespace

std::span<const QuantityInfo> AllQuantities() {
    return Quantities;
}

const QuantityInfo& Info(Quantity q) {
    return Quantities.at(static_cast<std::size_t>(q));
}

std::optional<Quantity> FindQuantity(std::string_view nameOrSymbol) {
    const auto found = std::find_if(Quantities.begin(), Quantities.end(), [&](const auto& info) {
        return info.name == nameOrSymbol || info.symbol == nameOrSymbol;
    });
    if (found == Quantities.end()) return std::nullopt;
    return found->id;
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
