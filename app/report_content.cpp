// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_content.h"

#include <array>
#include <string>

#include "app/cp1251.h"
#include "app/user_texts.h"
#include "solution/quantity.h"
#include "solution/solution_document.h"
#include "solution/worked_solution.h"
#include "stats/calculation.h"

namespace {

using enum Quantity;

QString Utf8(const std::string& text) {
    return QString::fromStdString(text);
}

// The six value labels' texts of a main window that calculated the table.
class WindowTexts : public CalcReceiver {
public:
    void ShowResult(ResultLabel label, const std::string& text) override {
        texts_[ResultIndex(label)] = FromCp1251(text);
    }
    void ShowInputError(std::optional<SampleCell>) override { failed_ = true; }
    void SetDiagramEnabled(bool) override {}

    std::vector<ShownResult> Shown() const {
        if (failed_) throw ReportNotCalculated(ToCp1251(QString(InputErrorText)));
        std::vector<ShownResult> shown;
        for (std::size_t i = 0; i < ResultTable.size(); ++i) {
            const QuantityInfo& info = Info(QuantityOf(ResultTable[i].label));
            shown.push_back({Utf8(std::string(info.title)),
                             Utf8(std::string(info.symbol)) + " = " + texts_[i]});
        }
        return shown;
    }

private:
    std::array<QString, ResultTable.size()> texts_;
    bool failed_ = false;
};

std::vector<ShownResult> ShownResults(const SampleTable& table) {
    CalcState state;
    WindowTexts texts;
    Calculate(table, state, texts);
    return texts.Shown();
}

QStringList SolutionLines(const WorkedSolution& solution, int digits) {
    QStringList lines;
    for (const SolutionBlock& block : BuildShortSolution(solution, digits).blocks)
        lines << Utf8(block.text);
    return lines;
}

}  // namespace

ReportContent BuildReportContent(const SampleTable& table, int digits, const QString& name) {
    ReportContent content;
    content.results = ShownResults(table);
    // The cells converted for the main window, so they do for the solution.
    const WorkedSolution solution = WorkedSolution::Solve(table);
    content.name = name;
    content.date = QDate::currentDate();
    for (int row = 1; row <= SampleSize; ++row) {
        content.x << FromCp1251(table.X(row));
        content.y << FromCp1251(table.Y(row));
    }
    content.sumX = "Σx = " + Utf8(solution.Text(sum_x, digits));
    content.sumY = "Σy = " + Utf8(solution.Text(sum_y, digits));
    content.solution = SolutionLines(solution, digits);
    content.lineOfYOnX =
        "регрессия y на x: " + Utf8(RegressionEquation(solution, LineOfYOnX, digits));
    content.lineOfXOnY =
        "регрессия x на y: " + Utf8(RegressionEquation(solution, LineOfXOnY, digits));
    return content;
}
