// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/terminal/check_command.h"

#include <new>
#include <optional>

#include "app/terminal/terminal_output.h"
#include "app/user_texts.h"
#include "check/answers.h"
#include "check/solution_check.h"
#include "sample_file/sample_file.h"
#include "solution/worked_solution.h"

namespace {

// A failure that ends the command before any answer is judged: the file and what went wrong.
struct CheckFailure {
    std::string file;
    std::string message;
};

// A TAB or line end inside a field would break the table: they show as spaces.
std::string Field(std::string text) {
    for (char& byte : text) {
        if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F) byte = ' ';
    }
    return text;
}

void PrintVerdicts(const SolutionCheck& check, const AnswerSheet& sheet,
                   const SheetVerdict& verdicts, bool show, TerminalOutput& out) {
    const std::span<const CheckItem> items = CheckItems();
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!verdicts.items[i]) continue;
        const Verdict& verdict = *verdicts.items[i];
        text += std::string(items[i].name) + "\t" + Field(sheet[i]) + "\t" + verdict.words + "\t" +
                (show ? Field(check.ExactText(i, verdict)) : "") + "\t" +
                Field(verdict.explanation) + "\n";
    }
    out.Write(text + verdicts.summary + "\n");
}

int Check(const std::string& sampleFile, const std::string& answersFile, bool show,
          TerminalOutput& out, std::FILE* err) {
    std::optional<WorkedSolution> solution;
    try {
        solution.emplace(WorkedSolution::Solve(ReadSampleTable(sampleFile)));
    } catch (const EConvertError&) {
        throw CheckFailure{sampleFile, InputErrorText};
    } catch (const Error& error) {
        throw CheckFailure{sampleFile, error.Message()};
    }
    ParsedAnswers answers;
    try {
        answers = ParseAnswers(ReadAnswersFile(answersFile));
    } catch (const Error& error) {
        throw CheckFailure{answersFile, error.Message()};
    }
    for (const LineProblem& problem : answers.problems) {
        std::fprintf(err, "sample2d: %s:%d: %s\n", TerminalFileName(answersFile).c_str(),
                     problem.line, problem.message.c_str());
    }
    const SolutionCheck check(*solution);
    const SheetVerdict verdicts = check.Judge(answers.sheet);
    PrintVerdicts(check, answers.sheet, verdicts, show, out);
    return verdicts.AllAccepted() && answers.problems.empty() ? ExitAllCalculated : ExitSomeFailed;
}

}  // namespace

int RunCheckCommand(const std::string& sampleFile, const std::string& answersFile, bool show,
                    TerminalOutput& out, std::FILE* err) {
    try {
        return Check(sampleFile, answersFile, show, out, err);
    } catch (const CheckFailure& failure) {
        std::fprintf(err, "sample2d: %s: %s\n", TerminalFileName(failure.file).c_str(),
                     failure.message.c_str());
    } catch (const std::bad_alloc&) {
        std::fprintf(err, "sample2d: %s\n", OutOfMemoryText);
    }
    return ExitBadUsage;
}
