// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gmpxx.h>
#include <mpfi.h>

#include <memory>
#include <vector>

#include "solution/decimal.h"
#include "solution/quantity.h"
#include "solution/rich_text.h"
#include "solution/worked_solution.h"

// A number a step puts into its formula: a quantity of the solution, an exact value (a sum, a
// sample size) or a normal quantile.
class StepOperand {
public:
    static StepOperand Exact(const mpq_class& value);
    static StepOperand Of(const WorkedSolution& solution, Quantity q);
    static StepOperand NormalQuantile(bool atOnePercent);

    // The exact value where it has at most ExactlyShownDigits digits, else rounded to `digits`.
    RoundedDecimal Shown(int digits) const;
    // Whether Shown gives the value itself whatever the digits.
    bool ShownExactly() const;
    void Enclose(mpfi_ptr out, mpfr_prec_t bits) const;
    // The exact value when it is rational, else nullptr.
    const mpq_class* Rational() const;

private:
    enum class Kind { Exact, OfSolution, NormalQuantile };
    StepOperand(Kind kind) : kind_(kind) {}

    Kind kind_;
    mpq_class value_;
    const WorkedSolution* solution_ = nullptr;
    Quantity quantity_ = Quantity::sum_x;
    bool atOnePercent_ = false;
};

// The substitution of a step, «402 − 0,5271·1005»: renders the line and evaluates it from the
// numbers it shows. Parentheses are written where the line has them.
class StepExpression {
public:
    enum class Op {
        Operand,
        Add,
        Subtract,
        Multiply,
        Divide,
        Square,
        Root,
        HalfLn,
        Tanh,
        Parentheses
    };

    StepExpression(const StepOperand& operand);  // NOLINT: an operand is an expression
    StepExpression(int integer);                 // NOLINT: so is an exact integer
    StepExpression(Op op, std::vector<StepExpression> arguments);

    Op op() const { return op_; }
    const std::vector<StepExpression>& Arguments() const { return arguments_; }
    const StepOperand& Operand() const { return *operand_; }

private:
    Op op_;
    std::shared_ptr<const StepOperand> operand_;
    std::vector<StepExpression> arguments_;
};

StepExpression operator+(const StepExpression& left, const StepExpression& right);
StepExpression operator-(const StepExpression& left, const StepExpression& right);
StepExpression operator*(const StepExpression& left, const StepExpression& right);
StepExpression operator/(const StepExpression& left, const StepExpression& right);
StepExpression Squared(const StepExpression& base);
StepExpression Root(const StepExpression& radicand);
StepExpression HalfLn(const StepExpression& argument);
StepExpression Tanh(const StepExpression& argument);
StepExpression Parenthesised(const StepExpression& inner);

// A step written out: the substitution with its operands' digits and the value.
struct WrittenStep {
    RichText substitution;
    RichText value;
    // Whether the shown operands give the value within half a unit of its last digit from the
    // exact value; false only for an operand past the most digits a rounding gives.
    bool reconciled;
};

// The operands exact where they have at most ExactlyShownDigits digits, the others with as
// few digits from `digits` on as make the substitution, evaluated exactly, land within half a
// unit of the value's last shown digit from `result`'s exact value; the value itself exact or
// correctly rounded to `digits`.
WrittenStep WriteStep(const StepExpression& substitution, const StepOperand& result, int digits,
                      char decimalMark);

// A value as the solution shows it: exact with at most ExactlyShownDigits digits, else
// correctly rounded to `digits`.
RichText TypesetOperandValue(const StepOperand& value, int digits, char decimalMark);
