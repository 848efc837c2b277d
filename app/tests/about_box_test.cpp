// SPDX-License-Identifier: GPL-3.0-or-later

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <functional>

#include "window_test_support.h"

class AboutBoxTest : public WindowTest {
    Q_OBJECT

private slots:
    void showsItsTextsWithTheFocusOnOk();
    void enterClosesItAndEscLeavesItOpen();
    void spaceAndClickClose_data();
    void spaceAndClickClose();
    void blocksTheMainWindowWhileOpen();

private:
    // Opens the about box from the Help menu and runs `whileOpen` inside its modal loop.
    void WhileAboutBoxIsOpen(const std::function<void(TAboutBox&)>& whileOpen) {
        TAboutBox& box = fixture->windows->AboutBox();
        QTimer::singleShot(0, &box, [&box, whileOpen] {
            // Also after a failed check, which returns early: the modal loop must end.
            const auto close = qScopeGuard([&box] {
                if (box.isVisible()) box.done(QDialog::Rejected);
            });
            QTRY_VERIFY(box.isActiveWindow());
            whileOpen(box);
        });
        fixture->Form1().findChild<QAction*>("N3")->trigger();
    }
};

void AboutBoxTest::showsItsTextsWithTheFocusOnOk() {
    for (int showing = 0; showing < 2; ++showing) {
        WhileAboutBoxIsOpen([](TAboutBox& box) {
            QCOMPARE(box.windowTitle(), "О программе");
            QCOMPARE(box.size(), QSize(361, 251));
            QCOMPARE(box.frameGeometry().center(), box.screen()->availableGeometry().center());
            QCOMPARE(QApplication::focusWidget(), box.findChild<QPushButton*>("OKButton"));
            QCOMPARE(box.findChild<QLabel*>("Label1")->text(),
                     "Программа написана для проверки \n"
                     "параметров двумерной выборки\n"
                     "по ТВиМС потому, что по каким-то\n"
                     "грёбаным причинам ответы ни у кого\n"
                     "не совпадали с теми, что были у препода...");
            QCOMPARE(box.findChild<QLabel*>("Label2")->text(),
                     "Вычисления совпали с рассчитанными в Excel. \n"
                     "Правильный результат гарантирован.");
            QCOMPARE(box.findChild<QLabel*>("Comments")->text(), "Comments:");
            QCOMPARE(box.findChild<QLabel*>("ProgramIcon")->size(), QSize(85, 83));
            QVERIFY(!box.findChild<QLabel*>("ProgramIcon")->pixmap().isNull());
            box.move(0, 0);
        });
    }
}

void AboutBoxTest::enterClosesItAndEscLeavesItOpen() {
    bool openAfterEsc = false;
    bool closedByEnter = false;
    WhileAboutBoxIsOpen([&](TAboutBox& box) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        openAfterEsc = box.isVisible();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        closedByEnter = !box.isVisible() && box.result() == QDialog::Accepted;
    });
    QVERIFY(openAfterEsc);
    QVERIFY(closedByEnter);
}

void AboutBoxTest::spaceAndClickClose_data() {
    QTest::addColumn<bool>("useSpace");
    QTest::newRow("space") << true;
    QTest::newRow("click") << false;
}

void AboutBoxTest::spaceAndClickClose() {
    QFETCH(bool, useSpace);
    bool accepted = false;
    WhileAboutBoxIsOpen([&](TAboutBox& box) {
        auto* ok = box.findChild<QPushButton*>("OKButton");
        if (useSpace) {
            QTest::keyClick(ok, Qt::Key_Space);
        } else {
            QTest::mouseClick(ok, Qt::LeftButton);
        }
        accepted = !box.isVisible() && box.result() == QDialog::Accepted;
    });
    QVERIFY(accepted);
}

void AboutBoxTest::blocksTheMainWindowWhileOpen() {
    WhileAboutBoxIsOpen([this](TAboutBox&) {
        QVERIFY(QApplication::activeModalWidget() == &fixture->windows->AboutBox());
        QTest::keyClick(&fixture->Form1(), Qt::Key_E, Qt::ControlModifier);
        QTest::keyClick(&fixture->Form1(), Qt::Key_U, Qt::AltModifier);
    });
    QVERIFY(fixture->dialogs.proposedSaveNames.empty());
    QVERIFY(fixture->boxes.errorMessages.empty());
}

SAMPLE2D_WINDOW_TEST_MAIN(AboutBoxTest)
#include "about_box_test.moc"
