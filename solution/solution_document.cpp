// SPDX-License-Identifier: GPL-3.0-or-later
#include "solution_document.h"

SolutionDocument BuildSolutionDocument(const WorkedSolution&, int) {
    return {};
}
std::string StepLine(const WorkedSolution&, Quantity q, int) {
    return std::string(Info(q).symbol);
}
std::string RenderPlainText(const SolutionDocument&) {
    return {};
}
std::string RenderHtml(const SolutionDocument&) {
    return {};
}
