// SPDX-License-Identifier: GPL-3.0-or-later

#include "sample_import.h"

#include <QApplication>
#include <QLocale>
#include <QProgressDialog>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace {

constexpr int ProgressDelayMs = 500;
constexpr int ProgressUpdateMs = 100;
constexpr int ProgressSteps = 1000;
// The exit code with which the wait's loop is woken to look again; any other code comes from
// the program quitting.
constexpr int Woken = 0x5A17;

QString ByteCount(std::uint64_t bytes) {
    return QLocale(QLocale::Russian).toString(static_cast<qulonglong>(bytes));
}

}  // namespace

SampleImport::SampleImport(QWidget& parent, CellSetter setCell, const SampleCommands& commands)
    : parent_(parent), setCell_(std::move(setCell)), commands_(commands) {}

SampleImport::~SampleImport() = default;

void SampleImport::Read(const std::string& path) {
    qApp->installEventFilter(this);
    StartReading(path);
    QTimer::singleShot(ProgressDelayMs, this, &SampleImport::ShowProgress);
    WaitForTheReading();
    reading_.request_stop();
    reading_.join();
    if (settingFailure_) std::rethrow_exception(settingFailure_);
    if (!readingFailure_) return;
    try {
        std::rethrow_exception(readingFailure_);
    } catch (const ImportCancelled&) {
        // The user's Cancel (or the program quitting): the rows read so far stay, nothing to say.
    }
}

// A drop comes past the queue that the wait holds back; taken, it would start another command
// inside this one.
bool SampleImport::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        default:
            return false;
    }
}

void SampleImport::StartReading(const std::string& path) {
    reading_ = std::jthread([this, path](std::stop_token stop) {
        const ReadControl control{stop, [this](std::uint64_t bytesRead, std::uint64_t fileSize) {
                                      bytesRead_ = bytesRead;
                                      fileSize_ = fileSize;
                                  }};
        const CellSetter postCell = [this](int column, int row, std::string_view text) {
            QMetaObject::invokeMethod(
                this, [this, column, row, text = std::string(text)] { SetCell(column, row, text); },
                Qt::QueuedConnection);
        };
        try {
            commands_.readSampleFile(path, postCell, control);
        } catch (...) {
            readingFailure_ = std::current_exception();
        }
        // Queued after the last cell, so every cell read is set before the wait ends.
        QMetaObject::invokeMethod(
            this, [this] { ReadingEnded(); }, Qt::QueuedConnection);
    });
}

// Until the dialog is up, user input (the window's close button included) waits in the queue
// and reaches the windows after the import, as it would during any command that runs to its
// end. While the application-modal dialog is up, the other windows take no input at all.
void SampleImport::WaitForTheReading() {
    while (!readingEnded_) {
        const bool dialogUp = dialog_ && dialog_->isVisible();
        const auto events = dialogUp ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents;
        // The program quits: the reading is stopped and the import ends with it.
        if (loop_.exec(events) != Woken) return;
    }
}

void SampleImport::ShowProgress() {
    // The end may have been queued just before the delay ran out.
    if (readingEnded_) return;
    dialog_ = std::make_unique<QProgressDialog>(&parent_);
    dialog_->setWindowTitle("Импорт выборки");
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setCancelButtonText("Отмена");
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setMinimumDuration(0);
    connect(dialog_.get(), &QProgressDialog::canceled, this, &SampleImport::Cancel);
    auto* updates = new QTimer(dialog_.get());
    connect(updates, &QTimer::timeout, this, &SampleImport::UpdateProgress);
    updates->start(ProgressUpdateMs);
    UpdateProgress();
    dialog_->show();
    loop_.exit(Woken);
}

void SampleImport::UpdateProgress() {
    const std::uint64_t bytesRead = bytesRead_;
    const std::uint64_t fileSize = fileSize_;
    // A kernel file does not know its size: the bar only shows that the reading goes on.
    if (fileSize == 0) {
        dialog_->setLabelText("Импорт выборки…\nПрочитано " + ByteCount(bytesRead) + " байт");
        dialog_->setRange(0, 0);
        return;
    }
    dialog_->setLabelText("Импорт выборки…\nПрочитано " + ByteCount(bytesRead) + " из " +
                          ByteCount(fileSize) + " байт");
    dialog_->setRange(0, ProgressSteps);
    dialog_->setValue(static_cast<int>(std::min(bytesRead, fileSize) * ProgressSteps / fileSize));
}

// The dialog hides itself on Cancel; until the reading has stopped, input waits again.
void SampleImport::Cancel() {
    reading_.request_stop();
    loop_.exit(Woken);
}

void SampleImport::SetCell(int column, int row, const std::string& text) {
    // Setting a cell copies its text; running out of memory there must not unwind through the
    // event dispatch, so it ends the reading and is reported as the reading's own failure.
    try {
        setCell_(column, row, text);
    } catch (const std::bad_alloc&) {
        reading_.request_stop();
        settingFailure_ = std::current_exception();
    }
}

void SampleImport::ReadingEnded() {
    readingEnded_ = true;
    loop_.exit(Woken);
}
