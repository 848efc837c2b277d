// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The samples of the check's tests, each with its worked solution, its check and the oracle:
// 50 pairs each.

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "check/solution_check.h"
#include "samples.h"
#include "solution/tests/oracle.h"
#include "stats/number_text.h"

using Answers = std::map<Quantity, std::string>;

inline std::string Name(Quantity q) {
    return std::string(Info(q).name);
}

inline std::vector<mpq_class> OracleColumn(const SampleTable& table, int column) {
    std::vector<mpq_class> values;
    for (int row = 1; row <= SampleSize; ++row)
        values.push_back(OracleCellValue(table.Cell(column, row)));
    return values;
}

// One sample's worked solution, its check and the oracle.
struct Case {
    explicit Case(const NamedSample& sample)
        : name(sample.name),
          solution((SetDecimalMark(','), WorkedSolution::Solve(sample.table))),
          check(solution),
          oracle(OracleColumn(sample.table, SampleTable::ColumnX),
                 OracleColumn(sample.table, SampleTable::ColumnY)) {}

    SheetVerdict Judge(const Answers& answers) const {
        AnswerSheet sheet(CheckItems().size());
        for (const auto& [q, text] : answers) sheet[ItemIndex(q)] = text;
        return check.Judge(sheet);
    }
    Verdict JudgeOne(Quantity q, const std::string& text) const {
        return *Judge({{q, text}}).items[ItemIndex(q)];
    }

    std::string name;
    WorkedSolution solution;
    SolutionCheck check;
    Oracle oracle;
};

inline const std::vector<std::unique_ptr<Case>>& Cases() {
    static const std::vector<std::unique_ptr<Case>> cases = [] {
        std::vector<std::unique_ptr<Case>> built;
        for (const NamedSample& sample : Samples()) built.push_back(std::make_unique<Case>(sample));
        return built;
    }();
    return cases;
}

inline std::string Describe(const Verdict& verdict) {
    return verdict.Words(SampleSize) + " | " + verdict.explanation;
}

inline const Case& CaseNamed(std::string_view name) {
    for (const auto& c : Cases()) {
        if (c->name == name) return *c;
    }
    throw std::invalid_argument("no sample " + std::string(name));
}
