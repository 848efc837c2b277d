// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "solution/quantity.h"

// The two answers a student writes in words.
enum class WordAnswer { Significance, Strength };

// One line of the check: a quantity of the worked solution, or a conclusion in words.
struct CheckItem {
    std::optional<Quantity> quantity;
    std::optional<WordAnswer> words;
    std::string_view name;    // as in an answers file: "sum_xy", "conclusion"
    std::string_view symbol;  // as the window shows it: "Σxy", "вывод"
    std::string_view title;   // Russian name
};

// In the worked solution's order, the strength of the link after r and the conclusion of the
// test after its quantities.
std::span<const CheckItem> CheckItems();
// The item's symbol for a sample of n pairs: Student's law with its own k = n − 2.
std::string ItemSymbol(const CheckItem& item, std::size_t n);
// The index of the item of that name or symbol, or of a name R and SciPy users know it by:
// «R²», «Adjusted R-squared», «slope», «se_intercept».
std::optional<std::size_t> FindCheckItem(std::string_view nameOrSymbol);
// The quantities a name of R's output may mean when it means more than one («Std. Error» is
// printed for both a1 and a0); empty for any other name.
std::vector<Quantity> AmbiguousNameCandidates(std::string_view name);
std::size_t ItemIndex(Quantity q);

// What the student typed, by CheckItems() index; an empty text is no answer.
using AnswerSheet = std::vector<std::string>;
