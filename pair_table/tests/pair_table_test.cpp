// SPDX-License-Identifier: GPL-3.0-or-later

// A table of pairs is read from a file as a spreadsheet saves it or a student types it, and
// every line that is no pair is refused by its number and what it holds.
#include "pair_table/pair_table.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <stop_token>
#include <string>
#include <typeinfo>
#include <vector>

#include "file_io/file_io_error.h"
#include "file_io/system_calls.h"
#include "sample_file/import_errors.h"
#include "stats/number_text.h"
#include "temporary_folder.h"

namespace {

struct ReadPair {
    std::uint64_t line;
    std::string x;
    std::string y;
    bool operator==(const ReadPair&) const = default;
};

void PrintTo(const ReadPair& pair, std::ostream* out) {
    *out << pair.line << ": «" << pair.x << "» «" << pair.y << "»";
}

std::vector<ReadPair> Pairs(const PairTable& table) {
    std::vector<ReadPair> pairs;
    for (std::size_t i = 0; i < table.Size(); ++i) {
        pairs.push_back({table.Line(i), std::string(table.X(i)), std::string(table.Y(i))});
    }
    return pairs;
}

class PairTableFile : public ::testing::Test {
protected:
    void SetUp() override { SetDecimalMark(','); }
    void TearDown() override { systemCalls = RealSystemCalls; }

    std::string Write(const std::string& bytes) const {
        folder_.Write("pairs.txt", bytes);
        return folder_.Path("pairs.txt");
    }

    TemporaryFolder folder_;
};

std::string Lines(const std::string& line, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += line;
    return text;
}

struct ReadCase {
    const char* name;
    std::string bytes;
    std::vector<ReadPair> pairs;
};

const ReadCase ReadCases[] = {
    {"TabSeparated",
     "1,5\t2,5\n3\t-4\n5E2\t6\n",
     {{1, "1,5", "2,5"}, {2, "3", "-4"}, {3, "5E2", "6"}}},
    {"SemicolonsWithSpacesAroundAndNoLastLineEnd",
     "1,5 ; 2\n3;4\n 5 ;6",
     {{1, "1,5", "2"}, {2, "3", "4"}, {3, "5", "6"}}},
    {"RunsOfSpaces", "1,5   2\n  3 4  \n5 6\n", {{1, "1,5", "2"}, {2, "3", "4"}, {3, "5", "6"}}},
    {"CsvOfPointDecimals",
     "x,y\n1.5,2.25\n3, 4\n-5.0,6\n",
     {{2, "1,5", "2,25"}, {3, "3", "4"}, {4, "-5,0", "6"}}},
    {"PointRuleOnlyFirstPoint",
     "1.5\t2.5\n3.\t.4\n5\t6\n",
     {{1, "1,5", "2,5"}, {2, "3,", ",4"}, {3, "5", "6"}}},
    {"HeadingsSkipped",
     "Опыт 1\n\nx\ty\n1\t2\n3\t4\n5\t6\n",
     {{4, "1", "2"}, {5, "3", "4"}, {6, "5", "6"}}},
    {"HeadingsUpToTheLimit",
     Lines("заголовок\n", MaxHeadingLines) + "1;2\n3;4\n5;6\n",
     {{11, "1", "2"}, {12, "3", "4"}, {13, "5", "6"}}},
    {"TrailingBlankLines",
     "1 2\n3 4\n5 6\n\n  \n\t\n\n",
     {{1, "1", "2"}, {2, "3", "4"}, {3, "5", "6"}}},
    {"CrLfLineEnds", "x;y\r\n1;2\r\n3;4\r\n5;6\r\n", {{2, "1", "2"}, {3, "3", "4"}, {4, "5", "6"}}},
    {"Utf8ByteOrderMark",
     "\xEF\xBB\xBF"
     "1;2\n3;4\n5;6\n",
     {{1, "1", "2"}, {2, "3", "4"}, {3, "5", "6"}}},
    {"GroupedDigitsWithSpaces",
     "1 234 567,5\t2\n3\t-12 000\n5\t6\n",
     {{1, "1234567,5", "2"}, {2, "3", "-12000"}, {3, "5", "6"}}},
    {"GroupedDigitsWithUtf8NoBreakSpaces",
     "1\xC2\xA0"
     "234;2\n3;4\xE2\x80\xAF"
     "000,5\n5;6\n",
     {{1, "1234", "2"}, {2, "3", "4000,5"}, {3, "5", "6"}}},
    {"Windows1251HeadingAndNoBreakSpace",
     "\xC8\xE7\xEC\xE5\xF0\xE5\xED\xE8\xFF\n1\xA0"
     "234,5\t2\n3\t4\n5\t6\n",
     {{2, "1234,5", "2"}, {3, "3", "4"}, {4, "5", "6"}}},
    // The byte order mark reads as letters once a later byte shows the file is no UTF-8.
    {"ByteOrderMarkThenWindows1251",
     "\xEF\xBB\xBF"
     "1;2\n3;4\n5;6\n1\xA0"
     "000;8\n",
     {{2, "3", "4"}, {3, "5", "6"}, {4, "1000", "8"}}},
    // A grouped number that only UTF-8 reads is no number once the file proves Windows-1251.
    {"Utf8GroupsThenWindows1251",
     "1\xC2\xA0"
     "000;2\n3;4\n5;6\n7\xA0"
     "000;8\n",
     {{2, "3", "4"}, {3, "5", "6"}, {4, "7000", "8"}}},
    {"CtrlZEndsTheText",
     "1 2\n3 4\n5 6\n\x1A"
     "не пара\n",
     {{1, "1", "2"}, {2, "3", "4"}, {3, "5", "6"}}},
    {"CellAtTheLimit",
     "1;" + std::string(MaxCellTextBytes, '7') + "\n3;4\n5;6\n",
     {{1, "1", std::string(MaxCellTextBytes, '7')}, {2, "3", "4"}, {3, "5", "6"}}},
};

class ReadPairTableCase : public PairTableFile, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadPairTableCase, GivesThePairsWithTheirLines) {
    EXPECT_EQ(Pairs(ReadPairTable(Write(GetParam().bytes))), GetParam().pairs);
}

INSTANTIATE_TEST_SUITE_P(PairTable, ReadPairTableCase, ::testing::ValuesIn(ReadCases),
                         [](const auto& info) { return info.param.name; });

struct RefusalCase {
    const char* name;
    std::string bytes;
    const std::type_info& type;
    std::uint64_t line;  // 0 where the failure names none
    std::string message;
};

const RefusalCase RefusalCases[] = {
    {"OneValueInTheMiddle", "1;2\n3;4\n5\n6;7\n", typeid(PairLineError), 3,
     "Строка 3: «5» — одно значение, а нужна пара x и y через TAB, «;» или пробел"},
    {"NotANumberInTheMiddle", "x;y\n1;2\n3;abc\n5;6\n", typeid(PairLineError), 3,
     "Строка 3, y: «abc» — не число"},
    {"ThreeValues", "1 2\n3 4 5\n6 7\n", typeid(PairLineError), 2,
     "Строка 2: «3 4 5» — больше двух значений, а нужна пара x и y"},
    {"CommaBetweenValues", "1;2\n3;4\n5,6\n", typeid(PairLineError), 3,
     "Строка 3: «5,6» — одно значение, а нужна пара x и y через TAB, «;» или пробел"},
    {"BlankLineInside", "1;2\n\n  \n3;4\n5;6\n", typeid(PairLineError), 2,
     "Строка 2 пустая, а ниже неё таблица продолжается"},
    {"ControlBytesReplaced", "1;2\n3;\x01\x1B[2J\n", typeid(PairLineError), 2,
     "Строка 2, y: «\uFFFD\uFFFD[2J» — не число"},
    {"LongTextCut", "1;2\n3;" + std::string(100, 'a') + "\n", typeid(PairLineError), 2,
     "Строка 2, y: «" + std::string(40, 'a') + "…» — не число"},
    {"Windows1251TextShownInUtf8", "1;2\n3;\xF2\xE5\xEA\xF1\xF2\n", typeid(PairLineError), 2,
     "Строка 2, y: «текст» — не число"},
    // Line 3 breaks the comma rule: the file is no CSV, and its commas are decimal marks.
    {"LineBreakingTheCsvRule", "1.5,2\n3.5,4\n5.5;6\n7.5,8\n", typeid(PairLineError), 4,
     "Строка 4: «7.5,8» — одно значение, а нужна пара x и y через TAB, «;» или пробел"},
    {"CsvWithABadCell", "x,y\n1.5,2\n3.5,4\n5.5,abc\n", typeid(PairLineError), 4,
     "Строка 4, y: «abc» — не число"},
    {"HeadingsPastTheLimit", Lines("заголовок\n", MaxHeadingLines + 1) + "1;2\n3;4\n5;6\n",
     typeid(NoPairsInHeadings), 0,
     "В первых 10 строках нет ни одной пары чисел: это не таблица пар"},
    {"Utf16LittleEndian",
     std::string("\xFF\xFE"
                 "1\0;\0"
                 "2\0\n\0",
                 10),
     typeid(PairTableInUtf16), 0,
     "Таблица пар записана в UTF-16: эта кодировка не поддерживается, сохраните её в UTF-8 или "
     "Windows-1251"},
    {"Utf16BigEndian",
     std::string("\xFE\xFF\0"
                 "1\0;\0"
                 "2\0\n",
                 10),
     typeid(PairTableInUtf16), 0,
     "Таблица пар записана в UTF-16: эта кодировка не поддерживается, сохраните её в UTF-8 или "
     "Windows-1251"},
    {"CellPastTheLimit", "1;2\n3;" + std::string(MaxCellTextBytes + 1, '7') + "\n5;6\n",
     typeid(PairLineError), 2, "Строка 2, y: число длиннее 4096 байт"},
    {"LinePastTheLimit", "1;2\n3;4" + std::string(MaxPairLineBytes, ' ') + "\n5;6\n",
     typeid(PairLineError), 2, "Строка 2 длиннее 12288 байт"},
    {"TwoPairs", "x;y\n1;2\n3;4\n\n", typeid(TooFewPairs), 0,
     "В таблице пар чисел: 2, а нужно не меньше 3"},
    {"EmptyFile", "", typeid(TooFewPairs), 0, "В таблице пар чисел: 0, а нужно не меньше 3"},
};

class RefusePairTableCase : public PairTableFile,
                            public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusePairTableCase, ThrowsItsTypeWithItsMessage) {
    const RefusalCase& row = GetParam();
    try {
        ReadPairTable(Write(row.bytes));
        ADD_FAILURE() << "read without a failure";
    } catch (const Error& error) {
        EXPECT_EQ(typeid(error), row.type) << typeid(error).name();
        EXPECT_EQ(error.Message(), row.message);
        if (const auto* lineError = dynamic_cast<const PairLineError*>(&error)) {
            EXPECT_EQ(lineError->Line(), row.line);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PairTable, RefusePairTableCase, ::testing::ValuesIn(RefusalCases),
                         [](const auto& info) { return info.param.name; });

// Counts the bytes the reader takes from the file, to show where it stops.
std::uint64_t bytesReadFromFile = 0;

ssize_t CountingPread(int fd, void* data, std::size_t size, off_t offset) {
    const ssize_t got = RealSystemCalls.pread(fd, data, size, offset);
    if (got > 0) bytesReadFromFile += static_cast<std::uint64_t>(got);
    return got;
}

struct SizeCase {
    const char* name;
    std::size_t pairs;
    // The file grown to this size with a hole after the pairs: 0 for none.
    off_t sparseBytes;
    bool accepted;
};

constexpr off_t OneTebibyte = off_t{1} << 40;

const SizeCase SizeCases[] = {
    {"Three", 3, 0, true},
    {"AtTheLimit", MostPairs, 0, true},
    {"OnePastTheLimit", MostPairs + 1, 0, false},
    // The hole reads as NUL bytes, which would make a line past its limit: the reading stops at
    // the pair past the limit, far before.
    {"PastTheLimitInAHugeFile", MostPairs + 1, OneTebibyte, false},
};

class PairTableSizeCase : public PairTableFile, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(PairTableSizeCase, AcceptsUpToTheLimitAndStopsAtThePairPastIt) {
    const SizeCase& row = GetParam();
    const std::string pairLine = "12,5\t-3\n";
    const std::string path = Write(Lines(pairLine, row.pairs));
    if (row.sparseBytes > 0) {
        ASSERT_EQ(truncate(path.c_str(), row.sparseBytes), 0);
    }
    bytesReadFromFile = 0;
    systemCalls.pread = CountingPread;
    if (row.accepted) {
        const PairTable table = ReadPairTable(path);
        ASSERT_EQ(table.Size(), row.pairs);
        EXPECT_EQ(table.Line(row.pairs - 1), row.pairs);
        EXPECT_EQ(table.X(row.pairs - 1), "12,5");
        EXPECT_EQ(table.Y(row.pairs - 1), "-3");
    } else {
        EXPECT_THROW(ReadPairTable(path), TooManyPairs);
        // At most the pairs and the chunk the pair past the limit came in.
        EXPECT_LE(bytesReadFromFile, (MostPairs + 1) * pairLine.size() + 64 * 1024);
    }
}

INSTANTIATE_TEST_SUITE_P(PairTable, PairTableSizeCase, ::testing::ValuesIn(SizeCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(PairTableFile, HugeFileWithoutLineEndsStopsAtTheLineLimit) {
    const std::string path = Write("");
    ASSERT_EQ(truncate(path.c_str(), OneTebibyte), 0);
    bytesReadFromFile = 0;
    systemCalls.pread = CountingPread;
    EXPECT_THROW(ReadPairTable(path), PairLineError);
    EXPECT_LE(bytesReadFromFile, MaxPairLineBytes + 64 * 1024);
}

TEST_F(PairTableFile, StopRequestedEndsTheReading) {
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(ReadPairTable(Write("1;2\n3;4\n5;6\n"), stop.get_token()), ImportCancelled);
}

TEST_F(PairTableFile, FolderRefusedBeforeAnyRead) {
    EXPECT_THROW(ReadPairTable(folder_.Path("")), FileIoError);
}

}  // namespace
