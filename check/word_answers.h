// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>

#include "check/enclosure.h"

// The conclusion of the test in words: true for «значим», false for «не значим».
std::optional<bool> ReadSignificance(std::string_view text);

// The link on Chaddock's scale: its direction and its level, 1 «слабая» … 5 «весьма высокая»,
// 0 where there is practically none.
struct Strength {
    int direction;  // +1 «прямая», −1 «обратная»
    int level;
    bool operator==(const Strength&) const = default;
};

// Reads «прямая высокая», «Связь обратная, заметная» and the like, in any case.
std::optional<Strength> ReadStrength(std::string_view text);
// The strength every value of r gives, when they agree.
std::optional<Strength> StrengthOf(const Enclosure& r);
