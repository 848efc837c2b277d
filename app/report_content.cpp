// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_content.h"

#include <array>
#include <string>

#include "app/cp1251.h"
#include "app/user_texts.h"
#include "stats/calculation.h"

namespace {

struct ResultName {
    ResultLabel label;
    const char* symbol;
    const char* title;
};

// The value labels from top to bottom, as the window shows them.
constexpr std::array<ResultName, 6> Results = {{
    {ResultLabel::MeanX, "x̄", "выборочное среднее x"},
    {ResultLabel::MeanY, "ȳ", "выборочное среднее y"},
    {ResultLabel::CovXY, "R(x,y)", "корреляционный момент"},
    {ResultLabel::CorrXY, "r(x,y)", "коэффициент корреляции"},
    {ResultLabel::A1, "a1", "коэффициент регрессии y на x"},
    {ResultLabel::A0, "a0", "свободный член регрессии y на x"},
}};

// The six value labels' texts of a main window that calculated the table.
class WindowResults : public CalcReceiver {
public:
    void ShowResult(ResultLabel label, const std::string& text) override {
        for (std::size_t i = 0; i < Results.size(); ++i) {
            if (Results[i].label == label) texts_[i] = FromCp1251(text);
        }
    }
    void ShowInputError() override { failed_ = true; }
    void SetDiagramEnabled(bool) override {}

    std::vector<ShownResult> Shown() const {
        if (failed_) throw ReportNotCalculated(ToCp1251(QString(InputErrorText)));
        std::vector<ShownResult> shown;
        for (std::size_t i = 0; i < Results.size(); ++i) {
            shown.push_back({Results[i].title, QString(Results[i].symbol) + " = " + texts_[i]});
        }
        return shown;
    }

private:
    std::array<QString, Results.size()> texts_;
    bool failed_ = false;
};

std::vector<ShownResult> WindowTexts(const SampleTable& table) {
    CalcState state;
    WindowResults results;
    Calculate(table, state, results);
    return results.Shown();
}

}  // namespace

ReportContent BuildReportContent(const SampleTable& table, int digits, const QString& name) {
    ReportContent content;
    content.results = WindowTexts(table);
    content.name = name;
    content.date = QDate::currentDate();
    for (int row = 1; row <= SampleSize; ++row) {
        content.x << FromCp1251(table.X(row));
        content.y << FromCp1251(table.Y(row));
    }
    (void)digits;
    return content;
}
