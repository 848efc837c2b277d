// SPDX-License-Identifier: GPL-3.0-or-later

// What only a real desktop shows: the frames a window manager puts around the windows, the X11
// key scheme, and the user's language. Runs on xcb only (make test-desktop: Xvfb, openbox,
// LANG=ru_RU.UTF-8); elsewhere it is skipped.
#include <xcb/xcb.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/chart_widget.h"
#include "window_test_support.h"

namespace {

const QString Nbsp(QChar(0x00A0));

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// The window manager's frame around a top-level window, read from the X server: the ancestor of
// the window that is a child of the root.
QRect X11Frame(const QWidget& window) {
    xcb_connection_t* connection =
        qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    auto frame = xcb_window_t(window.winId());
    for (;;) {
        const Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, frame), nullptr),
            &std::free);
        if (!tree || tree->parent == tree->root) break;
        frame = tree->parent;
    }
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, frame), nullptr),
        &std::free);
    if (!geometry) return {};
    const int border = 2 * geometry->border_width;
    return QRect(geometry->x, geometry->y, geometry->width + border, geometry->height + border);
}

QRect CentredFrame(const QWidget& window, QSize size) {
    QRect frame(QPoint(), size);
    frame.moveCenter(window.screen()->availableGeometry().center());
    return frame;
}

QLineEdit* OpenEditor() {
    return qobject_cast<QLineEdit*>(QApplication::focusWidget());
}

// A key as a Russian keyboard gives it: the key code and its character.
void RussianKey(QWidget* widget, char16_t character, Qt::KeyboardModifiers modifiers) {
    const QString text(QChar{character});
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(text.toUpper().front().unicode()), text,
                        modifiers);
}

QStringList ButtonTexts(const QWidget& dialog) {
    QStringList texts;
    for (const QAbstractButton* button : dialog.findChild<QDialogButtonBox*>()->buttons()) {
        texts << button->text().remove('&');
    }
    return texts;
}

}  // namespace

class DesktopTest : public WindowTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void framesSitWhereDesigned();
    void menuKeysWinOverTheCellEditorsX11Keys();
    void aboutBoxKeysFromAnOpenCellEditor();
    void fileDialogsSpeakRussianAroundTheProgramsOwnTexts();
    void errorBoxesShowOkCentred();
    void axisLabelsGroupWithANoBreakSpaceAndUseTheComma();

private:
    void ShowLargeValuedDiagram();
};

void DesktopTest::initTestCase() {
    if (QGuiApplication::platformName() != "xcb") QSKIP("needs the xcb platform");
    QVERIFY2(qEnvironmentVariable("LANG").startsWith("ru_RU"), "needs LANG=ru_RU.UTF-8");
}

void DesktopTest::init() {
    WindowTest::init();
    // The window manager may activate the window a moment after the previous test's closed.
    QTRY_COMPARE(QApplication::focusWidget(), &fixture->Grid());
}

// Read back from the X server: the main window and the about box centred by their frames, the
// diagram window's frame 651 x 464 at 69, 70 - each from its first showing on.
void DesktopTest::framesSitWhereDesigned() {
    fixture->windows = std::make_unique<ProgramWindows>(fixture->commands);
    ProgramWindows& windows = *fixture->windows;
    windows.ShowMainWindow();
    QVERIFY(QTest::qWaitForWindowActive(&windows.Form1));
    const QRect mainFrame = X11Frame(windows.Form1);
    QVERIFY(mainFrame.height() > windows.Form1.height());
    QCOMPARE(mainFrame, CentredFrame(windows.Form1, mainFrame.size()));
    QTRY_COMPARE(windows.Form1.frameGeometry(), mainFrame);

    for (int showing = 1; showing <= 2; ++showing) {
        QRect aboutFrame;
        WhileModal([&] { windows.Form1.findChild<QAction*>("N3")->trigger(); },
                   [&](QDialog& box) { aboutFrame = X11Frame(box); });
        QCOMPARE(aboutFrame, CentredFrame(windows.AboutBox(), aboutFrame.size()));
        QVERIFY(aboutFrame.height() > windows.AboutBox().height());
    }

    windows.Form3.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&windows.Form3));
    QTRY_COMPARE(X11Frame(windows.Form3), QRect(69, 70, 651, 464));
    QTRY_COMPARE(windows.Form3.frameGeometry(), QRect(69, 70, 651, 464));
}

// Under X11 the line edit binds Ctrl+E to the end of the line; the menu's keys still win.
void DesktopTest::menuKeysWinOverTheCellEditorsX11Keys() {
    QVERIFY(QKeySequence::keyBindings(QKeySequence::MoveToEndOfLine)
                .contains(QKeySequence(Qt::CTRL | Qt::Key_E)));
    WindowFixture::Type("7");
    QLineEdit* editor = OpenEditor();
    QVERIFY(editor);
    editor->setCursorPosition(0);
    WindowFixture::Key(Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(fixture->dialogs.proposedSaveNames.size(), 1u);
    QCOMPARE(OpenEditor(), editor);
    QCOMPARE(editor->cursorPosition(), 0);
    WindowFixture::Key(Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(fixture->dialogs.proposedOpenNames.size(), 1u);
    QCOMPARE(fixture->Grid().Cell(1, 1), "7");
    WindowFixture::Key(Qt::Key_F4, Qt::AltModifier);
    QVERIFY(!fixture->Form1().isVisible());
}

// Alt+С opens the Help menu from an open cell editor and О picks the about box; Esc leaves it
// open and Enter closes it, and the main window is active again with the typed text in the cell.
void DesktopTest::aboutBoxKeysFromAnOpenCellEditor() {
    WindowFixture::Type("7");
    QLineEdit* editor = OpenEditor();
    QVERIFY(editor);
    bool openAfterEsc = false;
    bool closedByEnter = false;
    RussianKey(editor, u'с', Qt::AltModifier);
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
    WhileModal([] { RussianKey(QApplication::activePopupWidget(), u'о', Qt::NoModifier); },
               [&](QDialog& box) {
                   QCOMPARE(&box, &fixture->windows->AboutBox());
                   QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                   openAfterEsc = box.isVisible();
                   QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                   closedByEnter = !box.isVisible() && box.result() == QDialog::Accepted;
               });
    QVERIFY(openAfterEsc);
    QVERIFY(closedByEnter);
    QTRY_VERIFY(fixture->Form1().isActiveWindow());
    QCOMPARE(fixture->Grid().Cell(1, 1), "7");
}

// Qt's dialogs are translated; the filter and the proposed name are the program's own.
void DesktopTest::fileDialogsSpeakRussianAroundTheProgramsOwnTexts() {
    ReplaceFileDialogs(nullptr);
    const auto seams = qScopeGuard([this] { ReplaceFileDialogs(&fixture->dialogs); });
    WhileModal(
        [] { WindowFixture::Key(Qt::Key_E, Qt::ControlModifier); },
        [](QDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), "Сохранить как");
            QCOMPARE(ButtonTexts(dialog), QStringList({"Сохранить", "Отмена"}));
            QCOMPARE(dialog.findChild<QComboBox*>("fileTypeCombo")->currentText(),
                     "Текстовый документ (*.txt)");
            QCOMPARE(dialog.findChild<QLineEdit*>("fileNameEdit")->text(), "Двумерная выборка");
            QCOMPARE(dialog.findChild<QLabel*>("fileNameLabel")->text().remove('&'), "Имя файла:");
        });
    // A cancelled export ends in the error message box.
    QCOMPARE(fixture->boxes.errorMessages.size(), 1u);
    WhileModal([] { WindowFixture::Key(Qt::Key_I, Qt::ControlModifier); },
               [](QDialog& dialog) {
                   QCOMPARE(dialog.windowTitle(), "Открыть");
                   QCOMPARE(ButtonTexts(dialog), QStringList({"Открыть", "Отмена"}));
               });
}

// Both boxes keep "OK" and show it centred below the text.
void DesktopTest::errorBoxesShowOkCentred() {
    ReplaceMessageBoxes(nullptr);
    const auto seams = qScopeGuard([this] { ReplaceMessageBoxes(&fixture->boxes); });
    const auto checkBox = [](const QString& caption) {
        return [caption](QDialog& box) {
            QCOMPARE(box.windowTitle(), caption);
            QCOMPARE(ButtonTexts(box), QStringList({"OK"}));
            const QAbstractButton* ok = box.findChild<QDialogButtonBox*>()->buttons().front();
            const int centre = ok->mapTo(&box, ok->rect().center()).x();
            QVERIFY2(std::abs(centre - box.rect().center().x()) <= 1,
                     qPrintable(QString("OK centred at %1 in %2").arg(centre).arg(box.width())));
            QTest::keyClick(&box, Qt::Key_Return);
            QVERIFY(!box.isVisible());
        };
    };
    // Calculate on the empty grid fails: the error message box.
    WhileModal([] { WindowFixture::Key(Qt::Key_U, Qt::AltModifier); }, checkBox("Error"));
    // The window manager gives the keyboard back a moment after the box has gone.
    QTRY_VERIFY(QApplication::focusWidget());
    // Importing a file that does not exist: the default error box.
    fixture->dialogs.answer = QDir::temp().filePath("sample2d-no-such-file.txt");
    WhileModal([] { WindowFixture::Key(Qt::Key_I, Qt::ControlModifier); },
               checkBox(ApplicationTitle(QCoreApplication::applicationFilePath())));
}

void DesktopTest::ShowLargeValuedDiagram() {
    // x = 1000,01 .. 1000,5 and y = x + 1000: labels with a group and decimals on both axes.
    SampleGrid& grid = fixture->Grid();
    for (int row = 1; row <= SampleSize; ++row) {
        const std::string hundredths = std::to_string(100 + row).substr(1);
        grid.SetCell(1, row, "1000," + hundredths);
        grid.SetCell(2, row, "2000," + hundredths);
    }
    WindowFixture::Key(Qt::Key_U, Qt::AltModifier);
    WindowFixture::Key(Qt::Key_M, Qt::AltModifier);
    QVERIFY(fixture->boxes.errorMessages.empty());
    QVERIFY(QTest::qWaitForWindowExposed(&fixture->windows->Form3));
}

void DesktopTest::axisLabelsGroupWithANoBreakSpaceAndUseTheComma() {
    ShowLargeValuedDiagram();
    auto& chart = *fixture->windows->Form3.findChild<ChartWidget*>("Chart1");
    // Painting fills the labels in; the picture is the one the user sees.
    const QImage picture = chart.grab().toImage();
    const QRegularExpression label("^\\d{1,3}(" + Nbsp + "\\d{3})*(,\\d{1,3})?$");
    for (const QStringList& labels : {chart.BottomLabels(), chart.LeftLabels()}) {
        QVERIFY(labels.size() >= 2);
        for (const QString& text : labels) QVERIFY2(label.match(text).hasMatch(), qPrintable(text));
        QVERIFY(labels.front().contains(Nbsp));
    }
    QVERIFY(chart.BottomLabels().join(' ').contains(','));
    QCOMPARE(chart.LeftLabels().front().left(5), "2" + Nbsp + "000");

    // The left labels are right-aligned against the axis: their painted width is the widest
    // text's, measured in the chart's label font.
    const QRect plot = chart.PlotArea();
    const int labelsRight = plot.left() - 5;
    int leftmost = labelsRight;
    for (int y = plot.top() - 10; y <= plot.bottom() + 10; ++y) {
        for (int x = 3; x < labelsRight; ++x) {
            if (qGray(picture.pixel(x, y)) < 128) {
                leftmost = std::min(leftmost, x);
                break;
            }
        }
    }
    QFont labelFont("Liberation Sans");
    labelFont.setPointSize(8);
    const QFontMetrics metrics(labelFont);
    int widest = 0;
    for (const QString& text : chart.LeftLabels()) {
        widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    const int painted = labelsRight - 3 - leftmost;
    QVERIFY2(std::abs(painted - widest) <= 2,
             qPrintable(QString("painted %1 px, text %2 px").arg(painted).arg(widest)));
}

SAMPLE2D_WINDOW_TEST_MAIN(DesktopTest)
#include "desktop_test.moc"
