// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QWheelEvent>
#include <cfloat>
#include <string>

#include "app/chart_picture.h"
#include "app/chart_widget.h"
#include "app/form3.h"
#include "app/tests/window_test_support.h"
#include "stats/calculation.h"
#include "stats/errors.h"
#include "stats/tests/silent_receiver.h"

namespace {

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
    void layoutFollowsSizeAndDataBeforeAnyPaint();
    void ctrlSSavesThePngAsTheWindowShowsIt();
    void ctrlSSavesTheSvg();
    void typedExtensionNamesTheFormat_data();
    void typedExtensionNamesTheFormat();
    void cancelledSaveWritesNothing();
    void failedSaveTellsTheUser();
    void ctrlCCopiesTheImage();
    void shortcutsActOnlyInTheDiagramWindow();

private:
    void ShowDiagram();
    // The chart scrolled off its automatic ranges, so that the pictures must keep the scroll.
    void ShowScrolledDiagram();
    QString SaveWithCtrlS(PictureFormat format, const QString& name);
    ChartWidget& Chart() { return *form->findChild<ChartWidget*>("Chart1"); }
    QPoint PlotCentre() { return Chart().PlotArea().center(); }
    void Drag(QPoint from, QPoint to);

    std::unique_ptr<TForm3> form;
    Sample sample;
    std::optional<Sandbox> sandbox;
};

void Form3Test::init() {
    form = std::make_unique<TForm3>();
    sample = Sample();
    sandbox.emplace();
    QVERIFY(sandbox->folder.isValid());
}

void Form3Test::cleanup() {
    form.reset();
    sandbox.reset();
}

void Form3Test::ShowDiagram() {
    Diagram(sample.table, sample.state, *form);
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCoreApplication::processEvents();
}

void Form3Test::ShowScrolledDiagram() {
    ShowDiagram();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    Drag(PlotCentre(), PlotCentre() + QPoint(40, -25));
    QVERIFY(!Chart().BottomAxis().IsAutomatic());
    QCoreApplication::processEvents();
}

// Answers the save dialog with `name` in the folder and returns the dialog's result.
QString Form3Test::SaveWithCtrlS(PictureFormat format, const QString& name) {
    sandbox->dialogs.answer = sandbox->folder.filePath(name);
    sandbox->dialogs.pictureFormat = format;
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    return *sandbox->dialogs.answer;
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

void Form3Test::layoutFollowsSizeAndDataBeforeAnyPaint() {
    ChartWidget chart;
    chart.resize(600, 400);
    const QRect plot = chart.PlotArea();
    QVERIFY(chart.rect().contains(plot));
    QVERIFY(plot.width() > 400 && plot.height() > 250);

    chart.resize(700, 450);
    // Of 100 px more, the right margin takes its 3 %.
    QCOMPARE(chart.PlotArea().right() - plot.right(), 97);
    QVERIFY(chart.PlotArea().bottom() > plot.bottom());

    // Longer labels on the left axis take their room from the plot.
    const QRect wider = chart.PlotArea();
    chart.Series1().AddPoint(1, -123456789, "", clRed);
    QVERIFY(chart.PlotArea().left() > wider.left());
    QCOMPARE(chart.PlotArea().right(), wider.right());
}

void Form3Test::ctrlSSavesThePngAsTheWindowShowsIt() {
    ShowScrolledDiagram();
    const QString saved = SaveWithCtrlS(PictureFormat::Png, "диаграмма");
    QCOMPARE(sandbox->dialogs.proposedPictureNames, std::vector<QString>{"Диаграмма рассеивания"});
    QVERIFY(sandbox->boxes.errorMessages.empty());
    // A name without an extension gets the chosen format's.
    QImage image(saved + ".png", "PNG");
    QVERIFY(!image.isNull());

    const qreal scale = Chart().devicePixelRatioF();
    QCOMPARE(image.size(), Chart().size() * scale);
    image.setDevicePixelRatio(scale);
    const QImage window = Chart().grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image.convertToFormat(QImage::Format_RGB32), window);
    int red = 0;
    int green = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y) & 0xFFFFFF;
            red += pixel == 0xFF0000;
            green += pixel == 0x008000;
        }
    }
    // The 50 markers' red insides, and the line across the plot.
    QVERIFY2(red >= 50 * scale * scale, qPrintable(QString::number(red)));
    QVERIFY2(green >= Chart().PlotArea().width() * scale / 2, qPrintable(QString::number(green)));

    // The next dialog proposes the name just written.
    SaveWithCtrlS(PictureFormat::Png, "диаграмма.png");
    QCOMPARE(sandbox->dialogs.proposedPictureNames.back(), saved + ".png");
}

void Form3Test::ctrlSSavesTheSvg() {
    ShowScrolledDiagram();
    const QString saved = SaveWithCtrlS(PictureFormat::Svg, "chart");
    QFile file(saved + ".svg");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(file.readAll());
    QVERIFY(svg.contains("<svg"));
    QVERIFY(
        svg.contains(QString("viewBox=\"0 0 %1 %2\"").arg(Chart().width()).arg(Chart().height())));
    QVERIFY(svg.contains("<title>Диаграмма рассеивания</title>"));
    QVERIFY(svg.contains("fill=\"#ff0000\""));
    QVERIFY(svg.contains("stroke=\"#008000\""));
    QVERIFY(sandbox->boxes.errorMessages.empty());
}

void Form3Test::typedExtensionNamesTheFormat_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<PictureFormat>("chosen");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("start");
    const QByteArray png("\x89PNG");
    const QByteArray svg("<?xml");
    QTest::newRow("png added") << "a" << PictureFormat::Png << "a.png" << png;
    QTest::newRow("svg added") << "a" << PictureFormat::Svg << "a.svg" << svg;
    QTest::newRow("typed svg") << "a.svg" << PictureFormat::Png << "a.svg" << svg;
    QTest::newRow("typed PNG") << "a.PNG" << PictureFormat::Svg << "a.PNG" << png;
    QTest::newRow("other extension") << "a.v2" << PictureFormat::Svg << "a.v2.svg" << svg;
}

void Form3Test::typedExtensionNamesTheFormat() {
    QFETCH(QString, typed);
    QFETCH(PictureFormat, chosen);
    QFETCH(QString, written);
    QFETCH(QByteArray, start);
    ShowDiagram();
    SaveWithCtrlS(chosen, typed);
    QCOMPARE(QDir(sandbox->folder.path()).entryList(QDir::Files), QStringList{written});
    QFile file(sandbox->folder.filePath(written));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(start.size()), start);
}

void Form3Test::cancelledSaveWritesNothing() {
    ShowDiagram();
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(sandbox->dialogs.proposedPictureNames.size(), std::size_t{1});
    QVERIFY(QDir(sandbox->folder.path()).isEmpty());
    QVERIFY(sandbox->boxes.errorMessages.empty());
}

void Form3Test::failedSaveTellsTheUser() {
    ShowDiagram();
    const QString saved = SaveWithCtrlS(PictureFormat::Png, "нет такой папки/chart.png");
    QCOMPARE(sandbox->boxes.errorMessages,
             std::vector<QString>{"Не удалось сохранить диаграмму в файл «" + saved + "»"});
    QVERIFY(QDir(sandbox->folder.path()).isEmpty());
}

void Form3Test::ctrlCCopiesTheImage() {
    ShowScrolledDiagram();
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(form.get(), Qt::Key_C, Qt::ControlModifier);
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.size(), Chart().size() * Chart().devicePixelRatioF());
    QCOMPARE(copied.convertToFormat(QImage::Format_RGB32),
             ChartImage(Chart()).convertToFormat(QImage::Format_RGB32));
}

// The main menu's shortcuts act in every window; the diagram's must not act in the main one.
void Form3Test::shortcutsActOnlyInTheDiagramWindow() {
    WindowFixture fixture;
    fixture.dialogs.answer = fixture.folder.filePath("chart.png");
    QVERIFY(QTest::qWaitForWindowActive(&fixture.Form1()));
    QGuiApplication::clipboard()->clear();
    WindowFixture::Key(Qt::Key_S, Qt::ControlModifier);
    WindowFixture::Key(Qt::Key_C, Qt::ControlModifier);
    QVERIFY(fixture.dialogs.proposedPictureNames.empty());
    QVERIFY(QGuiApplication::clipboard()->image().isNull());

    Diagram(sample.table, sample.state, fixture.windows->Form3);
    QVERIFY(QTest::qWaitForWindowActive(&fixture.windows->Form3));
    WindowFixture::Key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(fixture.dialogs.proposedPictureNames.size(), std::size_t{1});
    QVERIFY(QFile::exists(fixture.folder.filePath("chart.png")));
}

QTEST_MAIN(Form3Test)
#include "form3_test.moc"
