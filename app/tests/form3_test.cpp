#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <cfloat>
#include <string>

#include "app/chart_widget.h"
#include "app/form3.h"
#include "stats/calculation.h"
#include "stats/errors.h"

namespace {

class SilentReceiver : public CalcReceiver {
public:
    void ShowResult(ResultLabel, const std::string&) override {}
    void ShowInputError() override {}
    void SetDiagramEnabled(bool) override {}
};

class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// x = 1..50, y = 2x + 1, calculated.
struct Sample {
    Sample() {
        for (int row = 1; row <= SampleSize; ++row) {
            table.SetCell(SampleTable::ColumnX, row, std::to_string(row));
            table.SetCell(SampleTable::ColumnY, row, std::to_string(2 * row + 1));
        }
        SilentReceiver receiver;
        Calculate(table, state, receiver);
    }

    SampleTable table;
    CalcState state;
};

}  // namespace

class Form3Test : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startsHiddenAndEmpty();
    void firstShowAtTheDesignedFrame();
    void showBringsItToTheFront();
    void closeBoxHidesAndKeepsThePoints();
    void reappearsWhereItWasClosed();
    void minimisedWindowStaysMinimised();
    void diagramCostsOneRepaint();
    void failedDiagramRepaintsOnlyAVisibleWindow();
    void rightDragScrollsAlongTheMovedDirection();
    void scrollEndsWhenThePointerLeavesThePlot();
    void onlyARightPressOverThePlotScrolls();
    void wheelDoesNothing();
    void paintsExtremeValuesAndTinySizes();

private:
    void ShowDiagram();
    ChartWidget& Chart() { return *form->findChild<ChartWidget*>("Chart1"); }
    QPoint PlotCentre() { return Chart().PlotArea().center(); }
    void Drag(QPoint from, QPoint to);

    std::unique_ptr<TForm3> form;
    Sample sample;
};

void Form3Test::init() {
    form = std::make_unique<TForm3>();
    sample = Sample();
}

void Form3Test::cleanup() {
    form.reset();
}

void Form3Test::ShowDiagram() {
    Diagram(sample.table, sample.state, *form);
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCoreApplication::processEvents();
}

void Form3Test::Drag(QPoint from, QPoint to) {
    QTest::mousePress(&Chart(), Qt::RightButton, Qt::NoModifier, from);
    QTest::mouseMove(&Chart(), to);
    QTest::mouseRelease(&Chart(), Qt::RightButton, Qt::NoModifier, to);
}

void Form3Test::startsHiddenAndEmpty() {
    QVERIFY(form->isHidden());
    QCOMPARE(form->windowTitle(), QStringLiteral("Просмотр диаграммы"));
    QCOMPARE(form->objectName(), QStringLiteral("Form3"));
    QVERIFY(Chart().Series1().Points().empty());
    QVERIFY(Chart().Series2().Points().empty());
    QVERIFY(form->windowFlags() & Qt::WindowMinMaxButtonsHint);
}

void Form3Test::firstShowAtTheDesignedFrame() {
    ShowDiagram();
    QCOMPARE(form->frameGeometry(), QRect(69, 70, 651, 464));
    QCOMPARE(Chart().geometry(), form->rect());
    QCOMPARE(Chart().Series1().Points().size(), std::size_t{50});
    QCOMPARE(Chart().Series2().Points().size(), std::size_t{4901});
}

void Form3Test::showBringsItToTheFront() {
    ShowDiagram();
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));

    form->Show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QCOMPARE(QApplication::activeWindow(), form.get());
}

void Form3Test::closeBoxHidesAndKeepsThePoints() {
    ShowDiagram();
    QVERIFY(form->close());
    QVERIFY(form->isHidden());
    QCOMPARE(Chart().Series1().Points().size(), std::size_t{50});
    QCOMPARE(Chart().Series2().Points().size(), std::size_t{4901});
}

void Form3Test::reappearsWhereItWasClosed() {
    ShowDiagram();
    const QRect moved(200, 150, 500, 300);
    form->setGeometry(moved);
    form->close();
    ShowDiagram();
    QCOMPARE(form->geometry(), moved);
}

void Form3Test::minimisedWindowStaysMinimised() {
    ShowDiagram();
    form->showMinimized();
    form->Show();
    QVERIFY(form->isMinimized());
    QVERIFY(form->isVisible());
}

void Form3Test::diagramCostsOneRepaint() {
    ShowDiagram();
    PaintCounter counter;
    Chart().installEventFilter(&counter);
    Diagram(sample.table, sample.state, *form);
    QCoreApplication::processEvents();
    QCOMPARE(counter.paints, 1);
}

void Form3Test::failedDiagramRepaintsOnlyAVisibleWindow() {
    sample.table.SetCell(SampleTable::ColumnX, 3, "abc");
    QVERIFY_THROWS_EXCEPTION(EConvertError, Diagram(sample.table, sample.state, *form));
    QVERIFY(form->isHidden());
    QCOMPARE(Chart().Series1().Points().size(), std::size_t{2});

    sample.table.SetCell(SampleTable::ColumnX, 3, "3");
    ShowDiagram();
    PaintCounter counter;
    Chart().installEventFilter(&counter);
    sample.table.SetCell(SampleTable::ColumnX, 3, "abc");
    QVERIFY_THROWS_EXCEPTION(EConvertError, Diagram(sample.table, sample.state, *form));
    QCoreApplication::processEvents();
    QCOMPARE(counter.paints, 1);
    QCOMPARE(Chart().Series1().Points().size(), std::size_t{2});
    QVERIFY(Chart().Series2().Points().empty());
}

void Form3Test::rightDragScrollsAlongTheMovedDirection() {
    ShowDiagram();
    const long double bottomMinimum = Chart().BottomAxis().Minimum();
    const long double leftMinimum = Chart().LeftAxis().Minimum();

    Drag(PlotCentre(), PlotCentre() + QPoint(30, 0));
    QVERIFY(!Chart().BottomAxis().IsAutomatic());
    QVERIFY(Chart().LeftAxis().IsAutomatic());
    QVERIFY(Chart().BottomAxis().Minimum() < bottomMinimum);

    // Dragging down pulls the plot down: larger values reach the bottom edge.
    Drag(PlotCentre(), PlotCentre() + QPoint(0, 20));
    QVERIFY(!Chart().LeftAxis().IsAutomatic());
    QVERIFY(Chart().LeftAxis().Minimum() > leftMinimum);

    // Both scrolled axes keep their ranges for the next Diagram.
    const long double keptBottom = Chart().BottomAxis().Minimum();
    const long double keptLeft = Chart().LeftAxis().Minimum();
    ShowDiagram();
    QCOMPARE(double(Chart().BottomAxis().Minimum()), double(keptBottom));
    QCOMPARE(double(Chart().LeftAxis().Minimum()), double(keptLeft));
}

void Form3Test::scrollEndsWhenThePointerLeavesThePlot() {
    ShowDiagram();
    const QRect plot = Chart().PlotArea();
    QTest::mousePress(&Chart(), Qt::RightButton, Qt::NoModifier, PlotCentre());
    QTest::mouseMove(&Chart(), QPoint(plot.right() + 5, plot.center().y()));
    QTest::mouseMove(&Chart(), PlotCentre() + QPoint(40, 0));
    QTest::mouseRelease(&Chart(), Qt::RightButton, Qt::NoModifier, PlotCentre());
    QVERIFY(Chart().BottomAxis().IsAutomatic());
}

void Form3Test::onlyARightPressOverThePlotScrolls() {
    ShowDiagram();
    QTest::mousePress(&Chart(), Qt::LeftButton, Qt::NoModifier, PlotCentre());
    QTest::mouseMove(&Chart(), PlotCentre() + QPoint(30, 30));
    QTest::mouseRelease(&Chart(), Qt::LeftButton, Qt::NoModifier, PlotCentre() + QPoint(30, 30));
    const QPoint title(Chart().width() / 2, Chart().PlotArea().top() - 8);
    Drag(title, PlotCentre());
    QVERIFY(Chart().BottomAxis().IsAutomatic());
    QVERIFY(Chart().LeftAxis().IsAutomatic());

    // The axes lie on the plot's edges; a press on one starts a scroll as well.
    const QRect plot = Chart().PlotArea();
    Drag(QPoint(plot.left() - 2, plot.center().y()), PlotCentre());
    QVERIFY(!Chart().BottomAxis().IsAutomatic());
}

void Form3Test::wheelDoesNothing() {
    ShowDiagram();
    const long double bottomMinimum = Chart().BottomAxis().Minimum();
    QWheelEvent wheel(PlotCentre(), Chart().mapToGlobal(PlotCentre()), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&Chart(), &wheel);
    QCoreApplication::processEvents();
    QVERIFY(Chart().BottomAxis().IsAutomatic());
    QVERIFY(Chart().LeftAxis().IsAutomatic());
    QCOMPARE(double(Chart().BottomAxis().Minimum()), double(bottomMinimum));
}

// The painter must cope with what the doubles can hold and with any window size.
void Form3Test::paintsExtremeValuesAndTinySizes() {
    ShowDiagram();
    // Scrolled, the axes keep the sample's narrow ranges: the extremes land far outside.
    Drag(PlotCentre(), PlotCentre() + QPoint(20, -10));
    for (const double value : {-DBL_MAX, 0.0, DBL_MAX}) {
        form->ScatterList().AddPoint(value, -value, "", clRed);
        form->LineList().AddPoint(value, value, "", clGreen);
    }
    QVERIFY(!form->grab().isNull());
    for (const QSize size : {QSize(40, 30), QSize(1, 1)}) {
        form->resize(size);
        QVERIFY(!form->grab().isNull());
    }
}

QTEST_MAIN(Form3Test)
#include "form3_test.moc"
