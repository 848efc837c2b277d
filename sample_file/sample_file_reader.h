// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sample_file.h"
#include "stop_event.h"

// Splits an open file into data lines while reading it in fixed chunks. Only the fields of a
// line that goes to a row are kept, each up to MaxCellTextBytes; a line without a TAB and every
// line after the last row leave nothing behind, however long they are.
class SampleFileReader {
public:
    SampleFileReader(int fd, const std::string& path, std::uint64_t fileSize,
                     const CellSetter& setCell, const ReadControl& control);

    void ReadAll();

private:
    enum class Position { LineStart, XField, YField };

    bool ReadChunk();
    void WaitUntilReadable() const;
    // False once a Ctrl-Z at a line start ends the reading.
    bool ScanChunk();
    bool EndMarkAfterLastRow(const char* from, const char* end) const;
    const char* ScanXField(const char* from, const char* end);
    const char* ScanYField(const char* from, const char* end);
    [[noreturn]] void FailFieldTooLong() const;
    void StoreDataLine();

    int fd_;
    const std::string& path_;
    const std::uint64_t fileSize_;
    const CellSetter& setCell_;
    const ReadControl& control_;
    const StopEvent stopEvent_;
    std::vector<char> chunk_;
    size_t chunkSize_ = 0;
    std::uint64_t bytesRead_ = 0;
    // The file's start counts as following a line end.
    char lastByteOfPreviousChunk_ = '\n';
    Position position_ = Position::LineStart;
    // The part of the x field read so far, for a line whose TAB may yet come.
    std::string x_;
    bool xTooLong_ = false;
    std::string y_;
    int dataLines_ = 0;
    // The file's line being scanned, from 1; counted only up to the last row's line.
    std::uint64_t line_ = 1;
};
