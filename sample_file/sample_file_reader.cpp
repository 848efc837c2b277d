#include "sample_file_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "file_io_error.h"
#include "line_rules.h"

namespace {

constexpr size_t ChunkSize = 64 * 1024;
constexpr int ReadBeyondEndOfFile = 100;

const char* Find(const char* from, const char* end, char byte) {
    return FindByte(from, end, byte);
}

const char* FindOrEnd(const char* from, const char* end, char byte) {
    const char* found = Find(from, end, byte);
    return found ? found : end;
}

// clear() would keep a large field's buffer for the rest of the file.
void Release(std::string& field) {
    std::string().swap(field);
}

}  // namespace

SampleFileReader::SampleFileReader(int fd, const std::string& path, const CellSetter& setCell)
    : fd_(fd), path_(path), setCell_(setCell), chunk_(ChunkSize) {}

void SampleFileReader::ReadAll() {
    while (ReadChunk()) {
        if (!ScanChunk()) return;
    }
    // The last line needs no line end.
    if (position_ == Position::YField) StoreDataLine();
}

bool SampleFileReader::ReadChunk() {
    if (chunkSize_ > 0) lastByteOfPreviousChunk_ = chunk_[chunkSize_ - 1];
    chunkOffset_ += static_cast<off_t>(chunkSize_);
    for (;;) {
        const ssize_t got = ::read(fd_, chunk_.data(), chunk_.size());
        if (got >= 0) {
            chunkSize_ = static_cast<size_t>(got);
            return got > 0;
        }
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
                lineStart_ = OffsetOf(byte);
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

const char* SampleFileReader::ScanXField(const char* from, const char* end) {
    const char* lineEnd = FindOrEnd(from, end, '\n');
    if (const char* tab = Find(from, lineEnd, '\t')) {
        TakeXField(OffsetOf(tab));
        position_ = Position::YField;
        return tab + 1;
    }
    if (lineEnd == end) return end;
    position_ = Position::LineStart;
    return lineEnd + 1;
}

const char* SampleFileReader::ScanYField(const char* from, const char* end) {
    const char* lineEnd = FindOrEnd(from, end, '\n');
    AppendWithoutCr(y_, from, lineEnd);
    if (lineEnd == end) return end;
    StoreDataLine();
    position_ = Position::LineStart;
    return lineEnd + 1;
}

// Until its TAB shows up a line may be no data line, so the x field is taken only now: from the
// chunk, or read back from the file when it began in an earlier chunk.
void SampleFileReader::TakeXField(off_t tabOffset) {
    if (lineStart_ < chunkOffset_) {
        ReadBack(lineStart_, tabOffset, x_);
        return;
    }
    AppendWithoutCr(x_, chunk_.data() + (lineStart_ - chunkOffset_),
                    chunk_.data() + (tabOffset - chunkOffset_));
}

void SampleFileReader::ReadBack(off_t from, off_t to, std::string& field) const {
    field.resize(static_cast<size_t>(to - from));
    size_t done = 0;
    while (done < field.size()) {
        const ssize_t got =
            ::pread(fd_, field.data() + done, field.size() - done, from + static_cast<off_t>(done));
        if (got < 0) {
            if (errno == EINTR) continue;
            throw FileIoError::FromErrno(errno, path_);
        }
        // The file was cut short while it was being read.
        if (got == 0) throw FileIoError(ReadBeyondEndOfFile);
        done += static_cast<size_t>(got);
    }
    std::erase(field, '\r');
}

void SampleFileReader::StoreDataLine() {
    ++dataLines_;
    ApplyPointRule(x_);
    ApplyPointRule(y_);
    setCell_(SampleTable::ColumnX, dataLines_, x_);
    setCell_(SampleTable::ColumnY, dataLines_, y_);
    Release(x_);
    Release(y_);
}
