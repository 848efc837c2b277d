// SPDX-License-Identifier: GPL-3.0-or-later

// 20 000 random user events from a fixed seed over the main window, the diagram window and the
// menus: typing, clicks, right-button drags over the chart, Calculate, Diagram, import and export
// of generated files, pastes and imports up to and past the most a cell may hold. After every event
// the value labels hold results or nothing and every box shown carries one of the program's own
// texts; at the end the program still calculates. And an export that fails on the disk shows its
// box and leaves the old file as it was.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <array>
#include <random>
#include <string>

#include "app/cp1251.h"
#include "file_io/system_calls.h"
#include "window_test_support.h"

namespace {

// The run stops at whichever bound comes first: a slow machine (or a sanitizer build on a busy
// one) plays a shorter prefix of the same sequence. Far fewer events mean the program got slow.
constexpr int EventCount = 20000;
constexpr qint64 TimeBudgetMs = 45000;
constexpr int FewestEvents = EventCount / 10;
// A hung event cannot be stopped from the loop; the alarm ends the program instead.
constexpr unsigned HangLimitSeconds = 120;
constexpr std::mt19937::result_type Seed = 20240607;

// Empty, or a text that FormatResult wrote: read back and written again it stays the same. Four
// digits of the largest values give 1,19E4932, which lies beyond them.
bool IsResultText(const std::string& text) {
    if (text.empty() || text == "1,19E4932" || text == "-1,19E4932") return true;
    try {
        return FormatResult(ParseNumber(text)) == text;
    } catch (const EConvertError&) {
        return false;
    }
}

bool IsOwnErrorMessage(const QString& text) {
    // The answer check's and the worked solution's own files and the sample «Ход решения» opens,
    // which their windows' Ctrl+O and Ctrl+S reach when the random keys have opened them.
    static const QRegularExpression fileMessages(
        "^(Не удалось сохранить ответы в файл «.*»: .*|Не удалось загрузить ответы из файла «.*»: "
        ".*|В файле «.*» пропущены строки:\n.*|Не удалось сохранить ход решения в файл «.*»: .*|"
        "Не удалось открыть выборку «.*»: .*)$",
        QRegularExpression::DotMatchesEverythingOption);
    return text == "Ввод значений произведен некорректно" ||
           text == "Неправильно задан файл либо некорректно введены данные" ||
           text == "Сначала нажмите Calculate" || fileMessages.match(text).hasMatch();
}

// The messages of the failures that import and Diagram let escape, with the box's full stop.
bool IsEscapedFailureMessage(const QString& text) {
    static const QRegularExpression messages(
        "^(File not found|Invalid filename|File access denied|Too many open files|I/O error \\d+|"
        "Floating point overflow|Invalid floating point operation|"
        "Floating point division by zero|'.*' is not a valid floating point value|"
        "Строка данных \\d+ содержит слишком длинное поле: в ячейке может быть не более \\d+ "
        "символов\\. Импорт остановлен на этой строке)\\.$",
        QRegularExpression::DotMatchesEverythingOption);
    return messages.match(text).hasMatch();
}

QByteArray SampleFile(const std::function<QByteArray(int row)>& line) {
    QByteArray bytes = "heading\r\n\r\n \r\n";
    for (int row = 1; row <= SampleSize; ++row) bytes += line(row) + "\r\n";
    return bytes;
}

// A number of exactly as many bytes as a cell may hold: the row, a comma and zeros.
QByteArray LimitText(int row) {
    QByteArray text = QByteArray::number(row) + ",";
    return text + QByteArray(MaxCellTextBytes - text.size(), '0');
}

// x = 1..50, y = 2x + 1.
QByteArray LinearSample() {
    return SampleFile(
        [](int row) { return QByteArray::number(row) + "\t" + QByteArray::number(2 * row + 1); });
}

const Qt::Key TypedKeys[] = {
    Qt::Key_0,      Qt::Key_1,       Qt::Key_2,     Qt::Key_5,      Qt::Key_7,
    Qt::Key_9,      Qt::Key_Period,  Qt::Key_Comma, Qt::Key_Minus,  Qt::Key_Plus,
    Qt::Key_E,      Qt::Key_Space,   Qt::Key_A,     Qt::Key_U,      Qt::Key_M,
    Qt::Key_I,      Qt::Key_X,       Qt::Key_V,     Qt::Key_C,      Qt::Key_Backspace,
    Qt::Key_Delete, Qt::Key_Return,  Qt::Key_Enter, Qt::Key_Escape, Qt::Key_F2,
    Qt::Key_Tab,    Qt::Key_Backtab, Qt::Key_Up,    Qt::Key_Down,   Qt::Key_Left,
    Qt::Key_Right,  Qt::Key_Home,    Qt::Key_End,   Qt::Key_PageUp, Qt::Key_PageDown};

// Plays one random event at a time; what the user could reach, the monkey reaches.
class Monkey {
public:
    explicit Monkey(WindowFixture& fixture) : fixture_(fixture) {
        WriteFile(Path("linear.txt"), LinearSample());
        WriteFile(Path("points.txt"), SampleFile([](int row) {
                      return "-" + QByteArray::number(row) + ".25\t" + QByteArray::number(row % 7) +
                             ".5.1";
                  }));
        WriteFile(Path("huge.txt"), SampleFile([](int row) {
                      return QByteArray::number(row) + (row == 50 ? "E400" : "") + "\t1";
                  }));
        WriteFile(Path("long.txt"), QByteArray(300 * 1024, '7') + "\t" + QByteArray(1000, '8'));
        WriteFile(Path("limit.txt"), SampleFile([](int row) {
                      return LimitText(row) + "\t" + QByteArray::number(row);
                  }));
        WriteFile(Path("overlimit.txt"), SampleFile([](int row) {
                      return QByteArray::number(row) + "\t" +
                             (row == 20 ? QByteArray(MaxCellTextBytes + 1, '5') : "1");
                  }));
        mkfifo(Path("pipe").toLocal8Bit().constData(), 0600);
    }

    void Act() {
        const int choice = Uniform(0, 99);
        if (choice < 41)
            PressKey();
        else if (choice < 45)
            Paste();
        else if (choice < 63)
            ClickSomewhere();
        else if (choice < 68)
            DragOverChart();
        else if (choice < 75)
            ClickButton("ElPopupButton1", Qt::Key_U);
        else if (choice < 80)
            ClickButton("ElPopupButton2", Qt::Key_M);
        else if (choice < 86)
            Import();
        else if (choice < 91)
            Export();
        else if (choice < 97)
            OpenMenu();
        else
            SwitchWindow();
    }

private:
    int Uniform(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }
    bool Chance(int percent) { return Uniform(1, 100) <= percent; }
    QString Path(const QString& name) const { return fixture_.folder.filePath(name); }

    // Keys go where the keyboard would send them: the active window, a menu while it is open.
    QWindow* KeyboardWindow() const {
        if (QWidget* popup = QApplication::activePopupWidget()) return popup->windowHandle();
        if (QWindow* focus = QGuiApplication::focusWindow()) return focus;
        return fixture_.Form1().windowHandle();
    }

    // A key as the keyboard types it: the modifiers down, the key down and up, the modifiers up,
    // each event to the window that has the keyboard at that moment. QTest's keyClick sends them
    // all to the window it was given, with the events run in between, and a modifier may close
    // that window: Alt closes a menu, and the cell editor's context menu deletes itself when it
    // closes, so that the key itself would go to a deleted window.
    void TypeKey(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) const {
        static constexpr std::pair<Qt::KeyboardModifier, Qt::Key> ModifierKeys[] = {
            {Qt::ShiftModifier, Qt::Key_Shift},
            {Qt::ControlModifier, Qt::Key_Control},
            {Qt::AltModifier, Qt::Key_Alt}};
        Qt::KeyboardModifiers held;
        for (const auto& [modifier, modifierKey] : ModifierKeys) {
            if (!(modifiers & modifier)) continue;
            QTest::simulateEvent(KeyboardWindow(), true, modifierKey, held, QString(), false);
            held |= modifier;
        }
        QTest::simulateEvent(KeyboardWindow(), true, key, modifiers, text, false);
        QTest::simulateEvent(KeyboardWindow(), false, key, modifiers, text, false);
        for (auto it = std::rbegin(ModifierKeys); it != std::rend(ModifierKeys); ++it) {
            if (!(modifiers & it->first)) continue;
            QTest::simulateEvent(KeyboardWindow(), false, it->second, held, QString(), false);
            held &= ~it->first;
        }
    }
    void TypeKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        const char ascii = QTest::keyToAscii(key);
        TypeKey(key, modifiers, ascii ? QString(QChar::fromLatin1(ascii)) : QString());
    }

    Qt::KeyboardModifiers RandomModifiers() {
        const int choice = Uniform(0, 9);
        if (choice == 0) return Qt::ShiftModifier;
        if (choice == 1) return Qt::ControlModifier;
        if (choice == 2) return Qt::AltModifier;
        return Qt::NoModifier;
    }

    void PressKey() {
        if (Chance(5)) {
            TypeKey(Qt::Key_unknown, Qt::NoModifier, QString("Жü")[Uniform(0, 1)]);
            return;
        }
        const Qt::Key key = TypedKeys[Uniform(0, std::size(TypedKeys) - 1)];
        TypeKey(key, RandomModifiers());
    }

    // Ctrl+V wherever the keys go, of a text up to and past what a cell may hold.
    void Paste() {
        const int length = std::array{1, 40, static_cast<int>(MaxCellTextBytes) / 2,
                                      static_cast<int>(MaxCellTextBytes),
                                      static_cast<int>(MaxCellTextBytes) + 1}[Uniform(0, 4)];
        QApplication::clipboard()->setText(QString(length, QChar('0' + Uniform(0, 9))));
        TypeKey(Qt::Key_V, Qt::ControlModifier);
    }

    // A top-level window the user can see, with a menu first while one is open.
    QWidget* VisibleWindow() {
        if (QWidget* popup = QApplication::activePopupWidget()) return popup;
        TForm3& form3 = fixture_.windows->Form3;
        return form3.isVisible() && Chance(40) ? static_cast<QWidget*>(&form3)
                                               : static_cast<QWidget*>(&fixture_.Form1());
    }

    QPoint RandomPoint(const QRect& area) {
        return {Uniform(area.left(), area.right()), Uniform(area.top(), area.bottom())};
    }

    void ClickAt(QWidget* window, QPoint position, Qt::MouseButton button) {
        if (Chance(10))
            QTest::mouseDClick(window->windowHandle(), button, Qt::NoModifier, position);
        else
            QTest::mouseClick(window->windowHandle(), button, RandomModifiers(), position);
    }

    void ClickSomewhere() {
        QWidget* window = VisibleWindow();
        const int choice = Uniform(0, 9);
        const Qt::MouseButton button = choice < 7   ? Qt::LeftButton
                                       : choice < 9 ? Qt::RightButton
                                                    : Qt::MiddleButton;
        ClickAt(window, RandomPoint(window->rect()), button);
    }

    void DragOverChart() {
        TForm3& form3 = fixture_.windows->Form3;
        if (!form3.isVisible()) return;
        const auto* chart = form3.findChild<QWidget*>("Chart1");
        const QRect area(chart->mapTo(&form3, QPoint()), chart->size());
        QWindow* window = form3.windowHandle();
        const Qt::MouseButton button = Chance(80) ? Qt::RightButton : Qt::LeftButton;
        QTest::mousePress(window, button, Qt::NoModifier, RandomPoint(area));
        for (int step = Uniform(1, 6); step > 0; --step)
            QTest::mouseMove(window, RandomPoint(area));
        QTest::mouseRelease(window, button, Qt::NoModifier, RandomPoint(area));
    }

    void ClickButton(const char* name, Qt::Key accelerator) {
        QPushButton& button = fixture_.Button(name);
        if (Chance(50)) {
            TypeKey(accelerator, Qt::AltModifier);
            return;
        }
        TForm1& form1 = fixture_.Form1();
        ClickAt(&form1, button.mapTo(&form1, button.rect().center()), Qt::LeftButton);
    }

    QByteArray RandomBytes() {
        static const char common[] = "0123456789.,-+eE \t\t\r\n\n\x1a";
        QByteArray bytes;
        for (int length = Uniform(0, 3000); length > 0; --length) {
            bytes += Chance(80) ? common[Uniform(0, sizeof common - 2)]
                                : static_cast<char>(Uniform(0, 255));
        }
        return bytes;
    }

    std::optional<QString> ImportAnswer() {
        switch (Uniform(0, 11)) {
            case 0:
                return std::nullopt;
            case 10:
                return Path("limit.txt");
            case 11:
                return Path("overlimit.txt");
            case 1:
                return Path("missing.txt");
            case 2:
                return fixture_.folder.path();
            case 3:
                return Path("pipe");
            case 4:
                WriteFile(Path("random.txt"), RandomBytes());
                return Path("random.txt");
            case 5:
                return Path("points.txt");
            case 6:
                return Path("huge.txt");
            case 7:
                return Path("long.txt");
            default:
                return Path(Chance(50) ? "linear.txt" : "exported.txt");
        }
    }

    std::optional<QString> ExportAnswer() {
        switch (Uniform(0, 5)) {
            case 0:
                return std::nullopt;
            case 1:
                return Path("missing/out.txt");
            case 2:
                return fixture_.folder.path();
            case 3:
                return Path("pipe");
            default:
                return Path("exported");
        }
    }

    // Often as a user would go on: Calculate at once, then the diagram.
    void Import() {
        fixture_.dialogs.answer = ImportAnswer();
        TypeKey(Qt::Key_I, Qt::ControlModifier);
        if (Chance(60)) return;
        QTest::keyClick(fixture_.Form1().windowHandle(), Qt::Key_U, Qt::AltModifier);
        if (Chance(50))
            QTest::keyClick(fixture_.Form1().windowHandle(), Qt::Key_M, Qt::AltModifier);
    }

    void Export() {
        fixture_.dialogs.answer = ExportAnswer();
        TypeKey(Qt::Key_E, Qt::ControlModifier);
    }

    // Opens a menu of the menu bar and, often, clicks one of its items.
    void OpenMenu() {
        TForm1& form1 = fixture_.Form1();
        QMenuBar* bar = form1.menuBar();
        const QList<QAction*> menus = bar->actions();
        QAction* menu = menus[Uniform(0, menus.size() - 1)];
        ClickAt(&form1, bar->mapTo(&form1, bar->actionGeometry(menu).center()), Qt::LeftButton);
        QMenu* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup || Chance(30)) return;
        const QList<QAction*> items = popup->actions();
        QAction* item = items[Uniform(0, items.size() - 1)];
        if (item->isSeparator()) return;
        QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          popup->actionGeometry(item).center());
    }

    void SwitchWindow() {
        TForm3& form3 = fixture_.windows->Form3;
        if (Chance(50))
            fixture_.Form1().activateWindow();
        else if (form3.isVisible())
            form3.close();
        else
            form3.Show();
        QCoreApplication::processEvents();
    }

    WindowFixture& fixture_;
    std::mt19937 random_{Seed};
};

}  // namespace

ssize_t WriteFindsTheDiskFull(int, const void*, size_t, off_t) {
    errno = ENOSPC;
    return -1;
}

int FlushFails(int) {
    errno = EIO;
    return -1;
}

QtMessageHandler previousHandler = nullptr;

// The offscreen platform notes each raise and keyboard grab of a window or menu it cannot do.
void WithoutPlatformNotices(QtMsgType type, const QMessageLogContext& context,
                            const QString& message) {
    if (message.startsWith("This plugin does not support")) return;
    previousHandler(type, context, message);
}

class MonkeyTest : public WindowTest {
    Q_OBJECT

private slots:
    void init() {
        alarm(HangLimitSeconds);
        WindowTest::init();
        // Closing the main window ends the program; here it is shown again and the run goes on.
        QApplication::setQuitOnLastWindowClosed(false);
        // The about box and the context menus (of the scroll bars) run an event loop of their
        // own, in which the monkey has no turn; this ends them as soon as they are up.
        connect(&nestedLoopCloser, &QTimer::timeout, [] {
            if (QThread::currentThread()->loopLevel() == 0) return;
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
            if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        });
        nestedLoopCloser.start(1);
        previousHandler = qInstallMessageHandler(WithoutPlatformNotices);
    }
    void cleanup() {
        qInstallMessageHandler(previousHandler);
        nestedLoopCloser.stop();
        WindowTest::cleanup();
        alarm(0);
    }

    void randomEventsNeverBreakTheProgram();
    void failedExportShowsTheErrorBoxAndKeepsTheOldFile();

private:
    void CheckLabels(int event) const;
    void CheckCellLengths(int event) const;
    void CheckNewBoxes(int event);
    void ExpectStillCalculating();

    QTimer nestedLoopCloser;
    size_t errorMessagesSeen = 0;
    size_t defaultErrorsSeen = 0;
};

void MonkeyTest::CheckLabels(int event) const {
    for (const ResultRow& result : ResultTable) {
        const char* name = result.valueLabel;
        const std::string text = ToCp1251(fixture->Label(name));
        QVERIFY2(
            IsResultText(text),
            qPrintable(
                QString("event %1: %2 shows \"%3\"").arg(event).arg(name, fixture->Label(name))));
    }
}

void MonkeyTest::CheckCellLengths(int event) const {
    for (int row = 1; row <= SampleSize; ++row) {
        for (const int column : {SampleTable::ColumnX, SampleTable::ColumnY}) {
            QVERIFY2(fixture->Grid().Cell(column, row).size() <= MaxCellTextBytes,
                     qPrintable(
                         QString("event %1: cell %2,%3 too long").arg(event).arg(column).arg(row)));
        }
    }
}

void MonkeyTest::CheckNewBoxes(int event) {
    const auto& messages = fixture->boxes.errorMessages;
    for (; errorMessagesSeen < messages.size(); ++errorMessagesSeen) {
        QVERIFY2(IsOwnErrorMessage(messages[errorMessagesSeen]),
                 qPrintable(QString("event %1: %2").arg(event).arg(messages[errorMessagesSeen])));
    }
    const auto& failures = fixture->boxes.defaultErrors;
    const QString title = ApplicationTitle(QCoreApplication::applicationFilePath());
    for (; defaultErrorsSeen < failures.size(); ++defaultErrorsSeen) {
        const auto& [caption, text] = failures[defaultErrorsSeen];
        QCOMPARE(caption, title);
        QVERIFY2(IsEscapedFailureMessage(text),
                 qPrintable(QString("event %1: %2").arg(event).arg(text)));
    }
}

// The grid, import, Calculate and the labels all still work after the run.
void MonkeyTest::ExpectStillCalculating() {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    // The window manager may still activate the diagram window as an earlier event asked, after
    // the main window is active and would take the keys away from it; a closed one it leaves.
    fixture->windows->Form3.close();
    TForm1& form1 = fixture->Form1();
    form1.show();
    form1.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form1));
    fixture->Grid().setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), &fixture->Grid());
    WindowFixture::Key(Qt::Key_Escape);
    WriteFile(fixture->folder.filePath("final.txt"), LinearSample());
    fixture->dialogs.answer = fixture->folder.filePath("final.txt");
    WindowFixture::Key(Qt::Key_I, Qt::ControlModifier);
    WindowFixture::Key(Qt::Key_U, Qt::AltModifier);
    QCOMPARE(fixture->ValueTexts(), (QStringList{"25,5", "52", "425", "1", "2", "1"}));
    QVERIFY(fixture->Button("ElPopupButton2").isEnabled());

    bool answered = false;
    QTimer::singleShot(0, [&answered] { answered = true; });
    QTRY_VERIFY_WITH_TIMEOUT(answered, 1000);
}

void MonkeyTest::randomEventsNeverBreakTheProgram() {
    Monkey monkey(*fixture);
    QElapsedTimer clock;
    clock.start();
    int event = 0;
    for (; event < EventCount && clock.elapsed() < TimeBudgetMs; ++event) {
        monkey.Act();
        QCoreApplication::processEvents();
        if (!fixture->Form1().isVisible()) fixture->Form1().show();
        CheckLabels(event);
        CheckCellLengths(event);
        CheckNewBoxes(event);
        if (QTest::currentTestFailed()) return;
    }
    qInfo("%d events in %lld ms", event, clock.elapsed());
    QVERIFY2(event >= FewestEvents, "the windows answer too slowly");
    ExpectStillCalculating();
}

// A full disk and a failed flush, on the file itself and through a symbolic link to it.
void MonkeyTest::failedExportShowsTheErrorBoxAndKeepsTheOldFile() {
    const QString target = fixture->folder.filePath("kept.txt");
    const QString link = fixture->folder.filePath("link.txt");
    WriteFile(target, "old content");
    QVERIFY(QFile::link(target, link));
    const SystemCalls real = systemCalls;
    SystemCalls diskFull = real;
    diskFull.pwrite = WriteFindsTheDiskFull;
    SystemCalls flushFails = real;
    flushFails.fsync = FlushFails;
    for (const SystemCalls& failing : {diskFull, flushFails}) {
        for (const QString& picked : {target, link}) {
            fixture->dialogs.answer = picked;
            systemCalls = failing;
            WindowFixture::Key(Qt::Key_E, Qt::ControlModifier);
            systemCalls = real;
        }
    }
    QCOMPARE(fixture->boxes.errorMessages,
             std::vector<QString>(4, "Неправильно задан файл либо некорректно введены данные"));
    QVERIFY(fixture->boxes.defaultErrors.empty());
    QFile kept(target);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), "old content");
    const auto everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    QCOMPARE(QDir(fixture->folder.path()).entryList(everything),
             (QStringList{"kept.txt", "link.txt"}));
    QVERIFY(QFileInfo(link).isSymLink());
}

SAMPLE2D_WINDOW_TEST_MAIN(MonkeyTest)
#include "monkey_test.moc"
