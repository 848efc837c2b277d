// SPDX-License-Identifier: GPL-3.0-or-later
#include "steps_command.h"

#include <new>
#include <optional>
#include <string>

#include "app/cp1251.h"
#include "app/terminal/sample_file_solution.h"
#include "app/terminal/terminal_output.h"
#include "solution/solution_document.h"

namespace {

// The worked solution of a file, or the message why there is none (UTF-8).
struct FileSolution {
    std::optional<WorkedSolution> solution;
    std::string failure;
};

FileSolution Solve(const std::string& fileName, const ForecastPoint& forecast) {
    try {
        return {SolveSampleFile(fileName, forecast).solution, {}};
    } catch (const Error& error) {
        return {std::nullopt, Utf8ErrorText(error)};
    } catch (const std::bad_alloc&) {
        return {std::nullopt, TerminalOutOfMemoryText};
    }
}

std::string TsvLines(const std::string& shownName, const WorkedSolution& solution, int digits) {
    std::string lines;
    for (const QuantityInfo& info : AllQuantities()) {
        const Quantity q = info.id;
        lines += shownName + "\t" + std::string(info.name) + "\t" + solution.Text(q, digits) +
                 "\t" + solution.Scientific30(q) + "\t" +
                 Utf8FromCp1251(solution.WindowText(q).value_or("")) + "\t" +
                 solution.UndefinedReason(q) + "\n";
    }
    return lines;
}

std::string FailureLine(const std::string& shownName, const std::string& failure, bool tsv) {
    // Six fields in the table too, the message in the note's place. The message may repeat a
    // cell's text, which may hold any byte: it is shown by the file name's rule.
    return shownName + (tsv ? "\t\t\t\t\t" : "\t") + TerminalFileName(failure) + "\n";
}

}  // namespace

int PrintSteps(const CommandLine& commandLine, TerminalOutput& out) {
    bool allSolved = true;
    bool first = true;
    for (const std::string& file : commandLine.files) {
        const std::string shownName = TerminalFileName(file);
        const FileSolution result = Solve(file, commandLine.forecast);
        std::string text;
        if (!result.solution) {
            allSolved = false;
            text = FailureLine(shownName, result.failure, commandLine.tsv);
        } else if (commandLine.tsv) {
            text = TsvLines(shownName, *result.solution, commandLine.digits);
        } else {
            text = (first ? "" : "\n") + std::string("Файл: ") + shownName + "\n" +
                   RenderPlainText(BuildSolutionDocument(*result.solution, commandLine.digits));
        }
        first = false;
        out.Write(text);
    }
    return allSolved ? ExitAllCalculated : ExitSomeFailed;
}
