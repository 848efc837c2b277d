#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "sample_file.h"

// Splits an open file into data lines while reading it in fixed chunks. Only the fields of a
// line that goes to a row are kept; a line without a TAB and every line after the last row leave
// nothing behind, however long they are.
class SampleFileReader {
public:
    SampleFileReader(int fd, const std::string& path, const CellSetter& setCell);

    void ReadAll();

private:
    enum class Position { LineStart, XField, YField };

    bool ReadChunk();
    // False once a Ctrl-Z at a line start ends the reading.
    bool ScanChunk();
    bool EndMarkAfterLastRow(const char* from, const char* end) const;
    const char* ScanXField(const char* from, const char* end);
    const char* ScanYField(const char* from, const char* end);
    void TakeXField(off_t tabOffset);
    void ReadBack(off_t from, off_t to, std::string& field) const;
    void StoreDataLine();
    off_t OffsetOf(const char* byte) const { return chunkOffset_ + (byte - chunk_.data()); }

    int fd_;
    const std::string& path_;
    const CellSetter& setCell_;
    std::vector<char> chunk_;
    size_t chunkSize_ = 0;
    off_t chunkOffset_ = 0;
    // The file's start counts as following a line end.
    char lastByteOfPreviousChunk_ = '\n';
    Position position_ = Position::LineStart;
    off_t lineStart_ = 0;
    std::string x_;
    std::string y_;
    int dataLines_ = 0;
};
