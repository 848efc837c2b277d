// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "stats/result_table.h"

// Every quantity of the worked solution, in the order a student works them out. The enumerator
// names are the stable names of `sample2d --steps --tsv`.
enum class Quantity {
    sum_x,
    sum_y,
    sum_x2,
    sum_y2,
    sum_xy,
    mean_x,
    mean_y,
    mean_x2,
    mean_y2,
    mean_xy,
    var_x,
    var_y,
    s2_x,
    s2_y,
    sd_x,
    sd_y,
    s_x,
    s_y,
    mu_xy,
    R,
    r,
    a1,
    a0,
    b1,
    b0,
    r2,
    t,
    df,
    t_crit_05,
    t_crit_01,
    p,
    r_crit_05,
    z,
    rho_low_95,
    rho_high_95,
    rho_low_99,
    rho_high_99,
    s_e,
    se_a1,
    se_a0,
    r2_adj,
    F,
    F_crit_05,
    m_r,
    t_a1,
    t_a0,
    a1_low_95,
    a1_high_95,
    a0_low_95,
    a0_high_95,
    A,
    elasticity,
    xp,
    yp,
    m_yp,
    m_yp_mean,
    yp_low_95,
    yp_high_95,
    yp_mean_low_95,
    yp_mean_high_95,
    yp_ratio
};

struct QuantityInfo {
    Quantity id;
    std::string_view name;  // "sum_x"
    // As the solution writes it, UTF-8 in the markup of RichText::Markup: "Σx", "x̄",
    // "s^{2}_{x}", "D_{в}(x)".
    std::string_view symbol;
    std::string_view title;  // Russian: "сумма x"
    // How the solution works it out, before the numbers are put in, UTF-8 markup with "," as
    // the decimal mark: "Σx / n".
    std::string_view formula;
};

// In the order of the enumeration.
std::span<const QuantityInfo> AllQuantities();
const QuantityInfo& Info(Quantity q);
// The symbol in plain UTF-8: "s²ₓ", "Dв(x)".
std::string_view PlainSymbol(Quantity q);
// The table's symbols and formulas of Student's law name the 48 degrees of freedom of 50 pairs;
// a sample of another size says its own k: the markup with k = `freedom` in their place.
std::string WithFreedom(std::string_view markup, long freedom);
// The plain symbol for a sample of k = `freedom`: "tкр(0,05; 10)".
std::string PlainSymbolFor(Quantity q, long freedom);
// By its stable name, its symbol (plain or markup) or a symbol the solution wrote before.
std::optional<Quantity> FindQuantity(std::string_view nameOrSymbol);
// The quantity that one of the main window's six results shows.
Quantity QuantityOf(ResultLabel label);
