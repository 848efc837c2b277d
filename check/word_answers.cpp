// SPDX-License-Identifier: GPL-3.0-or-later
#include "word_answers.h"

#include <array>
#include <string>

namespace {

// Lower case for ASCII and Russian letters, «ё» as «е», every run of blanks or punctuation as
// one space: students write the words in many ways.
std::string Normalized(std::string_view text) {
    // The leading space lets a stem that starts with a space match the first word too, and keeps
    // back() valid from the first byte on.
    std::string result = " ";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        // The lower-case forms of these letters keep the lead byte D0, and the second byte moves
        // up by 0x20: 90 becomes B0.
        if (byte == 0xD0 && next >= 0x90 && next <= 0x9F) {  // А–П
            result += "\xD0";
            result += static_cast<char>(next + 0x20);
            // The second byte is already used, so it must not be read again as a character of its
            // own.
            ++i;
        } else if (byte == 0xD0 && next >= 0xA0 && next <= 0xAF) {  // Р–Я
            // Here lower case crosses into the next lead byte: D0 A0 (Р) becomes D1 80 (р).
            result += "\xD1";
            result += static_cast<char>(next - 0x20);
            ++i;
        } else if ((byte == 0xD0 && next == 0x81) || (byte == 0xD1 && next == 0x91)) {  // Ё, ё
            result += "е";
            ++i;
        } else if (byte >= 0x80) {
            // Bytes of other multibyte characters pass unchanged, one a turn; lower-case Russian
            // letters take this way.
            result += static_cast<char>(byte);
        } else if ((byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')) {
            result += static_cast<char>(byte);
        } else if (byte >= 'A' && byte <= 'Z') {
            result += static_cast<char>(byte - 'A' + 'a');
        } else if (result.back() != ' ') {
            // Added only when no space stands at the end, so a run of separators gives one space.
            result += ' ';
        }
    }
    // A closing space lets the whole-word entry " нет " match at the end of the text.
    if (result.back() != ' ') result += ' ';
    return result;
}

// `word` must be in normalized form. Its leading space ties the match to the start of a word,
// while an open end accepts any ending: " высок" finds both «высокая» and «высокий».
bool Has(const std::string& normalized, std::string_view word) {
    return normalized.find(word) != std::string::npos;
}

// The words of a level, each with the Chaddock word it stands for when it is none of his.
struct Level {
    // In Normalized's form, with a leading space; a trailing one as well demands the whole word.
    std::string_view stem;
    int level;
    std::string_view synonym = {};
    std::string_view chaddockWord = {};
};
// Longer wordings first, so that «весьма высокая» is not read as «высокая».
constexpr std::array<Level, 16> Levels = {{
    {" весьма высок", 5},
    {" очень высок", 5},
    {" весьма сильн", 5, "весьма сильная", "весьма высокая"},
    {" очень сильн", 5, "очень сильная", "весьма высокая"},
    {" весьма тесн", 5, "весьма тесная", "весьма высокая"},
    {" очень тесн", 5, "очень тесная", "весьма высокая"},
    {" высок", 4},
    {" сильн", 4, "сильная", "высокая"},
    {" тесн", 4, "тесная", "высокая"},
    {" заметн", 3},
    {" значительн", 3, "значительная", "заметная"},
    {" умеренн", 2},
    {" средн", 2, "средняя", "умеренная"},
    {" слаб", 1},
    {" отсутств", 0},
    {" нет ", 0},
}};
// Chaddock's levels by their lower bounds in hundredths of |r|.
constexpr std::array<int, 5> LowerBounds = {10, 30, 50, 70, 90};

// Counts the bounds that the whole enclosure lies above: 0.75 passes 10, 30, 50 and 70 hundredths
// and gets level 4. An enclosure that a bound cuts, such as 0.69 to 0.71 at 0.70, has no certain
// level and gives nullopt.
std::optional<int> LevelOfMagnitude(const Enclosure& magnitude) {
    int level = 0;
    for (const int bound : LowerBounds) {
        const Enclosure b = Exact(bound, 100);
        if (magnitude.Above(b)) {
            ++level;
        } else if (!magnitude.Below(b)) {
            return std::nullopt;
        }
    }
    return level;
}

}  // namespace

std::optional<bool> ReadSignificance(std::string_view text) {
    const std::string words = Normalized(text);
    // The negated forms go first, because " не значим" also contains " значим" and would otherwise
    // be read as true.
    if (Has(words, " не значим") || Has(words, " незначим")) return false;
    if (Has(words, " значим")) return true;
    return std::nullopt;
}

bool StrengthWords::Agree(const Strength& strength) const {
    // An empty part agrees with anything, so words that give only a direction are judged by the
    // direction alone.
    return (!direction || *direction == strength.direction) && (!level || *level == strength.level);
}

std::optional<StrengthWords> ReadStrengthWords(std::string_view text) {
    const std::string words = Normalized(text);
    const bool direct = Has(words, " прям") || Has(words, " положительн");
    const bool inverse = Has(words, " обратн") || Has(words, " отрицательн");
    if (direct && inverse) return std::nullopt;
    StrengthWords said;
    if (direct || inverse) said.direction = direct ? 1 : -1;
    // The first match in table order decides, wherever the words stand in the text.
    for (const Level& level : Levels) {
        if (!Has(words, level.stem)) continue;
        said.level = level.level;
        // These views point at string literals of the table, so they stay valid after `text` and
        // `words` are gone.
        said.synonym = level.synonym;
        said.chaddockWord = level.chaddockWord;
        break;
    }
    // A link that is practically none has no direction to give.
    if (said.level == 0) said.direction.reset();
    if (!said.direction && !said.level) return std::nullopt;
    return said;
}

std::optional<Strength> ReadStrength(std::string_view text) {
    const std::optional<StrengthWords> said = ReadStrengthWords(text);
    if (!said || !said->Complete()) return std::nullopt;
    // Complete() guarantees a level, but at level 0 the direction is empty; 0 then matches what
    // StrengthOf gives for such a link.
    return Strength{said->direction.value_or(0), *said->level};
}

std::optional<Strength> StrengthOf(const Enclosure& r) {
    const std::optional<int> level = LevelOfMagnitude(Abs(r));
    if (!level) return std::nullopt;
    // Decided before the sign, since an enclosure from -0.05 to 0.05 has no certain sign but
    // certainly is level 0.
    if (*level == 0) return Strength{0, 0};
    if (r.Above(Exact(0))) return Strength{1, *level};
    if (r.Below(Exact(0))) return Strength{-1, *level};
    return std::nullopt;
}
