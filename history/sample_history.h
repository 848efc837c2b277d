// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "stats/sample_table.h"

// Where the history reads and writes the texts: the grid's cells, addressed like the grid
// (column 0 and row 0 are the headings, columns 1..2 of rows 1..50 the sample).
class SampleCells {
public:
    virtual const std::string& Cell(int column, int row) const = 0;
    virtual void SetCell(int column, int row, std::string text) = 0;

protected:
    ~SampleCells() = default;
};

// The steps that undo the changes of the sample, as an undo stack keeps its commands: every
// write to the cells goes through here, and each change is a step of its own. A paste, a clear
// or an import is one step however many cells it writes; the typing into one cell is one step
// from the first character until the editor closes or a command changes the cells. The newest
// steps are kept up to a budget of old texts; the newest one always stays.
class SampleHistory {
public:
    explicit SampleHistory(SampleCells& cells) : cells_(cells) {}
    SampleHistory(const SampleHistory&) = delete;
    SampleHistory& operator=(const SampleHistory&) = delete;

    // The sample cells written while one of these lives become one step, also when the change
    // ends on a failure. Typing before it and typing after it are steps of their own.
    class Step {
    public:
        explicit Step(SampleHistory& history);
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;
        ~Step();

    private:
        SampleHistory& history_;
    };

    // A write of a command. Outside a Step it is no step at all: the headings, and the cells a
    // test sets up.
    void Write(int column, int row, std::string text);
    // A text typed into a cell's editor: it joins the typing step of that cell, or begins one.
    void Type(int column, int row, std::string text);
    // The editor closed: the next typing is a step of its own.
    void EndTyping();
    // As if the editor had not opened: the typing that has not ended goes, and its cell gets
    // back the text it began from.
    void DiscardTyping();
    // Puts back the old texts of the newest step; nothing when there is none.
    void Undo();

private:
    struct OldText {
        int column;
        int row;
        std::string text;
    };
    using Changes = std::vector<OldText>;

    void BeginStep();
    void EndStep();
    void Push(Changes changes);
    bool TypingInto(int column, int row) const;

    SampleCells& cells_;
    std::vector<Changes> steps_;
    std::size_t stepBytes_ = 0;
    // While a Step lives: its old texts, each cell once.
    bool recording_ = false;
    std::array<std::array<bool, SampleSize>, 2> recorded_{};
    Changes changes_;
    // Whether the newest step is the typing into a cell that has not ended yet.
    bool typing_ = false;
};
