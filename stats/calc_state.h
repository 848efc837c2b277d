// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>

#include "extended.h"
#include "sample_table.h"

// The calculation's variables, kept from one command to the next; all zero at start.
struct CalcState {
    long double SumX = 0;
    long double SumY = 0;
    long double SumXY = 0;
    long double SumX2 = 0;
    long double SlopeNum = 0;
    long double SlopeDen = 0;
    long double A1 = 0;
    long double A0 = 0;
    long double SumDxDy = 0;
    long double CovXY = 0;
    long double CorrXY = 0;
    long double MeanX = 0;
    long double MeanY = 0;
    long double SumDx2 = 0;
    long double SumDy2 = 0;
    // Row i of the sample is element i - 1.
    std::array<long double, SampleSize> SampleX{};
    std::array<long double, SampleSize> SampleY{};
    bool CalcFailed = false;
};
