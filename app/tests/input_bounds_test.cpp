// What a user can feed in stays bounded: the cell editor's limit, the box that repeats a long
// cell, and running out of memory in a command, which is a box and no abort.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <new>
#include <string>

#include "app/cp1251.h"
#include "app/sample_commands.h"
#include "window_test_support.h"

namespace {

const char* const ValueLabels[] = {"Label5", "Label6", "Label1", "Label2", "Label13", "Label14"};

QStringList ValueTexts(const WindowFixture& fixture) {
    QStringList texts;
    for (const char* name : ValueLabels) texts << fixture.Label(name);
    return texts;
}

// x = 1..50 and y = slope·x + 1, set straight into the cells.
void SetLinearSample(SampleGrid& grid, int slope = 2) {
    for (int row = 1; row <= SampleSize; ++row) {
        grid.SetCell(1, row, std::to_string(row));
        grid.SetCell(2, row, std::to_string(slope * row + 1));
    }
}

[[noreturn]] void CalculateRunsOutOfMemory(const SampleTable&, CalcState&, CalcReceiver&) {
    throw std::bad_alloc();
}

[[noreturn]] void DiagramRunsOutOfMemory(const SampleTable&, CalcState&, DiagramTarget&) {
    throw std::bad_alloc();
}

}  // namespace

Q_DECLARE_METATYPE(SampleCommands)

class InputBoundsTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        fixture = std::make_unique<WindowFixture>();
        QVERIFY(QTest::qWaitForWindowActive(&fixture->Form1()));
    }
    void cleanup() {
        sampleCommands = realCommands;
        fixture.reset();
    }

    void conversionErrorBoxShowsTheFirst200Characters_data();
    void conversionErrorBoxShowsTheFirst200Characters();
    void outOfMemoryIsABoxAndTheProgramGoesOn_data();
    void outOfMemoryIsABoxAndTheProgramGoesOn();

private:
    // Into the main window, also while the diagram window is the active one.
    void Calculate() const { QTest::keyClick(&fixture->Form1(), Qt::Key_U, Qt::AltModifier); }
    void Diagram() const { QTest::keyClick(&fixture->Form1(), Qt::Key_M, Qt::AltModifier); }

    const SampleCommands realCommands = sampleCommands;
    std::unique_ptr<WindowFixture> fixture;
};

void InputBoundsTest::conversionErrorBoxShowsTheFirst200Characters_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("shown");
    const QString text = "\u0416" + QString(200, 'x');
    QTest::newRow("200 characters whole") << 200 << text.left(200);
    QTest::newRow("201 cut") << 201 << text.left(200) + "\u2026";
    QTest::newRow("long cut") << 5000 << text.left(200) + "\u2026";
}

void InputBoundsTest::conversionErrorBoxShowsTheFirst200Characters() {
    QFETCH(int, length);
    QFETCH(QString, shown);
    SetLinearSample(fixture->Grid());
    Calculate();
    fixture->Grid().SetCell(2, 7, "\xC6" + std::string(length - 1, 'x'));
    Diagram();
    const std::pair<QString, QString> box{ApplicationTitle(QCoreApplication::applicationFilePath()),
                                          "'" + shown + "' is not a valid floating point value."};
    QCOMPARE(fixture->boxes.defaultErrors, std::vector{box});
}

void InputBoundsTest::outOfMemoryIsABoxAndTheProgramGoesOn_data() {
    QTest::addColumn<SampleCommands>("failing");
    QTest::addColumn<bool>("diagramShown");
    QTest::newRow("Calculate") << SampleCommands{CalculateRunsOutOfMemory, realCommands.diagram}
                               << true;
    QTest::newRow("Diagram") << SampleCommands{realCommands.calculate, DiagramRunsOutOfMemory}
                             << false;
}

void InputBoundsTest::outOfMemoryIsABoxAndTheProgramGoesOn() {
    QFETCH(SampleCommands, failing);
    QFETCH(bool, diagramShown);
    SampleGrid& grid = fixture->Grid();
    SetLinearSample(grid);
    const SampleTable before = grid.Table();
    Calculate();
    sampleCommands = failing;
    Calculate();
    Diagram();
    sampleCommands = realCommands;
    const std::pair<QString, QString> outOfMemory{
        ApplicationTitle(QCoreApplication::applicationFilePath()), "Out of memory"};
    QCOMPARE(fixture->boxes.defaultErrors, std::vector{outOfMemory});
    for (int row = 1; row <= SampleSize; ++row) {
        QCOMPARE(grid.Table().X(row), before.X(row));
        QCOMPARE(grid.Table().Y(row), before.Y(row));
    }
    QCOMPARE(fixture->windows->Form3.isVisible(), diagramShown);
    SetLinearSample(grid, 3);
    Calculate();
    QCOMPARE(ValueTexts(*fixture), QStringList({"25,5", "77,5", "3", "1", "637,5", "1"}));
    QVERIFY(fixture->boxes.errorMessages.empty());
}

SAMPLE2D_WINDOW_TEST_MAIN(InputBoundsTest)
#include "input_bounds_test.moc"
