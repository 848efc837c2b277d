// SPDX-License-Identifier: GPL-3.0-or-later

#include "history/sample_history.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Drives SampleHistory over a map of cells held in memory and checks which texts each undo brings
// back. A table of action sequences covers steps, typing and undo in row 1, with both sample cells
// compared after every action. Separate tests cover what the table cannot express: a step ended by
// an exception, heading cells, discarded typing and the size budget. Each test builds its cells
// before the history, which keeps a reference to them.
class Cells : public SampleCells {
public:
    const std::string& Cell(int column, int row) const override {
        const auto found = texts_.find({column, row});
        return found == texts_.end() ? empty_ : found->second;
    }
    void SetCell(int column, int row, std::string text) override {
        texts_[{column, row}] = std::move(text);
    }

private:
    std::map<std::pair<int, int>, std::string> texts_;
    // Cell returns a reference, so the text of a cell never written has to be an object that
    // outlives the call.
    const std::string empty_;
};

// Each action on the history, and the texts of cells x1 and y1 after it.
struct Action {
    enum Kind { Write, StepOfWrites, Type, EndTyping, Undo } kind;
    std::vector<std::pair<int, std::string>> writes = {};  // to row 1: column and text
    // A table row that leaves out x1 or y1 expects that cell to be empty, not unchanged.
    std::string x1 = "";
    std::string y1 = "";
};

struct HistoryCase {
    // Also serves as the suffix of the generated test's name, so it has to be unique in the table
    // and free of spaces and punctuation.
    const char* name;
    std::vector<Action> actions;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HistoryCase.
void PrintTo(const HistoryCase& param, std::ostream* out) {
    *out << param.name;
}

class SampleHistoryActions : public testing::TestWithParam<HistoryCase> {};

// The history lives through the whole sequence, so each expectation depends on all the actions
// before it.
TEST_P(SampleHistoryActions, LeaveTheCellsAsEachStepHadThem) {
    Cells cells;
    SampleHistory history(cells);
    int number = 0;
    for (const Action& action : GetParam().actions) {
        switch (action.kind) {
            case Action::Write:
                for (const auto& [column, text] : action.writes) history.Write(column, 1, text);
                break;
            case Action::StepOfWrites: {
                // The step is pushed by the destructor when break leaves this block, hence before
                // the expectations and the next action.
                const SampleHistory::Step step(history);
                for (const auto& [column, text] : action.writes) history.Write(column, 1, text);
                break;
            }
            case Action::Type:
                for (const auto& [column, text] : action.writes) history.Type(column, 1, text);
                break;
            case Action::EndTyping:
                history.EndTyping();
                break;
            case Action::Undo:
                history.Undo();
                break;
        }
        ++number;
        EXPECT_EQ(cells.Cell(1, 1), action.x1) << "after action " << number;
        EXPECT_EQ(cells.Cell(2, 1), action.y1) << "after action " << number;
    }
}

using A = Action;

// In the first case the second step writes x1 twice, "3" and then "4", but only the first write
// records the old text, so one Undo gives "1" and not "3". In the case of a command while typing,
// the step first ends the typing of "1", which stays on the stack because the cell had been empty;
// the three undos then give "imported", "1" and "".
INSTANTIATE_TEST_SUITE_P(
    Table, SampleHistoryActions,
    testing::Values(HistoryCase{"StepOfSeveralWritesUndoesAsOne",
                                {{A::StepOfWrites, {{1, "1"}, {2, "2"}}, "1", "2"},
                                 {A::StepOfWrites, {{1, "3"}, {1, "4"}, {2, "5"}}, "4", "5"},
                                 {A::Undo, {}, "1", "2"},
                                 {A::Undo, {}, "", ""},
                                 {A::Undo, {}, "", ""}}},
                    HistoryCase{"WriteOutsideAStepIsNoStep",
                                {{A::Write, {{1, "set up"}}, "set up"},
                                 {A::StepOfWrites, {{1, "pasted"}}, "pasted"},
                                 {A::Undo, {}, "set up"},
                                 {A::Undo, {}, "set up"}}},
                    HistoryCase{"StepThatChangesNothingIsNoStep",
                                {{A::StepOfWrites, {{1, "1"}}, "1"},
                                 {A::StepOfWrites, {{1, "1"}}, "1"},
                                 {A::Undo, {}, ""}}},
                    HistoryCase{"TypingIntoOneCellIsOneStep",
                                {{A::Type, {{1, "1"}, {1, "12"}, {1, "123"}}, "123"},
                                 {A::Type, {{2, "4"}}, "123", "4"},
                                 {A::EndTyping, {}, "123", "4"},
                                 {A::Type, {{2, "45"}}, "123", "45"},
                                 {A::Undo, {}, "123", "4"},
                                 {A::Undo, {}, "123", ""},
                                 {A::Undo, {}, "", ""}}},
                    HistoryCase{"TypingBackToTheOldTextIsNoStep",
                                {{A::StepOfWrites, {{1, "7"}}, "7"},
                                 {A::Type, {{1, "78"}, {1, "7"}}, "7"},
                                 {A::EndTyping, {}, "7"},
                                 {A::Undo, {}, ""}}},
                    HistoryCase{"CommandWhileTypingSplitsTheTyping",
                                {{A::Type, {{1, "1"}}, "1"},
                                 {A::StepOfWrites, {{1, "imported"}, {2, "2"}}, "imported", "2"},
                                 {A::Type, {{1, "imported3"}}, "imported3", "2"},
                                 {A::Undo, {}, "imported", "2"},
                                 {A::Undo, {}, "1", ""},
                                 {A::Undo, {}, "", ""}}},
                    HistoryCase{"UndoEndsTheTyping",
                                {{A::Type, {{1, "1"}}, "1"},
                                 {A::Undo, {}, ""},
                                 {A::Type, {{1, "2"}}, "2"},
                                 {A::Undo, {}, ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SampleHistory, FailedCommandIsAStepAllTheSame) {
    Cells cells;
    SampleHistory history(cells);
    try {
        // Unwinding destroys the step before the handler runs, so the old text is already on the
        // stack when Undo is called.
        const SampleHistory::Step step(history);
        history.Write(1, 1, "read");
        throw std::runtime_error("the import failed at row 2");
    } catch (const std::runtime_error&) {
    }
    history.Undo();
    EXPECT_EQ(cells.Cell(1, 1), "");
}

// Column 0 and row 0 lie outside the sample, so nothing is recorded even while a Step lives, and a
// Step without changes pushes nothing. Type falls back to Write here.
TEST(SampleHistory, HeadingsAreNeverUndone) {
    Cells cells;
    SampleHistory history(cells);
    {
        const SampleHistory::Step step(history);
        history.Write(0, 1, "  1");
        history.Write(1, 0, "Xi");
        history.Type(0, 2, "  2");
    }
    history.Undo();
    EXPECT_EQ(cells.Cell(0, 1), "  1");
    EXPECT_EQ(cells.Cell(1, 0), "Xi");
    EXPECT_EQ(cells.Cell(0, 2), "  2");
}

TEST(SampleHistory, DiscardedTypingLeavesNeitherItsTextNorAStep) {
    Cells cells;
    SampleHistory history(cells);
    {
        const SampleHistory::Step step(history);
        history.Write(1, 1, "pasted");
    }
    history.Type(1, 1, "typed");
    history.DiscardTyping();
    EXPECT_EQ(cells.Cell(1, 1), "pasted");
    // No typing is open any more, so this second call must do nothing; an Undo here would take the
    // paste back.
    history.DiscardTyping();
    EXPECT_EQ(cells.Cell(1, 1), "pasted");
    history.Undo();
    EXPECT_EQ(cells.Cell(1, 1), "");
}

// 64 MiB of old texts: six steps of 10 MiB are kept, and a larger single step still is.
TEST(SampleHistory, KeepsTheNewestStepsWithinItsBudget) {
    Cells cells;
    SampleHistory history(cells);
    constexpr size_t MiB = 1024 * 1024;
    // Each step stores the text before it: the first an empty one, the next nine the letters 'a'
    // to 'i'. Six of 10 MiB with their overhead fit into the budget and a seventh does not, so the
    // old texts 'd' to 'i' remain.
    for (char text = 'a'; text < 'a' + 10; ++text) {
        const SampleHistory::Step step(history);
        history.Write(1, 1, std::string(10 * MiB, text));
    }
    int undone = 0;
    // Neighbouring steps hold different letters, so an Undo that leaves the cell as it was means
    // that the stack is empty.
    for (std::string before = cells.Cell(1, 1);; before = cells.Cell(1, 1), ++undone) {
        history.Undo();
        if (cells.Cell(1, 1) == before) break;
    }
    EXPECT_EQ(undone, 6);
    EXPECT_EQ(cells.Cell(1, 1), std::string(10 * MiB, 'd'));

    {
        const SampleHistory::Step step(history);
        history.Write(1, 1, std::string(70 * MiB, 'z'));
    }
    {
        // The old text of this step is the 70 MiB one, over the budget by itself: the step before
        // it is dropped, but the last one left is kept.
        const SampleHistory::Step step(history);
        history.Write(1, 1, "small");
    }
    history.Undo();
    EXPECT_EQ(cells.Cell(1, 1).size(), 70 * MiB);
}

}  // namespace
