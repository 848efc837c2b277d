// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "check/enclosure.h"
#include "solution/quantity.h"

// The values a formula reads: exact ones, or a student's where they gave them.
class FormulaValues {
public:
    virtual ~FormulaValues() = default;
    virtual Enclosure Of(Quantity q) const = 0;
};

struct Formula {
    // The quantities `compute` reads, found by running it once.
    std::vector<Quantity> inputs;
    std::function<Enclosure(const FormulaValues&)> compute;
};

// A typical mistake: what the student computed instead, and its name in Russian.
struct Mistake {
    std::string description;
    Formula formula;
};

// How each quantity of a sample of n pairs follows from earlier ones: its own formula first,
// then the other ways courses write it. The sums, the degrees of freedom and the table
// quantiles have none, nor has p where the law of its k = n − 2 is not at hand.
const std::vector<Formula>& FormulasOf(Quantity q, std::size_t n);
// Whether some formula of q reads `input`, or reads a quantity that depends on it.
bool DependsOn(Quantity q, Quantity input, std::size_t n);
// The mistakes that give another value of q, each from exact or the student's values.
const std::vector<Mistake>& MistakesOf(Quantity q, std::size_t n);
