// SPDX-License-Identifier: GPL-3.0-or-later
#include "worked_solution.h"

#include <stdexcept>

#include "stats/number_text.h"

namespace {
const std::string NotYet = "не рассчитано";
}

WorkedSolution WorkedSolution::Solve(const SampleTable& table) {
    ReadExactSample(table);
    return {};
}

bool WorkedSolution::Defined(Quantity) const {
    return false;
}
const std::string& WorkedSolution::UndefinedReason(Quantity) const {
    return NotYet;
}
RoundedDecimal WorkedSolution::Rounded(Quantity, int) const {
    throw std::logic_error("undefined quantity");
}
std::string WorkedSolution::Text(Quantity, int) const {
    return {};
}
std::string WorkedSolution::Scientific30(Quantity) const {
    return {};
}
void WorkedSolution::Enclose(Quantity, mpfi_t, mpfr_prec_t) const {
    throw std::logic_error("undefined quantity");
}
const mpq_class* WorkedSolution::Rational(Quantity) const {
    return nullptr;
}
const QuadraticValue* WorkedSolution::Quadratic(Quantity) const {
    return nullptr;
}
std::optional<std::string> WorkedSolution::WindowText(Quantity) const {
    return std::nullopt;
}
const std::string& WorkedSolution::WindowFailure() const {
    return windowFailure_;
}
std::string WorkedSolution::Strength() const {
    return {};
}
std::string WorkedSolution::Conclusion() const {
    return {};
}
std::optional<bool> WorkedSolution::Significant(bool) const {
    return std::nullopt;
}
