// SPDX-License-Identifier: GPL-3.0-or-later

// A long or blocking import: the windows keep painting and the grid keeps its texts while the
// file is read, the progress dialog comes after 0.5 s with the bytes read against the size, and
// Cancel ends the import at once with the rows read so far set.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLocale>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <functional>

#include "file_io/system_calls.h"
#include "window_test_support.h"

namespace {

constexpr qint64 DialogDelayMs = 500;
// Far more than a stop takes, far less than reading what is left of the file would.
constexpr qint64 PromptMs = 400;
constexpr qint64 GiveUpMs = 10000;

// The bytes a source hands out before it blocks for ever, as a kernel file may.
std::atomic<qint64> bytesBeforeBlocking = 0;

ssize_t ReadThenBlock(int fd, void* data, size_t size) {
    const qint64 left = bytesBeforeBlocking;
    if (left == 0) {
        errno = EAGAIN;
        return -1;
    }
    const ssize_t got = ::read(fd, data, std::min<size_t>(size, static_cast<size_t>(left)));
    if (got > 0) bytesBeforeBlocking -= got;
    return got;
}

// The file never gets ready: only the stop ends the wait.
int PollForTheStopOnly(pollfd* fds, nfds_t count, int timeoutMs) {
    return ::poll(fds + 1, count - 1, timeoutMs);
}

void ReadAndBlock() {
    systemCalls.read = ReadThenBlock;
    systemCalls.poll = PollForTheStopOnly;
}

QString Figures(qint64 bytesRead, qint64 fileSize) {
    const QLocale russian(QLocale::Russian);
    return "Прочитано " + russian.toString(bytesRead) + " из " + russian.toString(fileSize) +
           " байт";
}

QProgressDialog* ShownProgressDialog() {
    auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

// Takes every drag that enters it.
class DropTarget : public QWidget {
public:
    DropTarget() { setAcceptDrops(true); }
    void dragEnterEvent(QDragEnterEvent* event) override {
        ++drags;
        event->acceptProposedAction();
    }
    int drags = 0;
};

bool DragEnters(QWidget& target) {
    QMimeData data;
    data.setText("1\t2");
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    return enter.isAccepted();
}

class PaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
    int paints = 0;
};

}  // namespace

class SampleImportTest : public WindowTest {
    Q_OBJECT

private slots:
    void cleanup() {
        systemCalls = RealSystemCalls;
        WindowTest::cleanup();
    }

    void blockingSourceShowsProgressAndCancels();
    void bigSparseFileShowsProgressAndCancels();
    void dropsAreRefusedWhileTheImportRuns();
    // Last: once the program quits, no event loop runs again.
    void quittingStopsABlockedImport();

private:
    // Starts the import of path and calls during() every 20 ms while it runs, until it returns
    // true; then clicks the dialog's Cancel. Returns how long the import took after the click.
    qint64 ImportAndCancel(const QString& path, const std::function<bool(qint64 elapsed)>& during);
};

qint64 SampleImportTest::ImportAndCancel(const QString& path,
                                         const std::function<bool(qint64 elapsed)>& during) {
    QElapsedTimer sinceStart;
    QElapsedTimer sinceCancel;
    QTimer steps;
    steps.setInterval(20);
    connect(&steps, &QTimer::timeout, [&] {
        if (sinceStart.elapsed() > GiveUpMs) {
            steps.stop();
            QFAIL("the progress dialog never came");
        }
        if (!during(sinceStart.elapsed())) return;
        steps.stop();
        QProgressDialog* dialog = ShownProgressDialog();
        QVERIFY(dialog);
        QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
        sinceCancel.start();
    });
    fixture->dialogs.answer = path;
    sinceStart.start();
    steps.start();
    QTest::keyClick(&fixture->Form1(), Qt::Key_I, Qt::ControlModifier);
    return sinceCancel.isValid() ? sinceCancel.elapsed() : -1;
}

void SampleImportTest::blockingSourceShowsProgressAndCancels() {
    SampleGrid& grid = fixture->Grid();
    grid.SetCell(1, 3, "kept");
    const QByteArray twoRows = "heading\r\n1\t2\r\n3\t4\r\n";
    const QByteArray bytes = twoRows + "5\t6\r\n";
    const QString path = fixture->folder.filePath("blocking.txt");
    WriteFile(path, bytes);
    bytesBeforeBlocking = twoRows.size();
    ReadAndBlock();
    PaintCounter counter;
    grid.viewport()->installEventFilter(&counter);
    int paintsAsked = -1;
    QString keptDuringImport;
    qint64 dialogAfter = -1;
    Qt::WindowModality modality = Qt::NonModal;
    QString label;
    const qint64 afterCancel = ImportAndCancel(path, [&](qint64 elapsed) {
        QProgressDialog* dialog = ShownProgressDialog();
        if (!dialog) {
            // The rows read arrive, the rest keeps its text, and the window paints them.
            if (grid.Cell(1, 2) == "3" && paintsAsked < 0) {
                keptDuringImport = QString::fromStdString(grid.Cell(1, 3));
                paintsAsked = counter.paints;
                grid.viewport()->update();
            }
            return false;
        }
        dialogAfter = elapsed;
        modality = dialog->windowModality();
        label = dialog->labelText();
        return true;
    });
    QCOMPARE(keptDuringImport, "kept");
    QVERIFY(dialogAfter >= DialogDelayMs);
    QCOMPARE(modality, Qt::ApplicationModal);
    QCOMPARE(label, "Импорт выборки…\n" + Figures(twoRows.size(), bytes.size()));
    QVERIFY(paintsAsked >= 0);
    QVERIFY(counter.paints > paintsAsked);
    QVERIFY2(afterCancel >= 0 && afterCancel < PromptMs, qPrintable(QString::number(afterCancel)));
    QCOMPARE(grid.Cell(1, 1), "1");
    QCOMPARE(grid.Cell(2, 2), "4");
    QCOMPARE(grid.Cell(1, 3), "kept");
    QVERIFY(!ShownProgressDialog());
    QVERIFY(fixture->boxes.defaultErrors.empty());
}

void SampleImportTest::bigSparseFileShowsProgressAndCancels() {
    constexpr qint64 FileSize = qint64{16} << 30;
    const QByteArray sample = "1\t2\r\n3\t4\r\n";
    const QString path = fixture->folder.filePath("sparse.txt");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(sample);
        QVERIFY(file.resize(FileSize));
    }
    QString label;
    const qint64 afterCancel = ImportAndCancel(path, [&](qint64) {
        QProgressDialog* dialog = ShownProgressDialog();
        if (!dialog || dialog->value() <= 0) return false;
        label = dialog->labelText();
        return true;
    });
    QVERIFY2(label.endsWith(" из " + QLocale(QLocale::Russian).toString(FileSize) + " байт"),
             qPrintable(label));
    QVERIFY2(afterCancel >= 0 && afterCancel < PromptMs, qPrintable(QString::number(afterCancel)));
    QCOMPARE(fixture->Grid().Cell(1, 1), "1");
    QCOMPARE(fixture->Grid().Cell(2, 2), "4");
    QVERIFY(fixture->boxes.defaultErrors.empty());
}

void SampleImportTest::dropsAreRefusedWhileTheImportRuns() {
    const QString path = fixture->folder.filePath("blocking.txt");
    WriteFile(path, "1\t2\r\n");
    bytesBeforeBlocking = 0;
    ReadAndBlock();
    DropTarget target;
    target.show();
    int tried = 0;
    bool entered = false;
    ImportAndCancel(path, [&](qint64) {
        if (!ShownProgressDialog()) {
            entered |= DragEnters(target);
            ++tried;
            return false;
        }
        return true;
    });
    QVERIFY(tried > 0);
    QVERIFY(!entered);
    QCOMPARE(target.drags, 0);
    QVERIFY(DragEnters(target));
}

void SampleImportTest::quittingStopsABlockedImport() {
    const QString path = fixture->folder.filePath("blocking.txt");
    WriteFile(path, "1\t2\r\n3\t4\r\n");
    bytesBeforeBlocking = 5;
    ReadAndBlock();
    QElapsedTimer sinceQuit;
    QTimer::singleShot(100, [&sinceQuit] {
        sinceQuit.start();
        QCoreApplication::exit(0);
    });
    fixture->dialogs.answer = path;
    QTest::keyClick(&fixture->Form1(), Qt::Key_I, Qt::ControlModifier);
    QVERIFY(sinceQuit.isValid());
    QVERIFY2(sinceQuit.elapsed() < PromptMs, qPrintable(QString::number(sinceQuit.elapsed())));
    QCOMPARE(fixture->Grid().Cell(1, 1), "1");
    QVERIFY(fixture->boxes.defaultErrors.empty());
}

SAMPLE2D_WINDOW_TEST_MAIN(SampleImportTest)
#include "sample_import_test.moc"
