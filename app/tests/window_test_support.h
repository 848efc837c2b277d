// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the window tests share: the real application object, message boxes and file dialogs
// that record their calls, a folder for the test's files, and the program's windows shown as at
// start-up, built anew for each test.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/application.h"
#include "app/file_dialogs.h"
#include "app/grid/sample_grid.h"
#include "app/message_boxes.h"
#include "app/program_start.h"
#include "app/program_windows.h"
#include "stats/number_text.h"
#include "stats/result_table.h"
#include "stats/sample_table.h"

// A fixture file with exactly these bytes; a test that cannot write it fails.
inline void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The file's bytes; none if it cannot be read.
inline QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class RecordingMessageBoxes : public MessageBoxes {
public:
    void ShowErrorMessage(const QString& text) override { errorMessages.push_back(text); }
    void ShowDefaultError(const QString& caption, const QString& text) override {
        defaultErrors.emplace_back(caption, text);
    }

    std::vector<QString> errorMessages;
    std::vector<std::pair<QString, QString>> defaultErrors;
};

// Answers every dialog with `answer` (empty: cancel) and notes the names it was offered.
class ScriptedFileDialogs : public FileDialogs {
public:
    std::optional<QString> SaveFileName(QWidget*, const QString& proposed) override {
        proposedSaveNames.push_back(proposed);
        return answer;
    }
    std::optional<QString> OpenFileName(QWidget*, const QString& proposed) override {
        proposedOpenNames.push_back(proposed);
        return answer;
    }
    std::optional<PictureFileChoice> SavePictureFileName(QWidget*,
                                                         const QString& proposed) override {
        proposedPictureNames.push_back(proposed);
        if (!answer) return {};
        return PictureFileChoice{*answer, pictureFormat};
    }
    std::optional<TypedFileChoice> SaveTypedFileName(QWidget*, const QString& proposed,
                                                     const QStringList& fileTypes) override {
        proposedTypedNames.push_back(proposed);
        offeredFileTypes = fileTypes;
        if (!answer) return {};
        return TypedFileChoice{*answer, fileType};
    }

    std::optional<QString> answer;
    PictureFormat pictureFormat = PictureFormat::Png;
    qsizetype fileType = 0;
    std::vector<QString> proposedSaveNames;
    std::vector<QString> proposedOpenNames;
    std::vector<QString> proposedPictureNames;
    std::vector<QString> proposedTypedNames;
    QStringList offeredFileTypes;
};

// While it lives, message boxes and file dialogs that record their calls stand in for the real
// ones, and an empty folder holds the files that the test and its dialogs name.
class Sandbox {
public:
    Sandbox() {
        ReplaceMessageBoxes(&boxes);
        ReplaceFileDialogs(&dialogs);
    }
    ~Sandbox() {
        ReplaceMessageBoxes(nullptr);
        ReplaceFileDialogs(nullptr);
    }
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    RecordingMessageBoxes boxes;
    ScriptedFileDialogs dialogs;
    QTemporaryDir folder;
};

// The windows as start-up leaves them, with the main window shown and active.
class WindowFixture : public Sandbox {
public:
    WindowFixture() : windows(std::make_unique<ProgramWindows>(commands)) {
        SetDecimalMark(',');
        windows->Form1.show();
        windows->Form1.activateWindow();
    }

    TForm1& Form1() const { return windows->Form1; }
    SampleGrid& Grid() const { return windows->Form1.Grid(); }
    QPushButton& Button(const char* name) const {
        return *windows->Form1.findChild<QPushButton*>(name);
    }
    QString Label(const char* name) const {
        return windows->Form1.findChild<QLabel*>(name)->text();
    }
    // The six value labels' texts, from the window's top row down.
    QStringList ValueTexts() const {
        QStringList texts;
        for (const ResultRow& result : ResultTable) texts << Label(result.valueLabel);
        return texts;
    }
    // Sends the key to the widget with the focus, as the keyboard would.
    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QCoreApplication::processEvents();
    }
    static void Type(const QString& text) {
        for (const QChar character : text) {
            QTest::keyClick(QApplication::focusWidget(), character.toLatin1());
        }
        QCoreApplication::processEvents();
    }

    void Enter(const SampleTable& table) const {
        for (int row = 1; row <= SampleSize; ++row) {
            Grid().SetCell(SampleTable::ColumnX, row, table.X(row));
            Grid().SetCell(SampleTable::ColumnY, row, table.Y(row));
        }
    }
    // The key in the main window, which the user activates first.
    void KeyInMainWindow(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        Form1().activateWindow();
        if (!QTest::qWaitForWindowActive(&Form1())) qFatal("the main window is not active");
        Key(key, modifiers);
    }
    // The window that the key in the main window opens, once it is active.
    template <class Window>
    Window& OpenFromMainWindow(Qt::Key key, Window* (TForm1::*opened)() const) const {
        KeyInMainWindow(key);
        Window* window = (Form1().*opened)();
        if (!window || !QTest::qWaitForWindowActive(window)) {
            qFatal("%s showed no active window", qPrintable(QKeySequence(key).toString()));
        }
        return *window;
    }
    // Right-clicks into the result block, left of x̄'s value: the context menu that came up, or
    // none.
    QMenu* OpenResultBlockMenu() const {
        QLabel& meanX = Form1().ResultLabelOf(ResultLabel::MeanX);
        const QPoint inBlock = meanX.mapTo(&Form1(), QPoint(0, 0)) + QPoint(-20, 5);
        QTest::mouseClick(Form1().windowHandle(), Qt::RightButton, Qt::NoModifier, inBlock);
        QMenu* menu = nullptr;
        const bool cameUp = QTest::qWaitFor([&menu] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu != nullptr;
        });
        return cameUp ? menu : nullptr;
    }
    static constexpr int LoopEnded = 0;
    static constexpr int LoopStillRunning = 1;
    // Runs the event loop with «Выход» triggered in it: LoopEnded when closing the main window
    // ended it, LoopStillRunning when a guard had to end it after five seconds.
    int RunLoopAndCloseTheMainWindow() const {
        QTimer::singleShot(0, &Form1(), [this] { Form1().findChild<QAction*>("N2")->trigger(); });
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(LoopStillRunning); });
        return QCoreApplication::exec();
    }

    // What the main window's Calculate, Diagram and import run; a test may change them.
    SampleCommands commands = RealSampleCommands;
    std::unique_ptr<ProgramWindows> windows;
};

// The base of a window test: before each test function the windows as start-up leaves them,
// with the main window active and the folder empty; after it, none.
class WindowTest : public QObject {
    Q_OBJECT

protected slots:
    void init() {
        ShowNewWindows();
        QVERIFY(fixture->folder.isValid());
    }
    void cleanup() { fixture.reset(); }

protected:
    // New windows in place of the test's, as a new start of the program shows them.
    void ShowNewWindows() {
        fixture.reset();
        fixture = std::make_unique<WindowFixture>();
        QVERIFY(QTest::qWaitForWindowActive(&fixture->Form1()));
    }

    std::unique_ptr<WindowFixture> fixture;
};

// Ctrl+S in `window` over the sample's own file `sample`, by its name and by another name of
// it: the error box names the sample, and the file keeps its bytes.
inline void VerifySavingKeepsTheSampleFile(WindowFixture& fixture, QWidget& window,
                                           const QString& sample) {
    const QByteArray sampleBytes = FileBytes(sample);
    for (const QString& name :
         {sample, QFileInfo(sample).path() + "/./" + QFileInfo(sample).fileName()}) {
        fixture.boxes.errorMessages.clear();
        fixture.dialogs.answer = name;
        QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE(fixture.boxes.errorMessages.size(), std::size_t(1));
        QVERIFY2(fixture.boxes.errorMessages.front().contains("это файл выборки «" + sample + "»"),
                 qPrintable(fixture.boxes.errorMessages.front()));
        QCOMPARE(FileBytes(sample), sampleBytes);
    }
}

// Runs `whileOpen` inside the modal loop of the box or dialog that `open` shows, and closes it
// afterwards if `whileOpen` left it open, also after a failed check. A command may run event
// loops of its own before its box is up (an import waits for its reading, and may show its
// progress dialog first, and the report opens once it is worked out), so the box is looked for
// every few milliseconds until it is there.
// No modal window may outlive a failure: one that comes after the check, or after the box was
// given up on, is closed at once, so that `open` returns.
inline void WhileModal(const std::function<void()>& open,
                       const std::function<void(QDialog&)>& whileOpen) {
    constexpr int LookEveryMs = 10;
    constexpr qint64 GiveUpMs = 10000;
    enum class Stage { Waiting, Checking, Done };
    Stage stage = Stage::Waiting;
    QElapsedTimer waited;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (stage == Stage::Checking) return;
        QWidget* modal = QApplication::activeModalWidget();
        auto* box = qobject_cast<QDialog*>(modal);
        if (stage == Stage::Waiting && box && box->isVisible() &&
            !qobject_cast<QProgressDialog*>(box)) {
            stage = Stage::Checking;
            const auto close = qScopeGuard([box, &stage] {
                if (box->isVisible()) box->reject();
                stage = Stage::Done;
            });
            QTRY_VERIFY(box->isActiveWindow());
            whileOpen(*box);
            return;
        }
        if (stage == Stage::Waiting) {
            if (waited.elapsed() < GiveUpMs) return;
            stage = Stage::Done;
            QTest::qFail("no box came up", __FILE__, __LINE__);
        } else if (modal) {
            QTest::qFail(qPrintable("a further modal window came up: " + modal->windowTitle()),
                         __FILE__, __LINE__);
        }
        if (modal) modal->close();
    });
    waited.start();
    look.start(LookEveryMs);
    open();
    // A command may open its box once work away from the GUI thread is done.
    QTRY_VERIFY_WITH_TIMEOUT(stage == Stage::Done, GiveUpMs);
    look.stop();
}

// The program's own application object, so that failures reach its default error box.
#define SAMPLE2D_WINDOW_TEST_MAIN(TestClass)                              \
    int main(int argc, char* argv[]) {                                    \
        return StartApplication(argc, argv, [&argc, argv](Application&) { \
            TestClass test;                                               \
            return QTest::qExec(&test, argc, argv);                       \
        });                                                               \
    }
