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

// What a student's words say of the link; a part they left out is empty. A level may be named by
// a word of the textbooks that is none of Chaddock's («сильная», «тесная»): it stands for the
// Chaddock word it means.
struct StrengthWords {
    std::optional<int> direction;
    std::optional<int> level;
    // The textbook word as written, and the Chaddock word it stands for; empty for Chaddock's own.
    std::string_view synonym;
    std::string_view chaddockWord;

    // Both parts, or a link that is practically none, which has no direction.
    bool Complete() const { return level == 0 || (direction && level); }
    // Whether each part given is that of `strength`.
    bool Agree(const Strength& strength) const;
};

// Reads «прямая высокая», «Связь обратная, заметная», «сильная» and the like, in any case;
// nullopt when the words name neither part, or both directions.
std::optional<StrengthWords> ReadStrengthWords(std::string_view text);
// The same, only when the words name both parts.
std::optional<Strength> ReadStrength(std::string_view text);
// The strength every value of r gives, when they agree.
std::optional<Strength> StrengthOf(const Enclosure& r);
