// SPDX-License-Identifier: GPL-3.0-or-later
#include "check_items.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

using Q = Quantity;

// The names R's summary() and cor.test() and SciPy's linregress() print, where each names one
// quantity of ours. R calls the correlation moment «cov» and the coefficient «cor»; «R» alone
// stays our correlation moment.
constexpr std::pair<std::string_view, Quantity> Aliases[] = {
    {"R²", Q::r2},
    {"R2", Q::r2},
    {"r^2", Q::r2},
    {"Multiple R-squared", Q::r2},
    {"Adjusted R-squared", Q::r2_adj},
    {"F-statistic", Q::F},
    {"cov", Q::R},
    {"cor", Q::r},
    {"slope", Q::a1},
    {"intercept", Q::a0},
    {"se_slope", Q::se_a1},
    {"se_intercept", Q::se_a0},
    {"p-value", Q::p},
};

struct AmbiguousName {
    std::string_view name;
    std::array<Quantity, 2> candidates;
};
constexpr AmbiguousName AmbiguousNames[] = {
    {"Std. Error", {Q::se_a1, Q::se_a0}},
};

constexpr CheckItem StrengthItem = {std::nullopt, WordAnswer::Strength, "strength", "связь",
                                    "направление и сила связи по шкале Чеддока"};
constexpr CheckItem SignificanceItem = {std::nullopt, WordAnswer::Significance, "conclusion",
                                        "вывод", "вывод о значимости r при α = 0,05"};

std::vector<CheckItem> BuildItems() {
    std::vector<CheckItem> items;
    for (const QuantityInfo& info : AllQuantities()) {
        items.push_back({info.id, std::nullopt, info.name, PlainSymbol(info.id), info.title});
        if (info.id == Quantity::r) items.push_back(StrengthItem);
        if (info.id == Quantity::p) items.push_back(SignificanceItem);
    }
    return items;
}

}  // namespace

std::span<const CheckItem> CheckItems() {
    static const std::vector<CheckItem> items = BuildItems();
    return items;
}

std::string ItemSymbol(const CheckItem& item, std::size_t n) {
    if (!item.quantity) return std::string(item.symbol);
    return PlainSymbolFor(*item.quantity, static_cast<long>(n) - 2);
}

std::optional<std::size_t> FindCheckItem(std::string_view nameOrSymbol) {
    const std::span<const CheckItem> items = CheckItems();
    if (const std::optional<Quantity> q = FindQuantity(nameOrSymbol)) return ItemIndex(*q);
    for (const auto& [alias, q] : Aliases) {
        if (alias == nameOrSymbol) return ItemIndex(q);
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].words && (items[i].name == nameOrSymbol || items[i].symbol == nameOrSymbol))
            return i;
    }
    return std::nullopt;
}

std::size_t ItemIndex(Quantity q) {
    static const std::vector<std::size_t> indexes = [] {
        std::vector<std::size_t> byQuantity(AllQuantities().size());
        const std::span<const CheckItem> items = CheckItems();
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].quantity) byQuantity.at(static_cast<std::size_t>(*items[i].quantity)) = i;
        }
        return byQuantity;
    }();
    return indexes.at(static_cast<std::size_t>(q));
}

std::vector<Quantity> AmbiguousNameCandidates(std::string_view name) {
    const auto* found =
        std::find_if(std::begin(AmbiguousNames), std::end(AmbiguousNames),
                     [&](const AmbiguousName& entry) { return entry.name == name; });
    if (found == std::end(AmbiguousNames)) return {};
    return {found->candidates.begin(), found->candidates.end()};
}
