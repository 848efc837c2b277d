// SPDX-License-Identifier: GPL-3.0-or-later
#include "exact_sample.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "stats/number_text.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The exponent stops taking digits once it has reached this value, as the main window's does.
constexpr long ExponentDigitStop = 500;

class CellScanner {
public:
    explicit CellScanner(std::string_view text) : text_(text) {}

    ExactDecimal Value() {
        SkipSpaces();
        const bool negative = Take('-');
        if (!negative) Take('+');
        std::string digits = Digits();
        long fractionDigits = 0;
        if (Take(DecimalMark())) {
            const std::string fraction = Digits();
            fractionDigits = static_cast<long>(fraction.size());
            digits += fraction;
        }
        long exponent = Exponent() - fractionDigits;
        // Trailing zeros go to the exponent, so that a mantissa is never a multiple of 10.
        const std::size_t significant = digits.find_last_not_of('0') + 1;
        if (significant == 0) return {};
        exponent += static_cast<long>(digits.size() - significant);
        digits.erase(significant);
        const mpz_class mantissa(digits, 10);
        return {negative ? mpz_class(-mantissa) : mantissa, exponent};
    }

private:
    bool Take(char c) {
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    void SkipSpaces() {
        while (Take(' ')) {
        }
    }
    std::string Digits() {
        const std::size_t from = at_;
        while (at_ < text_.size() && IsDigit(text_[at_])) ++at_;
        return std::string(text_.substr(from, at_ - from));
    }
    long Exponent() {
        if (!Take('E') && !Take('e')) return 0;
        const bool negative = Take('-');
        if (!negative) Take('+');
        long exponent = 0;
        while (exponent < ExponentDigitStop && at_ < text_.size() && IsDigit(text_[at_])) {
            exponent = exponent * 10 + (text_[at_++] - '0');
        }
        return negative ? -exponent : exponent;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

// The most digits of a plain decimal read in a machine word: below 10^19 < 2^64, and far
// within the range of the main window's numbers.
constexpr std::size_t PlainDecimalDigits = 19;
static_assert(std::numeric_limits<unsigned long>::digits10 >= PlainDecimalDigits);

// A text of the plain form "-123.45" (sign and fraction optional, a digit before the mark) of
// at most PlainDecimalDigits digits, which ParseNumber's grammar takes and whose value cannot
// overflow: read without it, in a machine word. nullopt for every other text.
std::optional<ExactDecimal> PlainDecimal(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    std::size_t at = negative ? 1 : 0;
    unsigned long mantissa = 0;
    std::size_t digits = 0;
    long fractionDigits = 0;
    bool inFraction = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (IsDigit(c)) {
            if (++digits > PlainDecimalDigits) return std::nullopt;
            mantissa = mantissa * 10 + static_cast<unsigned long>(c - '0');
            if (inFraction) ++fractionDigits;
        } else if (c == DecimalMark() && !inFraction && digits > 0) {
            inFraction = true;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0) return std::nullopt;
    if (mantissa == 0) return ExactDecimal{};
    long exponent = -fractionDigits;
    // Trailing zeros go to the exponent, as CellScanner puts them.
    for (; mantissa % 10 == 0; mantissa /= 10) ++exponent;
    ExactDecimal value{mantissa, exponent};
    if (negative) mpz_neg(value.mantissa.get_mpz_t(), value.mantissa.get_mpz_t());
    return value;
}

}  // namespace

// ParseNumber decides which texts are numbers (its grammar and its overflow), so that this
// reading accepts exactly the cells that the main window accepts; the scan then only reads
// the value of a text already known to be well formed.
ExactDecimal ReadExactDecimal(std::string_view text) {
    if (std::optional<ExactDecimal> plain = PlainDecimal(text)) return std::move(*plain);
    ParseNumber(text);
    return CellScanner(text).Value();
}

mpq_class ReadExactNumber(std::string_view text) {
    return Fraction(ReadExactDecimal(text));
}

namespace {

void RequireSampleSize(std::size_t pairs, std::size_t most) {
    if (pairs < FewestPairs || pairs > most) throw SampleSizeError(pairs);
}

// Reads the pairs 0..count−1 of `texts`, x before y; `fail` turns a conversion error of a cell
// into the error that says where the cell is.
template <typename CellText, typename Fail>
ExactSample ReadPairs(std::size_t count, const CellText& texts, const Fail& fail) {
    ExactSample sample;
    sample.x.reserve(count);
    sample.y.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        for (const int column : {SampleTable::ColumnX, SampleTable::ColumnY}) {
            try {
                auto& cells = column == SampleTable::ColumnX ? sample.x : sample.y;
                cells.push_back(ReadExactDecimal(texts(column, i)));
            } catch (const EConvertError& error) {
                fail(error, column, i);
            }
        }
    }
    return sample;
}

std::string PairsWord(std::size_t pairs) {
    if (pairs % 10 == 1 && pairs % 100 != 11) return "пара";
    if (pairs % 10 >= 2 && pairs % 10 <= 4 && (pairs % 100 < 12 || pairs % 100 > 14)) return "пары";
    return "пар";
}

}  // namespace

SampleSizeError::SampleSizeError(std::size_t pairs)
    : Error("в выборке " + std::to_string(pairs) + " " + PairsWord(pairs) + ", а нужно от " +
            std::to_string(FewestPairs) + " до " + std::to_string(MostPairs)) {}

ExactSample ReadExactSample(const SampleTable& table) {
    return ReadExactSample(table, SampleSize);
}

ExactSample ReadExactSample(const SampleTable& table, int rows) {
    RequireSampleSize(static_cast<std::size_t>(std::max(rows, 0)), SampleSize);
    return ReadPairs(
        static_cast<std::size_t>(rows),
        [&](int column, std::size_t i) -> const std::string& {
            return table.Cell(column, static_cast<int>(i) + 1);
        },
        [](const EConvertError& error, int column, std::size_t i) {
            throw CellConversionError(error, column, static_cast<int>(i) + 1);
        });
}

ExactSample ReadExactSample(const std::vector<CellTextPair>& pairs) {
    RequireSampleSize(pairs.size(), MostPairs);
    return ReadPairs(
        pairs.size(),
        [&](int column, std::size_t i) -> const std::string& {
            return column == SampleTable::ColumnX ? pairs[i].x : pairs[i].y;
        },
        [&](const EConvertError& error, int column, std::size_t i) {
            throw LineConversionError(error, column, pairs[i].line);
        });
}

std::optional<int> LeadingRowsSample(const SampleTable& table) {
    int filled = 0;
    while (filled < SampleSize && !table.X(filled + 1).empty() && !table.Y(filled + 1).empty())
        ++filled;
    if (filled < static_cast<int>(FewestPairs) || filled == SampleSize) return std::nullopt;
    for (int row = filled + 1; row <= SampleSize; ++row) {
        if (!table.X(row).empty() || !table.Y(row).empty()) return std::nullopt;
    }
    return filled;
}
