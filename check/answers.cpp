// SPDX-License-Identifier: GPL-3.0-or-later
#include "answers.h"

#include <algorithm>

#include "check/solution_check.h"
#include "check/student_value.h"

namespace {

std::string Quoted(std::string_view text) {
    return "«" + std::string(text) + "»";
}

// «m(a1) (se_a1) или m(a0) (se_a0)»
std::string Candidates(const std::vector<Quantity>& candidates) {
    std::string text;
    for (const Quantity q : candidates) {
        if (!text.empty()) text += " или ";
        text += std::string(PlainSymbol(q)) + " (" + std::string(Info(q).name) + ")";
    }
    return text;
}

}  // namespace

ParsedAnswers ParseAnswers(std::string_view bytes, std::size_t n) {
    const std::span<const CheckItem> items = CheckItems();
    const AnswerLines split = SplitAnswerLines(bytes);
    ParsedAnswers parsed{AnswerSheet(items.size()), split.problems, {}};
    std::vector<int> lineOf(items.size(), 0);
    for (const AnswerLine& line : split.lines) {
        const std::optional<std::size_t> item = FindCheckItem(line.name);
        const std::vector<Quantity> candidates = AmbiguousNameCandidates(line.name);
        if (!candidates.empty()) {
            parsed.problems.push_back({line.line, Quoted(line.name) + " может означать " +
                                                      Candidates(candidates) +
                                                      ": назовите величину, строка пропущена"});
        } else if (!item) {
            parsed.problems.push_back(
                {line.line, "нет такой величины " + Quoted(line.name) + ": строка пропущена"});
            parsed.unknownNames.push_back(line.name);
        } else if (lineOf[*item] != 0) {
            parsed.problems.push_back(
                {line.line, ItemSymbol(items[*item], n) + " уже задано в строке " +
                                std::to_string(lineOf[*item]) + ": строка пропущена"});
        } else if (items[*item].quantity &&
                   !ParseStudentValue(line.value, DecimalMarks::CommaOrPoint) &&
                   !ParseStudentBound(line.value, DecimalMarks::CommaOrPoint)) {
            parsed.problems.push_back(
                {line.line, Quoted(line.value) + " — не число: строка пропущена"});
        } else if (line.value.empty()) {
            parsed.problems.push_back({line.line, "нет ответа после «=»: строка пропущена"});
        } else {
            parsed.sheet[*item] = line.value;
            lineOf[*item] = line.line;
        }
    }
    std::sort(parsed.problems.begin(), parsed.problems.end(),
              [](const LineProblem& a, const LineProblem& b) { return a.line < b.line; });
    return parsed;
}

std::string AnswersFileText(const AnswerSheet& sheet, const SheetVerdict* verdicts) {
    const std::span<const CheckItem> items = CheckItems();
    std::string text =
        "# Ответы для проверки решения (sample2d --check): строки «имя = значение»\n";
    if (verdicts) text += "# " + verdicts->summary + "\n";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (sheet.at(i).empty()) continue;
        if (verdicts && verdicts->items.at(i)) {
            const Verdict& verdict = *verdicts->items[i];
            text += "# " + ItemSymbol(items[i], verdicts->sampleSize) + ": " +
                    verdict.Words(verdicts->sampleSize);
            if (!verdict.explanation.empty()) text += " — " + verdict.explanation;
            text += "\n";
        }
        text += std::string(items[i].name) + " = " + sheet[i] + "\n";
    }
    return text;
}
