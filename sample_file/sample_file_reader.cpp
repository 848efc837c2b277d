// SPDX-License-Identifier: GPL-3.0-or-later

#include "sample_file_reader.h"

#include <poll.h>

#include <cerrno>
#include <cstring>

#include "file_io/system_calls.h"
#include "line_rules.h"

namespace {

// The fuzz build reads in chunks of a few bytes, so that short inputs cross many chunk borders.
#ifdef SAMPLE2D_FUZZ_READ_CHUNK_BYTES
constexpr size_t ChunkSize = SAMPLE2D_FUZZ_READ_CHUNK_BYTES;
#else
constexpr size_t ChunkSize = 64 * 1024;
#endif

const char* Find(const char* from, const char* end, char byte) {
    return FindByte(from, end, byte);
}

const char* FindOrEnd(const char* from, const char* end, char byte) {
    const char* found = Find(from, end, byte);
    return found ? found : end;
}

// A CR that ends a line belongs to the line end, a lone CR is left out: no CR stays in a field.
// False when the field would grow past the limit; then it holds no byte beyond it.
bool AppendWithinLimit(std::string& field, const char* from, const char* end) {
    for (;;) {
        const char* cr = FindOrEnd(from, end, '\r');
        if (static_cast<size_t>(cr - from) > MaxCellTextBytes - field.size()) return false;
        field.append(from, cr);
        if (cr == end) return true;
        from = cr + 1;
    }
}

}  // namespace

SampleFileReader::SampleFileReader(int fd, const std::string& path, std::uint64_t fileSize,
                                   const CellSetter& setCell, const ReadControl& control)
    : fd_(fd),
      path_(path),
      fileSize_(fileSize),
      setCell_(setCell),
      control_(control),
      stopEvent_(control.stop, path),
      chunk_(ChunkSize) {
    // Room for the limit at once: growing by doubling would allocate up to twice as much.
    x_.reserve(MaxCellTextBytes);
    y_.reserve(MaxCellTextBytes);
}

void SampleFileReader::ReadAll() {
    while (ReadChunk()) {
        if (!ScanChunk()) return;
    }
    // The last line needs no line end.
    if (position_ == Position::YField) StoreDataLine();
}

bool SampleFileReader::ReadChunk() {
    if (chunkSize_ > 0) lastByteOfPreviousChunk_ = chunk_[chunkSize_ - 1];
    for (;;) {
        if (control_.stop.stop_requested()) throw ImportCancelled();
        const ssize_t got = systemCalls.read(fd_, chunk_.data(), chunk_.size());
        if (got >= 0) {
            chunkSize_ = static_cast<size_t>(got);
            bytesRead_ += chunkSize_;
            if (control_.progress) control_.progress(bytesRead_, fileSize_);
            return got > 0;
        }
        if (errno == EAGAIN) {
            WaitUntilReadable();
        } else if (errno != EINTR) {
            throw FileIoError::FromErrno(errno, path_);
        }
    }
}

// A kernel file may say it is regular and still have nothing to read yet: then the wait must
// end for a stop as well as for data.
void SampleFileReader::WaitUntilReadable() const {
    pollfd waitFor[] = {{fd_, POLLIN, 0}, {stopEvent_.Get(), POLLIN, 0}};
    while (systemCalls.poll(waitFor, 2, -1) < 0) {
        if (errno != EINTR) throw FileIoError::FromErrno(errno, path_);
    }
}

bool SampleFileReader::ScanChunk() {
    const char* byte = chunk_.data();
    const char* end = byte + chunkSize_;
    while (byte != end) {
        if (dataLines_ == SampleSize) return !EndMarkAfterLastRow(byte, end);
        switch (position_) {
            case Position::LineStart:
                if (*byte == CtrlZ) return false;
                position_ = Position::XField;
                break;
            case Position::XField:
                byte = ScanXField(byte, end);
                break;
            case Position::YField:
                byte = ScanYField(byte, end);
                break;
        }
    }
    return true;
}

// Past the last row the lines are read but not split: only a Ctrl-Z at a line start matters.
bool SampleFileReader::EndMarkAfterLastRow(const char* from, const char* end) const {
    for (const char* mark; (mark = Find(from, end, CtrlZ)); from = mark + 1) {
        const char before = mark == chunk_.data() ? lastByteOfPreviousChunk_ : mark[-1];
        if (before == '\n') return true;
    }
    return false;
}

// Until its TAB shows up a line may be no data line: its start is kept only while it runs on
// into the next chunk, and an x field too long counts only once the TAB is there.
const char* SampleFileReader::ScanXField(const char* from, const char* end) {
    const char* lineEnd = FindOrEnd(from, end, '\n');
    const char* tab = Find(from, lineEnd, '\t');
    if (tab || lineEnd == end) {
        xTooLong_ = xTooLong_ || !AppendWithinLimit(x_, from, tab ? tab : end);
    }
    if (tab) {
        if (xTooLong_) FailFieldTooLong();
        position_ = Position::YField;
        return tab + 1;
    }
    if (lineEnd == end) return end;
    x_.clear();
    xTooLong_ = false;
    position_ = Position::LineStart;
    ++line_;
    return lineEnd + 1;
}

const char* SampleFileReader::ScanYField(const char* from, const char* end) {
    const char* lineEnd = FindOrEnd(from, end, '\n');
    if (!AppendWithinLimit(y_, from, lineEnd)) FailFieldTooLong();
    if (lineEnd == end) return end;
    StoreDataLine();
    position_ = Position::LineStart;
    ++line_;
    return lineEnd + 1;
}

void SampleFileReader::FailFieldTooLong() const {
    throw FieldTooLongError(dataLines_ + 1, line_, MaxCellTextBytes);
}

void SampleFileReader::StoreDataLine() {
    ++dataLines_;
    ApplyPointRule(x_);
    ApplyPointRule(y_);
    setCell_(SampleTable::ColumnX, dataLines_, x_);
    setCell_(SampleTable::ColumnY, dataLines_, y_);
    if (control_.rowLine) control_.rowLine(dataLines_, line_);
    x_.clear();
    y_.clear();
}
