// SPDX-License-Identifier: GPL-3.0-or-later

#include "sample_history.h"

#include <utility>

namespace {

// The old texts that Undo can bring back: the newest steps up to this size are kept.
constexpr std::size_t BudgetBytes = 64 * 1024 * 1024;
// What an old text costs besides its bytes.
constexpr std::size_t CellOverhead = 64;

bool IsSampleCell(int column, int row) {
    return column >= SampleTable::ColumnX && column <= SampleTable::ColumnY && row >= 1 &&
           row <= SampleSize;
}

}  // namespace

SampleHistory::Step::Step(SampleHistory& history) : history_(history) {
    history_.BeginStep();
}

SampleHistory::Step::~Step() {
    history_.EndStep();
}

void SampleHistory::BeginStep() {
    EndTyping();
    recording_ = true;
}

void SampleHistory::EndStep() {
    recording_ = false;
    recorded_ = {};
    if (changes_.empty()) return;
    Push(std::move(changes_));
    changes_.clear();
}

void SampleHistory::Write(int column, int row, std::string text) {
    if (recording_ && IsSampleCell(column, row) && text != cells_.Cell(column, row)) {
        bool& recorded = recorded_[column - 1][row - 1];
        if (!recorded) changes_.push_back({column, row, cells_.Cell(column, row)});
        recorded = true;
    }
    cells_.SetCell(column, row, std::move(text));
}

void SampleHistory::Type(int column, int row, std::string text) {
    if (recording_ || !IsSampleCell(column, row)) return Write(column, row, std::move(text));
    if (text == cells_.Cell(column, row)) return;
    if (!TypingInto(column, row)) {
        EndTyping();
        Push({{column, row, cells_.Cell(column, row)}});
        typing_ = true;
    }
    cells_.SetCell(column, row, std::move(text));
}

// Typing that brought the cell back to its old text changed nothing.
void SampleHistory::EndTyping() {
    if (!typing_) return;
    typing_ = false;
    const OldText& old = steps_.back().front();
    if (cells_.Cell(old.column, old.row) != old.text) return;
    stepBytes_ -= old.text.size() + CellOverhead;
    steps_.pop_back();
}

void SampleHistory::DiscardTyping() {
    if (!typing_) return;
    typing_ = false;
    Undo();
}

bool SampleHistory::TypingInto(int column, int row) const {
    return typing_ && steps_.back().front().column == column && steps_.back().front().row == row;
}

void SampleHistory::Push(Changes changes) {
    for (const OldText& old : changes) stepBytes_ += old.text.size() + CellOverhead;
    steps_.push_back(std::move(changes));
    // The newest step always stays: its old texts were in the grid a moment ago.
    while (stepBytes_ > BudgetBytes && steps_.size() > 1) {
        for (const OldText& old : steps_.front()) stepBytes_ -= old.text.size() + CellOverhead;
        steps_.erase(steps_.begin());
    }
}

void SampleHistory::Undo() {
    EndTyping();
    if (steps_.empty()) return;
    Changes step = std::move(steps_.back());
    steps_.pop_back();
    for (OldText& old : step) {
        stepBytes_ -= old.text.size() + CellOverhead;
        cells_.SetCell(old.column, old.row, std::move(old.text));
    }
}
