// SPDX-License-Identifier: GPL-3.0-or-later
#include "pair_table.h"

#include <fcntl.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "file_io/file_descriptor.h"
#include "file_io/file_io_error.h"
#include "file_io/regular_file.h"
#include "file_io/system_calls.h"
#include "pair_cells.h"
#include "sample_file/import_errors.h"
#include "sample_file/line_rules.h"
#include "sample_file/stop_event.h"
#include "sample_file/text_encoding.h"

std::string_view PairTable::X(std::size_t pair) const {
    const Offsets& at = pairs_.at(pair);
    return std::string_view(texts_).substr(at.x, at.y - at.x);
}

std::string_view PairTable::Y(std::size_t pair) const {
    const std::size_t end = pair + 1 < pairs_.size() ? pairs_[pair + 1].x : texts_.size();
    const Offsets& at = pairs_.at(pair);
    return std::string_view(texts_).substr(at.y, end - at.y);
}

void PairTable::Add(std::uint64_t line, std::string_view x, std::string_view y) {
    if (pairs_.empty()) firstLine_ = line;
    const auto offset = [this] { return static_cast<std::uint32_t>(texts_.size()); };
    Offsets at{offset(), 0};
    texts_.append(x);
    at.y = offset();
    texts_.append(y);
    pairs_.push_back(at);
}

namespace {

// The fuzz build reads in chunks of a few bytes, so that short inputs cross many chunk borders.
#ifdef SAMPLE2D_FUZZ_READ_CHUNK_BYTES
constexpr std::size_t ChunkBytes = SAMPLE2D_FUZZ_READ_CHUNK_BYTES;
#else
constexpr std::size_t ChunkBytes = 64 * 1024;
#endif

struct Line {
    std::string_view bytes;
    std::uint64_t number;
    bool tooLong;
};

// Why a reading failed, kept until the encoding of the text shown in the message is known.
struct Failure {
    enum class Kind {
        NotANumber,
        OneValue,
        MoreThanTwoValues,
        BlankInside,
        LineTooLong,
        CellTooLong,
        NoPairs,
        TooMany,
        TooFew
    } kind;
    std::uint64_t line = 0;
    char column = 0;
    std::string found = {};
    std::size_t pairs = 0;
};

[[noreturn]] void Throw(const Failure& failure, Encoding encoding) {
    const std::string shown = ShownText(Utf8Text(failure.found, encoding));
    switch (failure.kind) {
        case Failure::Kind::NotANumber:
            throw PairLineError::NotANumber(failure.line, failure.column, shown);
        case Failure::Kind::OneValue:
            throw PairLineError::OneValue(failure.line, shown);
        case Failure::Kind::MoreThanTwoValues:
            throw PairLineError::MoreThanTwoValues(failure.line, shown);
        case Failure::Kind::BlankInside:
            throw PairLineError::BlankInside(failure.line);
        case Failure::Kind::LineTooLong:
            throw PairLineError::LineTooLong(failure.line);
        case Failure::Kind::CellTooLong:
            throw PairLineError::CellTooLong(failure.line, failure.column);
        case Failure::Kind::NoPairs:
            throw NoPairsInHeadings();
        case Failure::Kind::TooMany:
            throw TooManyPairs();
        case Failure::Kind::TooFew:
            throw TooFewPairs(failure.pairs);
    }
    throw Error("unknown failure");
}

struct Pair {
    std::string x;
    std::string y;
};

// The pair a line holds, or why it holds none.
struct LineReading {
    std::optional<Pair> pair;
    std::optional<Failure> failure;
};

LineReading ReadLine(const Line& line, Separation separation, Encoding encoding) {
    const LineCells split = SplitLine(line.bytes, separation);
    if (split.count != 2) {
        const auto kind =
            split.count < 2 ? Failure::Kind::OneValue : Failure::Kind::MoreThanTwoValues;
        return {{}, Failure{kind, line.number, 0, std::string(line.bytes)}};
    }
    CellReading cells[2];
    for (std::size_t i = 0; i < 2; ++i) {
        const char column = i == 0 ? 'x' : 'y';
        cells[i] = ReadCell(split.cells[i], encoding);
        if (cells[i].kind == CellReading::Kind::NotANumber) {
            return {{},
                    Failure{Failure::Kind::NotANumber, line.number, column,
                            std::string(split.cells[i])}};
        }
        if (cells[i].kind == CellReading::Kind::TooLong) {
            return {{}, Failure{Failure::Kind::CellTooLong, line.number, column}};
        }
    }
    return {Pair{std::move(cells[0].text), std::move(cells[1].text)}, {}};
}

// The file read one way of parting its lines, until the way fails or the text ends.
class Reading {
public:
    explicit Reading(Separation separation) : separation_(separation) {}

    bool Going() const { return !ended_ && !failure_; }
    const std::optional<Failure>& Failed() const { return failure_; }
    // Whether the comma rule held for every data line read, from a first pair no later than
    // the other way's: the file then is a CSV.
    bool ReadsAsCsvBeside(const Reading& locale) const {
        const bool pairsFirst =
            locale.firstPairLine_ == 0 || firstPairLine_ <= locale.firstPairLine_;
        return firstPairLine_ != 0 && commaRuleHeld_ && pairsFirst;
    }
    PairTable& Table() { return table_; }

    void Take(const Line& line, Encoding encoding) {
        if (line.tooLong) return Fail({Failure::Kind::LineTooLong, line.number});
        const bool blank = IsBlankLine(line.bytes);
        if (firstPairLine_ != 0) return TakeAfterFirstPair(line, blank, encoding);
        const LineReading read = blank ? LineReading{} : ReadLine(line, separation_, encoding);
        if (read.failure && read.failure->kind == Failure::Kind::CellTooLong) {
            return Fail(*read.failure);
        }
        if (read.pair) {
            firstPairLine_ = line.number;
            return Add(line.number, *read.pair);
        }
        if (++headingLines_ > MaxHeadingLines) Fail({Failure::Kind::NoPairs});
    }

    void End() {
        if (!Going()) return;
        ended_ = true;
        if (table_.Size() < FewestPairs) Fail({Failure::Kind::TooFew, 0, 0, {}, table_.Size()});
    }

private:
    void TakeAfterFirstPair(const Line& line, bool blank, Encoding encoding) {
        if (blank) {
            if (firstBlankLine_ == 0) firstBlankLine_ = line.number;
            return;
        }
        if (separation_ == Separation::Csv && !::KeepsCommaRule(line.bytes)) {
            commaRuleHeld_ = false;
        }
        if (firstBlankLine_ != 0) return Fail({Failure::Kind::BlankInside, firstBlankLine_});
        LineReading read = ReadLine(line, separation_, encoding);
        if (read.failure) return Fail(*read.failure);
        Add(line.number, *read.pair);
    }

    void Add(std::uint64_t line, const Pair& pair) {
        if (table_.Size() == MostPairs) return Fail({Failure::Kind::TooMany});
        table_.Add(line, pair.x, pair.y);
    }

    void Fail(Failure failure) {
        failure_ = std::move(failure);
        table_ = {};
    }

    Separation separation_;
    PairTable table_;
    std::optional<Failure> failure_;
    bool ended_ = false;
    std::uint64_t firstPairLine_ = 0;
    bool commaRuleHeld_ = true;
    std::size_t headingLines_ = 0;
    // The first of the blank lines after the last pair, 0 while there is none.
    std::uint64_t firstBlankLine_ = 0;
};

// A file may be read both ways until one way fails: a CSV of point decimals reads as headings
// the locale's way, a table of the locale as headings the CSV's way, and either may fail late.
// The way that reads the file is taken; where both do, or neither, the comma rule decides, for
// the data lines from the earlier first pair.
class PairFileReader {
public:
    PairFileReader(int fd, const std::string& path, const std::stop_token& stop)
        : fd_(fd), path_(path), stop_(stop), stopEvent_(stop, path), chunk_(ChunkBytes) {
        line_.reserve(MaxPairLineBytes);
    }

    PairTable ReadAll() {
        while (!ReadThrough()) {
            // Windows-1251 after all, where UTF-8 read some line otherwise: from the start.
            encoding_ = Encoding::Windows1251;
        }
        const auto read = [](const Reading& reading) { return !reading.Failed(); };
        Reading& taken = read(csv_) != read(locale_)      ? (read(csv_) ? csv_ : locale_)
                         : csv_.ReadsAsCsvBeside(locale_) ? csv_
                                                          : locale_;
        if (taken.Failed()) Throw(*taken.Failed(), encoding_);
        return std::move(taken.Table());
    }

private:
    // False when the text proves not to be UTF-8 after a line that UTF-8 may have read
    // differently from Windows-1251.
    bool ReadThrough() {
        csv_ = Reading(Separation::Csv);
        locale_ = Reading(Separation::Locale);
        offset_ = 0;
        lineNumber_ = 1;
        line_.clear();
        sawNonAscii_ = false;
        atLineStart_ = true;
        textEnded_ = false;
        while (Going()) {
            const std::size_t got = ReadChunk();
            if (got == 0) break;
            if (!ScanChunk(std::string_view(chunk_.data(), got))) return false;
        }
        if (Going() && !line_.empty() && !textEnded_ && !TakeLine(false)) return false;
        csv_.End();
        locale_.End();
        return true;
    }

    bool Going() const { return !textEnded_ && (csv_.Going() || locale_.Going()); }

    bool ScanChunk(std::string_view chunk) {
        while (!chunk.empty() && Going()) {
            if (atLineStart_ && chunk.front() == CtrlZ) {
                textEnded_ = true;
                return true;
            }
            atLineStart_ = false;
            const std::size_t end = std::min(chunk.find('\n'), chunk.size());
            const std::size_t room = MaxPairLineBytes - line_.size();
            line_.append(chunk.substr(0, std::min(end, room)));
            if (end > room) return TakeLine(true);
            chunk.remove_prefix(end);
            if (chunk.empty()) return true;
            chunk.remove_prefix(1);
            if (!TakeLine(false)) return false;
        }
        return true;
    }

    bool TakeLine(bool tooLong) {
        std::string_view bytes = line_;
        if (lineNumber_ == 1 && StartsWithUtf16ByteOrderMark(bytes)) throw PairTableInUtf16();
        if (!tooLong && !AdjustEncoding(bytes)) return false;
        if (lineNumber_ == 1 && encoding_ == Encoding::Utf8 &&
            bytes.starts_with(Utf8ByteOrderMark)) {
            bytes.remove_prefix(Utf8ByteOrderMark.size());
        }
        if (bytes.ends_with('\r')) bytes.remove_suffix(1);
        const Line line{bytes, lineNumber_, tooLong};
        if (csv_.Going()) csv_.Take(line, encoding_);
        if (locale_.Going()) locale_.Take(line, encoding_);
        line_.clear();
        ++lineNumber_;
        atLineStart_ = true;
        return true;
    }

    // Only a line with a byte past ASCII reads differently in the two encodings.
    bool AdjustEncoding(std::string_view bytes) {
        const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0; });
        if (encoding_ == Encoding::Utf8 && !ascii && !IsValidUtf8(bytes)) {
            if (sawNonAscii_) return false;
            encoding_ = Encoding::Windows1251;
        }
        sawNonAscii_ = sawNonAscii_ || !ascii;
        return true;
    }

    std::size_t ReadChunk() {
        for (;;) {
            if (stop_.stop_requested()) throw ImportCancelled();
            const ssize_t got = systemCalls.pread(fd_, chunk_.data(), chunk_.size(), offset_);
            if (got >= 0) {
                offset_ += got;
                return static_cast<std::size_t>(got);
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
    void WaitUntilReadable() const {
        pollfd waitFor[] = {{fd_, POLLIN, 0}, {stopEvent_.Get(), POLLIN, 0}};
        while (systemCalls.poll(waitFor, 2, -1) < 0) {
            if (errno != EINTR) throw FileIoError::FromErrno(errno, path_);
        }
    }

    const int fd_;
    const std::string& path_;
    const std::stop_token& stop_;
    const StopEvent stopEvent_;
    std::vector<char> chunk_;
    off_t offset_ = 0;
    Encoding encoding_ = Encoding::Utf8;
    Reading csv_{Separation::Csv};
    Reading locale_{Separation::Locale};
    // The line being read, up to MaxPairLineBytes.
    std::string line_;
    std::uint64_t lineNumber_ = 1;
    bool atLineStart_ = true;
    bool textEnded_ = false;
    bool sawNonAscii_ = false;
};

}  // namespace

// Opened as the sample file is: O_NONBLOCK keeps the open from waiting for a pipe's writer and
// O_NOCTTY a terminal from becoming ours; anything but a regular file is then refused.
PairTable ReadPairTable(const std::string& path, const std::stop_token& stop) {
    FileDescriptor file(
        systemCalls.open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0));
    if (file.Get() < 0) throw FileIoError::FromErrno(errno, path);
    RegularFileInfo(file.Get(), path);
    PairTable table = PairFileReader(file.Get(), path, stop).ReadAll();
    if (file.Close() != 0) throw FileIoError::FromErrno(errno, path);
    return table;
}
