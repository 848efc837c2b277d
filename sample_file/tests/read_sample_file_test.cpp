// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "recorded_cell.h"
#include "sample_file/sample_file.h"
#include "stats/number_text.h"
#include "temporary_folder.h"

namespace {

// Every setCell call in order, so that a stray or late call shows up.
std::vector<Cell> ReadCells(const std::string& bytes) {
    const TemporaryFolder folder;
    folder.Write("in.txt", bytes);
    std::vector<Cell> cells;
    ReadSampleFile(folder.Path("in.txt"), [&](int column, int row, std::string_view text) {
        cells.push_back({column, row, std::string(text)});
    });
    return cells;
}

std::vector<Cell> Row(int row, const std::string& x, const std::string& y) {
    return {{1, row, x}, {2, row, y}};
}

std::vector<Cell> Rows(std::initializer_list<std::vector<Cell>> rows) {
    std::vector<Cell> cells;
    for (const auto& row : rows) cells.insert(cells.end(), row.begin(), row.end());
    return cells;
}

struct ReadCase {
    const char* name;
    std::string bytes;
    std::vector<Cell> cells;
};

void PrintTo(const ReadCase& param, std::ostream* out) {
    *out << param.name;
}

class ReadingRules : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadingRules, SetTheExpectedCellsInOrder) {
    EXPECT_EQ(ReadCells(GetParam().bytes), GetParam().cells);
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    SmallFiles, ReadingRules,
    testing::Values(
        ReadCase{"LfEndings", "1\t2\n3\t4\n", Rows({Row(1, "1", "2"), Row(2, "3", "4")})},
        ReadCase{"CrLfEndings", "1\t2\r\n3\t4\r\n", Rows({Row(1, "1", "2"), Row(2, "3", "4")})},
        ReadCase{"LoneCrIsLeftOut", "1\r2\t3", Row(1, "12", "3")},
        ReadCase{"LoneCrsBeforeTheLineEnd", "1\t2\r\r\n\r3\t4\r",
                 Rows({Row(1, "1", "2"), Row(2, "3", "4")})},
        ReadCase{"LastLineWithoutLineEnd", "1\t2\r\n3\t4",
                 Rows({Row(1, "1", "2"), Row(2, "3", "4")})},
        ReadCase{"CtrlZAtLineStartEndsReading",
                 "1\t2\r\n\x1a"
                 "3\t4\r\n5\t6\r\n",
                 Row(1, "1", "2")},
        ReadCase{"CtrlZAsFirstByte",
                 "\x1a"
                 "1\t2\r\n",
                 {}},
        ReadCase{"CtrlZInsideALineStays", "1\x1a\t2\x1a\r\n", Row(1, "1\x1a", "2\x1a")},
        ReadCase{"CtrlZAfterALoneCrIsInsideTheLine", "\r\x1a\t2", Row(1, "\x1a", "2")},
        ReadCase{"LinesWithoutTabAreSkipped", "heading\r\n\r\n \r\n1\t2\r\nnote\r\n3\t4",
                 Rows({Row(1, "1", "2"), Row(2, "3", "4")})},
        ReadCase{"EmptyFile", "", {}}, ReadCase{"NoTabAnywhere", "1 2\r\n3;4\r\n", {}},
        ReadCase{"LineBeginningWithTab", "\t2\r\n", Row(1, "", "2")},
        ReadCase{"TabOnly", "\t", Row(1, "", "")},
        ReadCase{"FurtherTabsStayInY", "a\tb\tc\t\r\n", Row(1, "a", "b\tc\t")},
        ReadCase{"FirstPointOfEachFieldBecomesComma", "1.2.3\t4.5.6\r\n", Row(1, "1,2.3", "4,5.6")},
        ReadCase{"CommaStays", "1,5\t.5\r\n", Row(1, "1,5", ",5")},
        ReadCase{"ByteOrderMarkStaysInX",
                 "\xEF\xBB\xBF"
                 "1\t2\r\n",
                 Row(1,
                     "\xEF\xBB\xBF"
                     "1",
                     "2")},
        ReadCase{"SpacesStay", "  1,5 \t 2 \r\n", Row(1, "  1,5 ", " 2 ")},
        ReadCase{"NulAndHighBytesStay", "\0\xFF\t\x80\0"s, Row(1, "\0\xFF"s, "\x80\0"s)}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

// Under a locale whose separator is the point, the first point stays what it is.
TEST(ReadingDataLines, FirstPointBecomesTheDecimalMark) {
    SetDecimalMark('.');
    const std::vector<Cell> cells = ReadCells("1.2.3\t4,5\r\n");
    SetDecimalMark(',');
    EXPECT_EQ(cells, Row(1, "1.2.3", "4,5"));
}

// The reader works in 64 KiB chunks; these lines cross chunk borders.
constexpr size_t Chunk = 64 * 1024;

TEST(ReadingAcrossChunks, LongLineWithoutTabIsSkipped) {
    EXPECT_EQ(ReadCells(std::string(3 * Chunk + 17, 'a') + "\r\n1\t2\r\n"), Row(1, "1", "2"));
}

// Fields at the limit, with CRs in them, whose x or y straddles the first chunk border.
TEST(ReadingAcrossChunks, LongFieldsComeBackWhole) {
    std::string x = "1." + std::string(MaxCellTextBytes - 2, '7');
    std::string y = std::string(MaxCellTextBytes - 3, '8') + ".9.";
    std::string rawX = x;
    rawX.insert(x.size() / 2, "\r");
    rawX.insert(10, "\r");
    std::string rawY = y;
    rawY.insert(y.size() / 2, "\r");
    x[1] = ',';
    y[MaxCellTextBytes - 3] = ',';
    for (const size_t borderInField : {rawX.size() / 2, rawX.size() + 1 + rawY.size() / 2}) {
        const std::string filler = std::string(Chunk - borderInField - 1, 'f') + "\n";
        EXPECT_EQ(ReadCells(filler + rawX + "\t" + rawY + "\r\n3\t4"),
                  Rows({Row(1, x, y), Row(2, "3", "4")}));
    }
}

TEST(ReadingAcrossChunks, LineStartingAChunk) {
    const std::string filler = std::string(Chunk - 1, 'f') + "\n";
    EXPECT_EQ(ReadCells(filler + "1.5\t2\r\n"), Row(1, "1,5", "2"));
    EXPECT_EQ(ReadCells(filler + "\x1a" + "1\t2\r\n"), Rows({}));
    // The CR of a CR LF is the last byte of the first chunk.
    EXPECT_EQ(ReadCells(std::string(Chunk - 5, 'f') + "\n1\t2\r\n3\t4"),
              Rows({Row(1, "1", "2"), Row(2, "3", "4")}));
}

TEST(ReadingDataLines, AfterTheFiftiethNothingIsSet) {
    std::string bytes;
    std::vector<Cell> expected;
    for (int line = 1; line <= 60; ++line) {
        const std::string x = std::to_string(line);
        const std::string y = "-" + std::to_string(line) + ".5";
        bytes += x + "\t" + y + "\r\n";
        if (line <= SampleSize) expected = Rows({expected, Row(line, x, "-" + x + ",5")});
    }
    EXPECT_EQ(ReadCells(bytes), expected);
}

TEST(ReadingDataLines, RowsBeyondTheFileKeepTheirTexts) {
    SampleTable grid;
    for (int row = 1; row <= SampleSize; ++row) {
        grid.SetCell(1, row, "old x");
        grid.SetCell(2, row, "old y");
    }
    const TemporaryFolder folder;
    folder.Write("in.txt", "1\t2\r\n3\t4\r\n5\t6\r\n");
    ReadSampleFile(folder.Path("in.txt"), [&](int column, int row, std::string_view text) {
        grid.SetCell(column, row, std::string(text));
    });
    EXPECT_EQ(grid.X(3), "5");
    EXPECT_EQ(grid.Y(3), "6");
    for (int row = 4; row <= SampleSize; ++row) {
        EXPECT_EQ(grid.X(row), "old x");
        EXPECT_EQ(grid.Y(row), "old y");
    }
}

// Where each row stood in the file, as an editor numbers the lines: a line without a TAB counts,
// a lone CR ends no line, and a line too long for a chunk is one line.
struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<std::uint64_t> lines;  // of rows 1, 2, ...
};

void PrintTo(const LineCase& param, std::ostream* out) {
    *out << param.name;
}

class RowLines : public testing::TestWithParam<LineCase> {};

TEST_P(RowLines, AreTheFilesLines) {
    const TemporaryFolder folder;
    folder.Write("in.txt", GetParam().bytes);
    const SampleFileTable read = ReadSampleFileTable(folder.Path("in.txt"));
    ASSERT_EQ(read.pairs, static_cast<int>(GetParam().lines.size()));
    EXPECT_EQ(std::vector(read.lines.begin(), read.lines.begin() + read.pairs), GetParam().lines);
    for (int row = read.pairs + 1; row <= SampleSize; ++row) EXPECT_EQ(read.lines.at(row - 1), 0u);
}

std::string SixtyLinesAfterAHeading() {
    std::string bytes = "heading\r\n";
    for (int line = 1; line <= 60; ++line) bytes += std::to_string(line) + "\t1\r\n";
    return bytes;
}

std::vector<std::uint64_t> FromTo(std::uint64_t first, std::uint64_t last) {
    std::vector<std::uint64_t> lines;
    for (std::uint64_t line = first; line <= last; ++line) lines.push_back(line);
    return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Files, RowLines,
    testing::Values(
        LineCase{"EmptyFile", "", {}},
        LineCase{"ExportedHeading", "h1\r\nh2\r\n \r\n1\t2\r\n3\t4\r\n", {4, 5}},
        LineCase{"LinesBetweenRows", "1\t2\n\nnote\n3\t4", {1, 4}},
        LineCase{"LoneCrEndsNoLine", "a\rb\n1\t2\r3\n5\t6", {2, 3}},
        LineCase{"CtrlZEndsTheRows",
                 "x\n1\t2\n\x1a"
                 "3\t4\n",
                 {2}},
        LineCase{"LineLongerThanAChunk", std::string(3 * 64 * 1024 + 5, 'a') + "\n\n1\t2", {3}},
        LineCase{"FiftyOfSixty", SixtyLinesAfterAHeading(), FromTo(2, 51)}),
    [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

// The box names the data line, a terminal message the file's line.
TEST(ReadingDataLines, AFieldTooLongTellsBothLines) {
    const TemporaryFolder folder;
    folder.Write("in.txt", "heading\n\n1\t2\n" + std::string(MaxCellTextBytes + 1, '7') + "\t5\n");
    try {
        ReadSampleFileTable(folder.Path("in.txt"));
        FAIL() << "no FieldTooLongError";
    } catch (const FieldTooLongError& error) {
        EXPECT_EQ(error.DataLine(), 2);
        EXPECT_EQ(error.FileLine(), 4u);
    }
}

struct FailureCase {
    const char* name;
    const char* path;
    int code;
    const char* message;
};

void PrintTo(const FailureCase& param, std::ostream* out) {
    *out << param.name;
}

class ReadFailures : public testing::TestWithParam<FailureCase> {};

TEST_P(ReadFailures, ReportTheCodeAndCloseTheFile) {
    const TemporaryFolder folder;
    std::filesystem::create_directory(folder.Path("folder"));
    folder.Write("file.txt", "1\t2");
    const int descriptorsBefore = OpenDescriptorCount();
    try {
        ReadSampleFile(folder.Path(GetParam().path),
                       [](int, int, std::string_view) { ADD_FAILURE() << "no cell may be set"; });
        FAIL() << "no FileIoError";
    } catch (const FileIoError& error) {
        EXPECT_EQ(error.Code(), GetParam().code);
        EXPECT_STREQ(error.what(), GetParam().message);
    }
    EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore);
}

INSTANTIATE_TEST_SUITE_P(
    RealFiles, ReadFailures,
    testing::Values(FailureCase{"MissingFile", "missing.txt", 2, "File not found"},
                    FailureCase{"MissingFolder", "missing/in.txt", 3, "Invalid filename"},
                    FailureCase{"FileUsedAsFolder", "file.txt/in.txt", 3, "Invalid filename"},
                    FailureCase{"Directory", "folder", 21, "I/O error 21"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

}  // namespace
