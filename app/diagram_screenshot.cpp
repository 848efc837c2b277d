// Draws the diagram window for x = 1..50, y = 2x + 1 through the real Calculate and Diagram
// commands and saves it as the image given on the command line.
#include <QApplication>
#include <QPixmap>
#include <cstdio>
#include <string>

#include "app/form3.h"
#include "stats/calculation.h"
#include "stats/float_env.h"

namespace {

class SilentReceiver : public CalcReceiver {
public:
    void ShowResult(ResultLabel, const std::string&) override {}
    void ShowError(const std::string&) override {}
    void SetDiagramEnabled(bool) override {}
};

SampleTable LinearSample() {
    SampleTable table;
    for (int row = 1; row <= SampleSize; ++row) {
        table.SetCell(SampleTable::ColumnX, row, std::to_string(row));
        table.SetCell(SampleTable::ColumnY, row, std::to_string(2 * row + 1));
    }
    return table;
}

}  // namespace

int main(int argc, char* argv[]) {
    InitFloatEnvironment();
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s IMAGE.png\n", argv[0]);
        return 2;
    }
    const SampleTable table = LinearSample();
    CalcState state;
    SilentReceiver receiver;
    Calculate(table, state, receiver);
    TForm3 form3;
    Diagram(table, state, form3);
    return form3.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
