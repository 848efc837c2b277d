// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as an answers file: no crash, every answer kept is one the rules allow, the problems
// come in line order, a sheet written out reads back as the same sheet, and the judge gives
// every answer its verdict and its exact value, whatever the student wrote.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "check/answers.h"
#include "check/solution_check.h"
#include "check/student_value.h"
#include "require.h"
#include "solution/worked_solution.h"
#include "stats/float_env.h"
#include "stats/number_text.h"

namespace {

std::size_t LineCount(std::string_view bytes) {
    return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
}

std::size_t LongestLine(std::string_view text) {
    std::size_t longest = 0;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        longest = std::max(longest, end - start);
        start = end + 1;
    }
    return longest;
}

void CheckParsed(std::string_view bytes, const ParsedAnswers& parsed) {
    const std::span<const CheckItem> items = CheckItems();
    Require(parsed.sheet.size() == items.size(), "one answer an item");
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string& value = parsed.sheet[i];
        if (!value.empty() && items[i].quantity) {
            Require(ParseStudentValue(value, DecimalMarks::CommaOrPoint).has_value(),
                    "a kept number reads as one");
        }
        Require(value.find('\n') == std::string::npos, "no line end in an answer");
    }
    int previous = 1;
    for (const LineProblem& problem : parsed.problems) {
        Require(problem.line >= previous, "problems in line order");
        Require(static_cast<std::size_t>(problem.line) <= LineCount(bytes), "a line of the file");
        previous = problem.line;
    }
    // The stable names, " = " and the heading may make a line longer than the limit.
    const std::string written = AnswersFileText(parsed.sheet, nullptr);
    if (LongestLine(written) > MaxAnswerLineBytes) return;
    const ParsedAnswers again = ParseAnswers(written, Check().Solution().Size());
    Require(again.sheet == parsed.sheet, "a written sheet reads back the same");
    Require(again.problems.empty(), "a written sheet has no problems");
}

// x = 1…50, whose mean 25,5 a student writes exactly, and a y that scatters.
const SolutionCheck& Check() {
    static const WorkedSolution solution = [] {
        InitFloatEnvironment();
        SetDecimalMark(',');
        SampleTable table;
        for (int row = 1; row <= SampleSize; ++row) {
            table.SetCell(SampleTable::ColumnX, row, std::to_string(row));
            table.SetCell(SampleTable::ColumnY, row, std::to_string(row * 7 % 23));
        }
        return WorkedSolution::Solve(table);
    }();
    static const SolutionCheck check(solution);
    return check;
}

void CheckJudged(const AnswerSheet& sheet) {
    const SheetVerdict verdicts = Check().Judge(sheet);
    Require(!verdicts.summary.empty(), "a summary");
    for (std::size_t i = 0; i < verdicts.items.size(); ++i) {
        if (!verdicts.items[i]) continue;
        Require(!verdicts.items[i]->Words(verdicts.sampleSize).empty(), "every verdict in words");
        (void)Check().ExactText(i, *verdicts.items[i]);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The judge's sample sets the decimal mark that the answers are read with.
    (void)Check();
    try {
        const ParsedAnswers parsed = ParseAnswers(bytes, Check().Solution().Size());
        CheckParsed(bytes, parsed);
        CheckJudged(parsed.sheet);
    } catch (const AnswerLineTooLong&) {
        Require(size > MaxAnswerLineBytes, "only a long line is too long");
    } catch (const AnswersFileInUtf16&) {
        Require(bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"),
                "only a UTF-16 byte order mark is UTF-16");
    }
    return 0;
}
