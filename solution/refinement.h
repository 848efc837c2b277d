// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <mpfi.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "solution/decimal.h"
#include "solution/interval.h"

// Where every refinement gives up. A value is refined only where no exact test decides it: an
// irrational value against a rational bound or a rounding boundary, which a finite precision
// always separates, in practice within a few hundred bits. A value still undecided at 2^20 bits
// lies on the boundary after all: a fault of the program, which must not spin for ever.
inline constexpr mpfr_prec_t MostBits = mpfr_prec_t{1} << 20;

// A refinement that reached MostBits undecided.
class RefinementUndecided : public std::logic_error {
public:
    RefinementUndecided()
        : std::logic_error("a value is still undecided at " + std::to_string(MostBits) +
                           " bits of precision") {}
};

// Ziv's strategy: `attempt(bits)` at startBits, then at twice as many bits, and so on up to
// MostBits, until it decides: the value of the first std::optional it returns that holds one.
// Throws RefinementUndecided at the bound.
template <typename Attempt>
auto RefineUntilDecided(mpfr_prec_t startBits, Attempt attempt) {
    for (mpfr_prec_t bits = startBits; bits <= MostBits; bits *= 2) {
        if (auto decided = attempt(bits)) return *std::move(decided);
    }
    throw RefinementUndecided();
}

// An irrational value correctly rounded to `digits`: as it is no rounding boundary, the two ends
// of a fine enough enclosure round alike. `enclose(out, bits)` encloses it at `bits`.
template <typename Enclose>
RoundedDecimal RoundIrrational(int digits, Enclose enclose) {
    return RefineUntilDecided(FirstBitsForDigits(digits), [&](mpfr_prec_t bits) {
        Interval value(bits);
        enclose(value.get(), bits);
        RoundedDecimal low = RoundRational(LeftEnd(value.get()), digits);
        std::optional<RoundedDecimal> decided;
        if (low == RoundRational(RightEnd(value.get()), digits)) decided = std::move(low);
        return decided;
    });
}
