// SPDX-License-Identifier: GPL-3.0-or-later

// «Ход решения» and «Проверить решение» side by side where the screen has the room for both,
// else the check beside the main window's results; nothing of either cut, also on a screen that
// scales by 2. Runs on a screen of 1280×1024 pixels, at scale 1 and 2.
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBrowser>
#include <algorithm>

#include "app/solution_view/check_window.h"
#include "app/solution_view/solution_window.h"
#include "app/window_placement.h"
#include "check/check_items.h"
#include "check/tests/samples.h"
#include "window_test_support.h"

namespace {

// Where both windows fit at the widths they need.
constexpr int RoomForBothWidth = 1280;

// The frame with its title, as the main window draws it, on the screen.
QRect ResultBlockOnScreen(const TForm1& form1) {
    const auto* frame = form1.findChild<QWidget*>("Bevel1");
    const auto* title = form1.findChild<QWidget*>("StaticText1");
    return QRect(frame->mapToGlobal(QPoint()), frame->size())
        .united(QRect(title->mapToGlobal(QPoint()), title->size()));
}

int CoveredWidth(const QRect& frame, const QRect& block) {
    return std::max(0, frame.intersected(block).width());
}

// Nothing of the label is cut: it is as wide as its text, or as its longest word where it wraps
// and then as high as its lines, and it lies within `within` from left to right.
bool IsWhole(const QLabel& label, const QWidget& within) {
    const bool wide = label.wordWrap()
                          ? label.width() >= label.minimumSizeHint().width() &&
                                label.height() >= label.heightForWidth(label.width())
                          : label.width() >= label.fontMetrics().horizontalAdvance(label.text());
    const QRect shown(label.mapTo(&within, QPoint()), label.size());
    return wide && shown.left() >= 0 && shown.right() < within.width();
}

void VerifyWhole(const QLabel& label, const QWidget& within) {
    const QString name = label.objectName().isEmpty() ? label.text() : label.objectName();
    QVERIFY2(IsWhole(label, within), qPrintable(name));
}

// Every label that the form shows, once its layout has settled after the last change.
void VerifyFormWhole(const QScrollArea& form) {
    const QList<QLabel*> labels = form.widget()->findChildren<QLabel*>();
    const auto allWhole = [&] {
        return std::all_of(labels.begin(), labels.end(), [&form](const QLabel* label) {
            return label->isHidden() || IsWhole(*label, *form.viewport());
        });
    };
    QTRY_VERIFY(allWhole());
    for (const QLabel* label : labels) {
        if (!label->isHidden()) VerifyWhole(*label, *form.viewport());
    }
}

}  // namespace

class WindowPairTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { fixture.reset(); }

    void f3ThenF4();
    void f4ThenF3();
    void nothingOfTheCheckIsCut();
    void sideBySide_data();
    void sideBySide();
    void besideAnAnchor_data();
    void besideAnAnchor();

private:
    SolutionWindow& OpenSolution() const {
        return fixture->OpenFromMainWindow(Qt::Key_F3, &TForm1::Solution);
    }
    CheckWindow& OpenCheck() const {
        return fixture->OpenFromMainWindow(Qt::Key_F4, &TForm1::Check);
    }
    // Both windows open, the one opened second where the first leaves it room.
    void VerifyPair(SolutionWindow& solution, CheckWindow& check) const;
    static void VerifySolutionWhole(SolutionWindow& solution);

    std::unique_ptr<WindowFixture> fixture;
};

void WindowPairTest::init() {
    fixture = std::make_unique<WindowFixture>();
    QVERIFY(QTest::qWaitForWindowActive(&fixture->Form1()));
    fixture->Enter(Samples().front().table);
    fixture->KeyInMainWindow(Qt::Key_U, Qt::AltModifier);
    QVERIFY(fixture->boxes.errorMessages.empty());
}

void WindowPairTest::VerifyPair(SolutionWindow& solution, CheckWindow& check) const {
    const QRect area = fixture->Form1().screen()->availableGeometry();
    // The window manager frames each window once it is mapped.
    QTRY_VERIFY(area.contains(solution.frameGeometry()));
    QTRY_VERIFY(area.contains(check.frameGeometry()));
    QVERIFY(check.width() >= check.minimumSizeHint().width());
    VerifySolutionWhole(solution);
    if (area.width() >= RoomForBothWidth) {
        QVERIFY2(!solution.frameGeometry().intersects(check.frameGeometry()),
                 qPrintable(QString("«Ход решения» %1,%2 %3×%4 and the check %5,%6 %7×%8")
                                .arg(solution.frameGeometry().x())
                                .arg(solution.frameGeometry().y())
                                .arg(solution.width())
                                .arg(solution.height())
                                .arg(check.frameGeometry().x())
                                .arg(check.frameGeometry().y())
                                .arg(check.width())
                                .arg(check.height())));
        return;
    }
    // No room beside the solution: the check covers no more of the results than it must.
    const QRect block = ResultBlockOnScreen(fixture->Form1());
    const int widestRoom = std::max(block.left() - area.left(), area.right() - block.right());
    QVERIFY(CoveredWidth(check.frameGeometry(), block) <=
            std::max(0, check.frameGeometry().width() - widestRoom));
}

// The table of the 50 rows needs no scrolling from side to side, and the keys' line is whole.
void WindowPairTest::VerifySolutionWhole(SolutionWindow& solution) {
    auto& view = *solution.findChild<QTextBrowser*>("SolutionView");
    QTRY_VERIFY(view.document()->toPlainText().contains("Расчётная таблица"));
    QVERIFY(!view.horizontalScrollBar()->isVisible());
    for (const QLabel* label : solution.findChildren<QLabel*>()) {
        if (label->isVisible()) VerifyWhole(*label, solution);
    }
}

void WindowPairTest::f3ThenF4() {
    SolutionWindow& solution = OpenSolution();
    CheckWindow& check = OpenCheck();
    VerifyPair(solution, check);
}

void WindowPairTest::f4ThenF3() {
    CheckWindow& check = OpenCheck();
    SolutionWindow& solution = OpenSolution();
    VerifyPair(solution, check);
}

// The intro, the summary, every name and every verdict, at the width the check opens with; the
// verdicts after answers that give long ones.
void WindowPairTest::nothingOfTheCheckIsCut() {
    OpenSolution();
    CheckWindow& check = OpenCheck();
    for (const char* name : {"var_x", "s2_x", "s_x"}) {
        auto* field = check.findChild<QLineEdit*>(QString("Field_") + name);
        QTest::mouseClick(field, Qt::LeftButton);
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClicks(field, "6,72");
    }
    const auto* form = check.findChild<QScrollArea*>("Form");
    QTRY_VERIFY(!check.findChild<QLabel*>("Verdict_s_x")->text().isEmpty());
    VerifyFormWhole(*form);
    QVERIFY(form->widget()->width() <= form->viewport()->width());
    VerifyWhole(*check.findChild<QLabel*>("Summary"), check);
    VerifyWhole(*check.findChild<QLabel*>("Hint"), check);
    QCOMPARE(form->widget()->findChildren<QLabel*>(QRegularExpression("^Title_")).size(),
             qsizetype(CheckItems().size()));
    for (const QLineEdit* field : form->widget()->findChildren<QLineEdit*>()) {
        const QRect shown(field->mapTo(form->viewport(), QPoint()), field->size());
        QVERIFY(shown.right() < form->viewport()->width());
    }
    // Made as narrow as it goes, it still cuts nothing.
    check.resize(check.minimumWidth(), check.height());
    QTRY_COMPARE(check.width(), check.minimumWidth());
    VerifyFormWhole(*form);
    VerifyWhole(*check.findChild<QLabel*>("Hint"), check);
}

// Frame sizes: a solution that needs 522 and was designed for 782 × 845, a check that needs 496
// and was designed for 822 × 786.
void WindowPairTest::sideBySide_data() {
    QTest::addColumn<QRect>("area");
    // Both null where the area has no room for the two.
    QTest::addColumn<QRect>("left");
    QTest::addColumn<QRect>("right");
    QTest::newRow("1280: the solution as designed, the check the rest")
        << QRect(0, 0, 1280, 1024) << QRect(0, 89, 782, 845) << QRect(782, 89, 498, 786);
    QTest::newRow("1920: both as designed, the pair centred")
        << QRect(0, 0, 1920, 1080) << QRect(158, 117, 782, 845) << QRect(940, 117, 822, 786);
    QTest::newRow("1100 beside a panel: the solution leaves the check its need")
        << QRect(100, 30, 1100, 994) << QRect(100, 104, 604, 845) << QRect(704, 104, 496, 786);
    QTest::newRow("1000: no room for both") << QRect(0, 0, 1000, 1000) << QRect() << QRect();
}

void WindowPairTest::sideBySide() {
    QFETCH(QRect, area);
    QFETCH(QRect, left);
    QFETCH(QRect, right);
    const FrameSizes solution{QSize(522, 200), QSize(782, 845)};
    const FrameSizes check{QSize(496, 200), QSize(822, 786)};
    const std::optional<std::pair<QRect, QRect>> pair = SideBySide(area, solution, check);
    QCOMPARE(pair.has_value(), !left.isNull());
    if (!pair) return;
    QCOMPARE(pair->first, left);
    QCOMPARE(pair->second, right);
}

// A check that needs 496 × 200 and was designed for 822 × 786, on a screen of 1024 × 768.
void WindowPairTest::besideAnAnchor_data() {
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<QRect>("expected");
    // Nine tenths of the screen's height: 691.
    QTest::newRow("room on the right only, the designed width cut to it")
        << QRect(0, 0, 500, 700) << QRect(500, 4, 524, 691);
    QTest::newRow("room on the left only, level with the anchor as far as the screen allows")
        << QRect(510, 500, 200, 200) << QRect(0, 77, 510, 691);
    QTest::newRow("room on both sides: the wider")
        << QRect(510, 300, 10, 40) << QRect(0, 0, 510, 691);
    QTest::newRow("room alike on both sides: the right")
        << QRect(500, 300, 24, 40) << QRect(524, 0, 500, 691);
    QTest::newRow("no room: the side covering less of the anchor")
        << QRect(300, 100, 500, 300) << QRect(0, 0, 496, 691);
}

void WindowPairTest::besideAnAnchor() {
    QFETCH(QRect, anchor);
    QFETCH(QRect, expected);
    const FrameSizes check{QSize(496, 200), QSize(822, 786)};
    QCOMPARE(FrameBeside(QRect(0, 0, 1024, 768), anchor, check), expected);
}

SAMPLE2D_WINDOW_TEST_MAIN(WindowPairTest)
#include "window_pair_test.moc"
