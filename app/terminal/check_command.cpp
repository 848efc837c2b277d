// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/terminal/check_command.h"

#include <initializer_list>
#include <new>
#include <optional>
#include <string_view>

#include "app/cp1251.h"
#include "app/terminal/sample_file_solution.h"
#include "app/terminal/terminal_output.h"
#include "check/answers.h"
#include "check/solution_check.h"
#include "file_io/failure_causes.h"
#include "solution/worked_solution.h"

namespace {

// A failure that ends the command before any answer is judged: the file and what went wrong.
struct CheckFailure {
    std::string file;
    std::string message;
};

// A field of the table, or a message that repeats a line of the answers file: a TAB or a line
// end would break the table and a NUL would cut the message, so they show as "?" as they do in
// a file name.
std::string Field(std::string_view text) {
    return TerminalFileName(text);
}

std::string TableLine(std::initializer_list<std::string_view> fields) {
    std::string line;
    const char* separator = "";
    for (const std::string_view field : fields) {
        line += separator + Field(field);
        separator = "\t";
    }
    return line + "\n";
}

void PrintVerdicts(const SolutionCheck& check, const AnswerSheet& sheet,
                   const SheetVerdict& verdicts, bool show, TerminalOutput& out) {
    const std::span<const CheckItem> items = CheckItems();
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!verdicts.items[i]) continue;
        const Verdict& verdict = *verdicts.items[i];
        text +=
            TableLine({items[i].name, sheet[i], verdict.Words(verdicts.sampleSize),
                       show ? check.ExactText(i, verdict) : std::string(), verdict.explanation});
    }
    out.Write(text + TableLine({verdicts.summary}));
}

int Check(const std::string& sampleFile, const std::string& answersFile, bool show,
          const ForecastPoint& forecast, TerminalOutput& out, std::FILE* err) {
    std::optional<WorkedSolution> solution;
    try {
        solution.emplace(SolveSampleFile(sampleFile, forecast).solution);
    } catch (const Error& error) {
        throw CheckFailure{sampleFile, Utf8ErrorText(error)};
    }
    ParsedAnswers answers;
    try {
        answers = ParseAnswers(ReadAnswersFile(answersFile), solution->Size());
    } catch (const FileIoError& error) {
        throw CheckFailure{answersFile, RussianCause(error)};
    } catch (const Error& error) {
        throw CheckFailure{answersFile, error.Message()};
    }
    for (const LineProblem& problem : answers.problems) {
        std::fprintf(err, "sample2d: %s:%d: %s\n", TerminalFileName(answersFile).c_str(),
                     problem.line, Field(problem.message).c_str());
    }
    const SolutionCheck check(*solution);
    const SheetVerdict verdicts = check.Judge(answers);
    PrintVerdicts(check, answers.sheet, verdicts, show, out);
    return verdicts.AllAccepted() && answers.NoProblemButUnknownNames() ? ExitAllCalculated
                                                                        : ExitSomeFailed;
}

}  // namespace

int RunCheckCommand(const std::string& sampleFile, const std::string& answersFile, bool show,
                    const ForecastPoint& forecast, TerminalOutput& out, std::FILE* err) {
    try {
        return Check(sampleFile, answersFile, show, forecast, out, err);
    } catch (const CheckFailure& failure) {
        std::fprintf(err, "sample2d: %s: %s\n", TerminalFileName(failure.file).c_str(),
                     Field(failure.message).c_str());
    } catch (const std::bad_alloc&) {
        std::fprintf(err, "sample2d: %s\n", TerminalOutOfMemoryText);
    }
    return ExitBadUsage;
}
