// SPDX-License-Identifier: GPL-3.0-or-later

#include "stats/checked_arith.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

// One faulting operation and the error it must raise.
struct FaultCase {
    const char* operation;
    std::function<long double()> compute;
    std::string message;
};

class CheckedArithmeticFaults : public testing::TestWithParam<FaultCase> {};

// The error comes before anything is stored: the target keeps its previous value.
TEST_P(CheckedArithmeticFaults, RaiseTheirErrorAndStoreNothing) {
    long double target = 7;
    try {
        target = GetParam().compute();
        ADD_FAILURE() << GetParam().operation << " gave " << static_cast<double>(target);
    } catch (const Error& error) {
        EXPECT_EQ(error.what(), GetParam().message) << GetParam().operation;
    }
    EXPECT_EQ(target, 7);
}

const std::string InvalidOp = "Invalid floating point operation";
const std::string ZeroDivide = "Floating point division by zero";
const std::string Overflow = "Floating point overflow";

INSTANTIATE_TEST_SUITE_P(
    Faults, CheckedArithmeticFaults,
    testing::Values(
        FaultCase{"0/0", [] { return CheckedDiv(0, 0); }, InvalidOp},
        FaultCase{"-0/0", [] { return CheckedDiv(-0.0L, 0); }, InvalidOp},
        FaultCase{"sqrt(-1)", [] { return CheckedSqrt(-1); }, InvalidOp},
        FaultCase{"sqrt(-min)", [] { return CheckedSqrt(-LDBL_MIN); }, InvalidOp},
        FaultCase{"1/0", [] { return CheckedDiv(1, 0); }, ZeroDivide},
        FaultCase{"-1/-0", [] { return CheckedDiv(-1, -0.0L); }, ZeroDivide},
        FaultCase{"subnormal/0",
                  [] { return CheckedDiv(std::numeric_limits<long double>::denorm_min(), 0); },
                  ZeroDivide},
        FaultCase{"1E4000*1E4000", [] { return CheckedMul(1e4000L, 1e4000L); }, Overflow},
        FaultCase{"max+max", [] { return CheckedAdd(LDBL_MAX, LDBL_MAX); }, Overflow},
        FaultCase{"-max-max", [] { return CheckedSub(-LDBL_MAX, LDBL_MAX); }, Overflow},
        FaultCase{"max/0.5", [] { return CheckedDiv(LDBL_MAX, 0.5L); }, Overflow},
        FaultCase{"narrow 1E309", [] { return NarrowToDouble(1e309L); }, Overflow},
        FaultCase{"narrow -1E4000", [] { return NarrowToDouble(-1e4000L); }, Overflow}));

TEST(CheckedArithmetic, UnderflowAndRoundingPassSilently) {
    EXPECT_EQ(CheckedMul(1e-3000L, 1e-3000L), 0);
    EXPECT_EQ(CheckedDiv(LDBL_MIN, 4), LDBL_MIN / 4);
    EXPECT_EQ(CheckedSub(LDBL_MIN, LDBL_MIN / 2), LDBL_MIN / 2);
    EXPECT_EQ(CheckedAdd(1, 0x1p-64L), 1);
    EXPECT_EQ(CheckedDiv(1, 3), 1.0L / 3);
    EXPECT_EQ(NarrowToDouble(1e-400L), 0);
    EXPECT_EQ(NarrowToDouble(1e-310L), 1e-310);
}

TEST(CheckedArithmetic, ValuesAtTheEdgeOfTheRangeAreResults) {
    EXPECT_EQ(CheckedMul(LDBL_MAX, 1), LDBL_MAX);
    EXPECT_EQ(CheckedSqrt(0), 0);
    EXPECT_TRUE(std::signbit(CheckedSqrt(-0.0L)));
    EXPECT_EQ(CheckedSqrt(0x1p-16444L), 0x1p-8222L);
    EXPECT_EQ(CheckedDiv(0, 5), 0);
    EXPECT_EQ(NarrowToDouble(DBL_MAX), DBL_MAX);
    EXPECT_EQ(NarrowToDouble(-DBL_MAX), -DBL_MAX);
}

TEST(Errors, CarryTheirMessagesAndShareOneBase) {
    const auto message = [](const Error& error) { return std::string(error.what()); };
    EXPECT_EQ(message(EConvertError(" 1.5 ")), "' 1.5 ' is not a valid floating point value");
    EXPECT_EQ(EConvertError(" 1.5 ").Text(), " 1.5 ");
    EXPECT_EQ(message(EInvalidOp()), InvalidOp);
    EXPECT_EQ(message(EZeroDivide()), ZeroDivide);
    EXPECT_EQ(message(EOverflow()), Overflow);
    EXPECT_EQ(message(EUnderflow()), "Floating point underflow");
}

}  // namespace
