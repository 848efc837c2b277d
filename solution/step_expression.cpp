// SPDX-License-Identifier: GPL-3.0-or-later
#include "step_expression.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

#include "solution/critical_values.h"
#include "solution/interval.h"
#include "solution/refinement.h"
#include "solution/typeset_number.h"

namespace {

using Op = StepExpression::Op;

// The most digits an operand is shown with: as many as a rounding gives. Cancellation that
// still spans more digits than that needs cells of hundreds of digits; such a line is written
// with «≈».
constexpr int GuardDigitLimit = MostRoundingDigits;

// A shown operand's value: exact while the substitution stays rational, an enclosure once a
// root, logarithm or tanh leaves the rationals.
struct Value {
    std::optional<mpq_class> exact;
    std::optional<Interval> enclosure;
};

Interval EnclosureOf(const Value& value, mpfr_prec_t bits) {
    if (value.enclosure) return *value.enclosure;
    Interval enclosure(bits);
    mpfi_set_q(enclosure.get(), value.exact->get_mpq_t());
    return enclosure;
}

bool HoldsZero(mpfi_srcptr interval) {
    return mpfr_sgn(&interval->left) <= 0 && mpfr_sgn(&interval->right) >= 0;
}

// The substitution evaluated from its shown operands, taken in the order the line writes
// them; nullopt where it divides by zero or leaves the domain of √ or ln (an operand shown too
// short, r as 1).
class Evaluation {
public:
    Evaluation(const std::vector<RoundedDecimal>& shown, mpfr_prec_t bits)
        : shown_(shown), bits_(bits) {}

    std::optional<Value> Of(const StepExpression& e) {
        if (e.op() == Op::Operand) return Value{RationalOf(shown_.at(next_++)), {}};
        std::vector<Value> values;
        for (const StepExpression& argument : e.Arguments()) {
            std::optional<Value> value = Of(argument);
            if (!value) return std::nullopt;
            values.push_back(*std::move(value));
        }
        return Apply(e.op(), values);
    }

private:
    std::optional<Value> Apply(Op op, const std::vector<Value>& v) const {
        if (op == Op::Parentheses) return v[0];
        const bool exact = std::all_of(v.begin(), v.end(), [](const Value& x) { return x.exact; });
        if (exact) {
            if (OutsideTheDomain(op, *v.back().exact)) return std::nullopt;
            if (std::optional<Value> value = Exactly(op, v)) return value;
        }
        return Enclosed(op, v);
    }

    static bool OutsideTheDomain(Op op, const mpq_class& last) {
        return (op == Op::Divide && last == 0) || (op == Op::Root && last < 0) ||
               (op == Op::HalfLn && last <= 0);
    }

    static std::optional<Value> Exactly(Op op, const std::vector<Value>& v) {
        switch (op) {
            case Op::Add:
                return Value{*v[0].exact + *v[1].exact, {}};
            case Op::Subtract:
                return Value{*v[0].exact - *v[1].exact, {}};
            case Op::Multiply:
                return Value{*v[0].exact * *v[1].exact, {}};
            case Op::Divide:
                return Value{*v[0].exact / *v[1].exact, {}};
            case Op::Square:
                return Value{*v[0].exact * *v[0].exact, {}};
            case Op::Root:
                if (std::optional<mpq_class> root = RationalRoot(*v[0].exact))
                    return Value{root, {}};
                return std::nullopt;
            case Op::HalfLn:
                if (*v[0].exact == 1) return Value{mpq_class(0), {}};
                return std::nullopt;
            case Op::Tanh:
                if (*v[0].exact == 0) return Value{mpq_class(0), {}};
                return std::nullopt;
            default:
                throw std::logic_error("an operation without its evaluation");
        }
    }

    std::optional<Value> Enclosed(Op op, const std::vector<Value>& v) const {
        Interval out(bits_);
        const Interval a = EnclosureOf(v[0], bits_);
        switch (op) {
            case Op::Add:
                mpfi_add(out.get(), a.get(), EnclosureOf(v[1], bits_).get());
                break;
            case Op::Subtract:
                mpfi_sub(out.get(), a.get(), EnclosureOf(v[1], bits_).get());
                break;
            case Op::Multiply:
                mpfi_mul(out.get(), a.get(), EnclosureOf(v[1], bits_).get());
                break;
            case Op::Divide: {
                const Interval b = EnclosureOf(v[1], bits_);
                if (HoldsZero(b.get())) return std::nullopt;
                mpfi_div(out.get(), a.get(), b.get());
                break;
            }
            case Op::Square:
                mpfi_sqr(out.get(), a.get());
                break;
            case Op::Root:
                if (mpfr_sgn(&a.get()->left) < 0) return std::nullopt;
                mpfi_sqrt(out.get(), a.get());
                break;
            case Op::HalfLn:
                if (mpfr_sgn(&a.get()->left) <= 0) return std::nullopt;
                mpfi_log(out.get(), a.get());
                mpfi_div_2ui(out.get(), out.get(), 1);
                break;
            case Op::Tanh:
                mpfi_tanh(out.get(), a.get());
                break;
            default:
                throw std::logic_error("an operation without its enclosure");
        }
        return Value{std::nullopt, std::move(out)};
    }

    const std::vector<RoundedDecimal>& shown_;
    mpfr_prec_t bits_;
    std::size_t next_ = 0;
};

void CollectOperands(const StepExpression& e, std::vector<const StepOperand*>& operands) {
    if (e.op() == Op::Operand) {
        operands.push_back(&e.Operand());
        return;
    }
    for (const StepExpression& argument : e.Arguments()) CollectOperands(argument, operands);
}

// Whether the shown operands give a value within `half` of the exact result: exactly where
// both are rational, else by enclosures fine enough to tell.
bool Reconciles(const StepExpression& substitution, const std::vector<RoundedDecimal>& shown,
                const StepOperand& result, const mpq_class& half, int digits) {
    const std::optional<Value> exactTry = Evaluation(shown, 64).Of(substitution);
    if (!exactTry) return false;
    if (exactTry->exact && result.Rational())
        return abs(*exactTry->exact - *result.Rational()) <= half;
    return RefineUntilDecided(
        FirstBitsForDigits(digits), [&](mpfr_prec_t bits) -> std::optional<bool> {
            const std::optional<Value> value = Evaluation(shown, bits).Of(substitution);
            if (!value) return false;
            Interval exact(bits);
            result.Enclose(exact.get(), bits);
            Interval difference(bits);
            mpfi_sub(difference.get(), EnclosureOf(*value, bits).get(), exact.get());
            const mpq_class low = LeftEnd(difference.get());
            const mpq_class high = RightEnd(difference.get());
            if (-half <= low && high <= half) return true;
            if (low > half || high < -half) return false;
            return std::nullopt;
        });
}

RichText TypesetShown(const RoundedDecimal& shown, bool exact, char decimalMark) {
    if (exact) return *TypesetExact(RationalOf(shown), decimalMark);
    return TypesetRounded(shown, decimalMark);
}

bool InPowerOfTenForm(const RichText& number) {
    return std::any_of(number.Runs().begin(), number.Runs().end(),
                       [](const TextRun& run) { return run.style == RunStyle::Superscript; });
}

// Writes the substitution with the shown operands in the order it takes them. A negative
// operand stands in parentheses; so does one in the power-of-ten form where a sign binds it
// tighter than a term (after «·» or «/», under «²» or «√»).
class Rendering {
public:
    Rendering(const std::vector<RoundedDecimal>& shown,
              const std::vector<const StepOperand*>& operands, char decimalMark)
        : shown_(shown), operands_(operands), decimalMark_(decimalMark) {}

    RichText Of(const StepExpression& e, bool tight = false) {
        const auto& a = e.Arguments();
        switch (e.op()) {
            case Op::Operand:
                return Number(tight);
            case Op::Add:
                return Infix(a, " + ", false);
            case Op::Subtract:
                return Infix(a, " − ", false);
            case Op::Multiply:
                return Infix(a, "·", true);
            case Op::Divide:
                return Infix(a, " / ", true);
            case Op::Square:
                return Of(a[0], true) + RichText("²");
            case Op::Root:
                return RichText("√") + Of(a[0], true);
            case Op::HalfLn:
                return RichText("½·ln") + Of(a[0]);
            case Op::Tanh:
                return RichText("th") + Of(a[0]);
            case Op::Parentheses:
                return RichText("(") + Of(a[0]) + RichText(")");
        }
        throw std::logic_error("an operation without its rendering");
    }

private:
    // The left operand first: the operands are shown in the order the line takes them.
    RichText Infix(const std::vector<StepExpression>& a, const char* sign, bool tightRight) {
        RichText text = Of(a[0]);
        text += sign;
        return text += Of(a[1], tightRight);
    }

    RichText Number(bool tight) {
        const std::size_t at = next_++;
        const RichText number =
            TypesetShown(shown_.at(at), operands_.at(at)->ShownExactly(), decimalMark_);
        if (shown_.at(at).negative || (tight && InPowerOfTenForm(number)))
            return RichText("(") + number + RichText(")");
        return number;
    }

    const std::vector<RoundedDecimal>& shown_;
    const std::vector<const StepOperand*>& operands_;
    char decimalMark_;
    std::size_t next_ = 0;
};

}  // namespace

StepOperand StepOperand::Exact(const mpq_class& value) {
    StepOperand operand(Kind::Exact);
    operand.value_ = value;
    return operand;
}

StepOperand StepOperand::Of(const WorkedSolution& solution, Quantity q) {
    StepOperand operand(Kind::OfSolution);
    operand.solution_ = &solution;
    operand.quantity_ = q;
    return operand;
}

StepOperand StepOperand::NormalQuantile(bool atOnePercent) {
    StepOperand operand(Kind::NormalQuantile);
    operand.atOnePercent_ = atOnePercent;
    return operand;
}

const mpq_class* StepOperand::Rational() const {
    switch (kind_) {
        case Kind::Exact:
            return &value_;
        case Kind::OfSolution:
            return solution_->Rational(quantity_);
        case Kind::NormalQuantile:
            return nullptr;
    }
    return nullptr;
}

bool StepOperand::ShownExactly() const {
    const mpq_class* exact = Rational();
    return exact && ExactDigits(*exact).has_value();
}

RoundedDecimal StepOperand::Shown(int digits) const {
    if (const mpq_class* exact = Rational()) {
        if (std::optional<RoundedDecimal> all = ExactDigits(*exact)) return *std::move(all);
        return RoundRational(*exact, digits);
    }
    if (kind_ == Kind::NormalQuantile) return RoundedNormalCritical(atOnePercent_, digits);
    return solution_->Rounded(quantity_, digits);
}

void StepOperand::Enclose(mpfi_ptr out, mpfr_prec_t bits) const {
    switch (kind_) {
        case Kind::Exact:
            mpfi_set_prec(out, bits);
            mpfi_set_q(out, value_.get_mpq_t());
            return;
        case Kind::OfSolution:
            solution_->Enclose(quantity_, out, bits);
            return;
        case Kind::NormalQuantile:
            mpfi_set_prec(out, bits);
            EncloseNormalCritical(out, atOnePercent_, bits);
            return;
    }
}

StepExpression::StepExpression(const StepOperand& operand)
    : op_(Op::Operand), operand_(std::make_shared<const StepOperand>(operand)) {}

StepExpression::StepExpression(int integer) : StepExpression(StepOperand::Exact(integer)) {}

StepExpression::StepExpression(Op op, std::vector<StepExpression> arguments)
    : op_(op), arguments_(std::move(arguments)) {}

StepExpression operator+(const StepExpression& left, const StepExpression& right) {
    return {Op::Add, {left, right}};
}
StepExpression operator-(const StepExpression& left, const StepExpression& right) {
    return {Op::Subtract, {left, right}};
}
StepExpression operator*(const StepExpression& left, const StepExpression& right) {
    return {Op::Multiply, {left, right}};
}
StepExpression operator/(const StepExpression& left, const StepExpression& right) {
    return {Op::Divide, {left, right}};
}
StepExpression Squared(const StepExpression& base) {
    return {Op::Square, {base}};
}
StepExpression Root(const StepExpression& radicand) {
    return {Op::Root, {radicand}};
}
StepExpression HalfLn(const StepExpression& argument) {
    return {Op::HalfLn, {Parenthesised(argument)}};
}
StepExpression Tanh(const StepExpression& argument) {
    return {Op::Tanh, {Parenthesised(argument)}};
}
StepExpression Parenthesised(const StepExpression& inner) {
    return {Op::Parentheses, {inner}};
}

RichText TypesetOperandValue(const StepOperand& value, int digits, char decimalMark) {
    return TypesetShown(value.Shown(digits), value.ShownExactly(), decimalMark);
}

WrittenStep WriteStep(const StepExpression& substitution, const StepOperand& result, int digits,
                      char decimalMark) {
    std::vector<const StepOperand*> operands;
    CollectOperands(substitution, operands);
    const RoundedDecimal value = result.Shown(digits);
    const mpq_class half = UnitOfLastDigit(value) / 2;
    std::vector<RoundedDecimal> shown;
    bool reconciled = false;
    for (int guard = digits;; ++guard) {
        shown.clear();
        for (const StepOperand* operand : operands) shown.push_back(operand->Shown(guard));
        reconciled = Reconciles(substitution, shown, result, half, digits);
        if (reconciled || guard == GuardDigitLimit) break;
    }
    return {Rendering(shown, operands, decimalMark).Of(substitution),
            TypesetShown(value, result.ShownExactly(), decimalMark), reconciled};
}
