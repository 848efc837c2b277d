// SPDX-License-Identifier: GPL-3.0-or-later

#include "calculation.h"

#include <algorithm>
#include <functional>

#include "checked_arith.h"
#include "errors.h"
#include "number_text.h"

namespace {

constexpr long double SampleCount = SampleSize;
constexpr long double MomentDivisor = SampleSize - 1;

void ZeroSums(CalcState& state) {
    state.SumX = 0;
    state.SumY = 0;
    state.SumXY = 0;
    state.SumX2 = 0;
    state.SlopeNum = 0;
    state.SlopeDen = 0;
    state.A1 = 0;
    state.A0 = 0;
    state.SumDxDy = 0;
    state.CovXY = 0;
    state.CorrXY = 0;
    state.MeanX = 0;
    state.MeanY = 0;
    state.SumDx2 = 0;
    state.SumDy2 = 0;
}

// A cell text that does not convert, with the cell it stands in.
class CellConvertError : public EConvertError {
public:
    CellConvertError(const EConvertError& error, SampleCell cell)
        : EConvertError(error), cell_(cell) {}

    SampleCell Cell() const { return cell_; }

private:
    SampleCell cell_;
};

long double CellValue(const SampleTable& table, SampleCell cell) {
    try {
        return ParseNumber(table.Cell(cell.column, cell.row));
    } catch (const EConvertError& error) {
        throw CellConvertError(error, cell);
    }
}

// Each value is stored before the next cell is read, so a failing y still leaves its x counted.
void ReadSample(const SampleTable& table, CalcState& state) {
    for (int row = 1; row <= SampleSize; ++row) {
        state.SampleX[row - 1] = CellValue(table, {SampleTable::ColumnX, row});
        state.SumX = CheckedAdd(state.SumX, state.SampleX[row - 1]);
        state.SampleY[row - 1] = CellValue(table, {SampleTable::ColumnY, row});
        state.SumY = CheckedAdd(state.SumY, state.SampleY[row - 1]);
    }
}

// 50 equal values have that value as their mean, exactly. SumX / 50 is inexact for a value such
// as 0,1; the tiny deviations from it would then hide the 0/0 of the correlation, which equal
// values must give, behind results that mean nothing.
long double Mean(const std::array<long double, SampleSize>& column, long double sum) {
    const bool allEqual =
        std::adjacent_find(column.begin(), column.end(), std::not_equal_to<>()) == column.end();
    return allEqual ? column.front() : CheckedDiv(sum, SampleCount);
}

// SumXY and SumX2 stay part of the kept state although the slope no longer needs them.
void SumProducts(CalcState& state) {
    for (int i = 0; i < SampleSize; ++i) {
        const long double x = state.SampleX[i];
        const long double y = state.SampleY[i];
        state.SumXY = CheckedAdd(CheckedMul(x, y), state.SumXY);
        state.SumX2 = CheckedAdd(CheckedMul(x, x), state.SumX2);
        const long double dx = CheckedSub(x, state.MeanX);
        const long double dy = CheckedSub(y, state.MeanY);
        state.SumDxDy = CheckedAdd(CheckedMul(dx, dy), state.SumDxDy);
        state.SumDx2 = CheckedAdd(CheckedMul(dx, dx), state.SumDx2);
        state.SumDy2 = CheckedAdd(CheckedMul(dy, dy), state.SumDy2);
    }
}

// The slope comes from the deviation sums: 50·SumXY − SumX·SumY and 50·SumX2 − SumX·SumX are
// the same quantities in exact arithmetic but cancel away their digits on data far from zero.
void FitLine(CalcState& state, CalcReceiver& receiver) {
    state.SlopeNum = CheckedMul(state.SumDxDy, SampleCount);
    state.SlopeDen = CheckedMul(state.SumDx2, SampleCount);
    state.A1 = CheckedDiv(state.SlopeNum, state.SlopeDen);
    receiver.ShowResult(ResultLabel::A1, FormatResult(state.A1));
    state.A0 = CheckedDiv(CheckedSub(state.SumY, CheckedMul(state.A1, state.SumX)), SampleCount);
    receiver.ShowResult(ResultLabel::A0, FormatResult(state.A0));
}

void RunCalculation(const SampleTable& table, CalcState& state, CalcReceiver& receiver) {
    ZeroSums(state);
    ReadSample(table, state);
    state.MeanX = Mean(state.SampleX, state.SumX);
    state.MeanY = Mean(state.SampleY, state.SumY);
    receiver.ShowResult(ResultLabel::MeanX, FormatResult(state.MeanX));
    receiver.ShowResult(ResultLabel::MeanY, FormatResult(state.MeanY));
    SumProducts(state);
    state.CovXY = CheckedDiv(state.SumDxDy, MomentDivisor);
    // The root of each factor: the product SumDx2·SumDy2 leaves the extended range for data near
    // 1E±2000, although r exists.
    state.CorrXY =
        CheckedDiv(state.SumDxDy, CheckedMul(CheckedSqrt(state.SumDx2), CheckedSqrt(state.SumDy2)));
    FitLine(state, receiver);
    receiver.ShowResult(ResultLabel::CovXY, FormatResult(state.CovXY));
    receiver.ShowResult(ResultLabel::CorrXY, FormatResult(state.CorrXY));
}

}  // namespace

void Calculate(const SampleTable& table, CalcState& state, CalcReceiver& receiver) {
    state.CalcFailed = false;
    try {
        RunCalculation(table, state, receiver);
    } catch (const CellConvertError& error) {
        receiver.ShowInputError(error.Cell());
        state.CalcFailed = true;
    } catch (const Error&) {
        receiver.ShowInputError(std::nullopt);
        state.CalcFailed = true;
    }
    receiver.SetDiagramEnabled(!state.CalcFailed);
}
