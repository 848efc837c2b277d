// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QEventLoop>
#include <QObject>
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <thread>

#include "app/sample_commands.h"
#include "sample_file/sample_file.h"

class QProgressDialog;
class QWidget;

// One import: the file is read on a thread of its own, so that the windows keep painting while
// a long or blocking file is read, and each cell the reading yields is set here, on the
// user-interface thread, in the order it was read. Like any command it runs to its end before
// the next one starts: until the reading ends, user input waits in the queue and drops are
// refused, and once the reading has taken 0.5 s an application-modal progress dialog shows the
// bytes read and offers Cancel.
class SampleImport : public QObject {
    Q_OBJECT

public:
    // setCell runs on the user-interface thread; the dialog is centred over parent; the file is
    // read by commands.readSampleFile.
    SampleImport(QWidget& parent, CellSetter setCell, const SampleCommands& commands);
    ~SampleImport() override;

    // Returns when the file is read, the user cancelled or the program quits. Rethrows the
    // reading's failure; cells set before it stay set.
    void Read(const std::string& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StartReading(const std::string& path);
    void WaitForTheReading();
    void ShowProgress();
    void UpdateProgress();
    void Cancel();
    // Posted by the reading thread.
    void SetCell(int column, int row, const std::string& text);
    void ReadingEnded();

    QWidget& parent_;
    CellSetter setCell_;
    const SampleCommands& commands_;
    QEventLoop loop_;
    bool readingEnded_ = false;
    std::unique_ptr<QProgressDialog> dialog_;
    std::atomic<std::uint64_t> bytesRead_ = 0;
    std::atomic<std::uint64_t> fileSize_ = 0;
    // Written by the reading thread before it posts its end.
    std::exception_ptr readingFailure_;
    // Setting a cell that ran out of memory; it stops the reading.
    std::exception_ptr settingFailure_;
    // Last, so that the thread is stopped and joined before anything it uses goes.
    std::jthread reading_;
};
