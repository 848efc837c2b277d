// SPDX-License-Identifier: GPL-3.0-or-later

#include "last_calculation.h"

#include <QStringList>
#include <utility>

#include "app/application.h"
#include "app/cp1251.h"
#include "app/user_texts.h"
#include "solution/exact_sample.h"
#include "solution/solution_document.h"

namespace {

const char* const LeadingRowsText =
    "n = %1: строки %2–50 пусты; главное окно считает только выборку из 50 пар";
const char* const CellFailureText = "%1: в строке %2 значение %3 «%4» не является числом.";

constexpr int TooltipDigits = 10;

QString Steps(const WorkedSolution& solution, ResultLabel label) {
    QStringList lines{QString::fromStdString(StepLine(solution, QuantityOf(label), TooltipDigits))};
    if (label == ResultLabel::CorrXY) {
        lines << QString::fromStdString(StepLine(solution, Quantity::t, TooltipDigits))
              << QString::fromStdString(solution.Conclusion());
    }
    return lines.join('\n');
}

QString CellFailure(const CellConversionError& error) {
    const char* const column = error.Column() == SampleTable::ColumnX ? "x" : "y";
    return QString(CellFailureText)
        .arg(InputErrorText)
        .arg(error.Row())
        .arg(column)
        .arg(FromCp1251(ElidedCellText(error.Text())));
}

}  // namespace

LastCalculation::LastCalculation(const SampleTable& calculated, const ForecastPoint& forecast)
    : table(calculated) {
    try {
        solution = WorkedSolution::Solve(table, forecast);
        for (std::size_t index = 0; index < ResultTable.size(); ++index)
            steps[index] = Steps(*solution, ResultTable[index].label);
    } catch (const CellConversionError& error) {
        failure = CellFailure(error);
        // The student who filled fewer rows still gets the solution and the check of them; the
        // main window's labels keep Calculate's error, and so no step in their tooltips.
        if (const std::optional<int> rows = LeadingRowsSample(table)) {
            solution = WorkedSolution::Solve(table, *rows, forecast);
            note = QString(LeadingRowsText).arg(*rows).arg(*rows + 1);
        }
    }
}

LastCalculation::LastCalculation(const SampleTable& calculated, QString reason)
    : table(calculated), failure(std::move(reason)) {}

LastCalculation::LastCalculation(SolvedSampleFile file, QString shownFileName)
    : table(std::move(file.table)),
      filePairs(std::move(file.pairs)),
      fileName(std::move(shownFileName)),
      solution(std::move(file.solution)) {}

std::vector<CellTextPair> SolvedPairs(const LastCalculation& calculation) {
    if (!calculation.filePairs.empty()) return calculation.filePairs;
    std::vector<CellTextPair> pairs;
    const int rows = static_cast<int>(calculation.solution->Size());
    for (int row = 1; row <= rows; ++row) {
        pairs.push_back({calculation.table.X(row), calculation.table.Y(row)});
    }
    return pairs;
}

bool SameSample(const SampleTable& one, const SampleTable& other) {
    for (int row = 1; row <= SampleSize; ++row) {
        if (one.X(row) != other.X(row) || one.Y(row) != other.Y(row)) return false;
    }
    return true;
}
