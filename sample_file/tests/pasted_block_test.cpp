// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sample_file/pasted_block.h"
#include "sample_file/sample_file.h"
#include "stats/sample_table.h"
#include "temporary_folder.h"

namespace {

using Lines = std::vector<std::vector<std::string>>;
using namespace std::string_literals;

// Each code unit below 256 as the byte of that value, every other one as "?".
std::string Narrowed(std::u16string_view cell) {
    std::string bytes;
    for (const char16_t unit : cell) bytes.push_back(unit < 256 ? static_cast<char>(unit) : '?');
    return bytes;
}

PastedBlock Read(std::u16string_view text, size_t maxLines = 50, size_t maxCells = 2) {
    return ReadPastedBlock(text, maxLines, maxCells, Narrowed);
}

std::u16string Widened(std::string_view bytes) {
    std::u16string text;
    for (const char byte : bytes) text.push_back(static_cast<unsigned char>(byte));
    return text;
}

struct BlockCase {
    const char* name;
    std::u16string text;
    Lines lines;
    size_t dataLineCount;
    bool groupSeparatorsRemoved = false;
};

void PrintTo(const BlockCase& param, std::ostream* out) {
    *out << param.name;
}

class PastedBlockRules : public testing::TestWithParam<BlockCase> {};

TEST_P(PastedBlockRules, SplitIntoTheExpectedCells) {
    const PastedBlock block = Read(GetParam().text);
    EXPECT_EQ(block.lines, GetParam().lines);
    EXPECT_EQ(block.dataLineCount, GetParam().dataLineCount);
    EXPECT_EQ(block.groupSeparatorsRemoved, GetParam().groupSeparatorsRemoved);
    EXPECT_FALSE(block.cellPastTheLimit);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, PastedBlockRules,
    testing::Values(
        // LibreOffice Calc puts LF line ends after every row, also the last.
        BlockCase{"SpreadsheetRowsWithLf", u"1,5\t2\n3\t4,25\n", {{"1,5", "2"}, {"3", "4,25"}}, 2},
        BlockCase{"CrLfEndings", u"1\t2\r\n3\t4\r\n", {{"1", "2"}, {"3", "4"}}, 2},
        BlockCase{"LastLineWithoutLineEnd", u"1\t2\n3\t4", {{"1", "2"}, {"3", "4"}}, 2},
        // Classic Mac OS line ends, alone or mixed with the others.
        BlockCase{
            "LoneCrEndsALine", u"1\t2\r3\t4\r5\t6\r", {{"1", "2"}, {"3", "4"}, {"5", "6"}}, 3},
        BlockCase{
            "MixedLineEnds", u"1\t2\r\r\n3\t4\n\r5\t6", {{"1", "2"}, {"3", "4"}, {"5", "6"}}, 3},
        BlockCase{"LoneCrInAColumn", u"1\r\r3", {{"1"}, {""}, {"3"}}, 3},
        BlockCase{"FirstPointOfEachCellBecomesComma", u"1.2.3\t.5\n", {{"1,2.3", ",5"}}, 1},
        BlockCase{
            "EmptyCellsOfASpreadsheetRow", u"\t2\n1\t\n\t\n", {{"", "2"}, {"1", ""}, {"", ""}}, 3},
        // The export's heading lines, or notes between the rows, are no data lines.
        BlockCase{"LinesWithoutTabInATableAreSkipped",
                  u"heading\r\n \r\n1\t2\r\n\r\n3\t4\r\n",
                  {{"1", "2"}, {"3", "4"}},
                  2},
        BlockCase{"FurtherCellsAreFurtherColumns", u"a\tb\tc\n", {{"a", "b"}}, 1},
        BlockCase{"OneColumnWithoutTab", u"1.5\n\n3\n", {{"1,5"}, {""}, {"3"}}, 3},
        BlockCase{"SingleValue", u"3.5", {{"3,5"}}, 1},
        BlockCase{"SingleValueWithLineEnd", u"3.5\r\n", {{"3,5"}}, 1},
        BlockCase{"SpacesStay", u" 1 \t 2 \n", {{" 1 ", " 2 "}}, 1},
        BlockCase{"CtrlZAtLineStartEndsTheBlock",
                  u"1\t2\n\x1a"
                  "3\t4\n",
                  {{"1", "2"}},
                  1},
        BlockCase{"CtrlZInsideALineStays", u"1\x1a\t2\n", {{"1\x1a", "2"}}, 1},
        // A TAB after the Ctrl-Z does not make the column before it a table.
        BlockCase{"TabAfterTheEndMarkIsNotSeen", u"1\n2\n\x1a\t", {{"1"}, {"2"}}, 2},
        BlockCase{"Empty", u"", {}, 0}, BlockCase{"OnlyALineEnd", u"\n", {{""}}, 1},
        // Digit groups as spreadsheets copy them: a space, a no-break space or a narrow one.
        BlockCase{"GroupedNumbers",
                  u"1 234,50\t12\u00A0345\u00A0678\n-1\u202F000.5\t 999 999 \n",
                  {{"1234,50", "12345678"}, {"-1000,5", " 999999 "}},
                  2,
                  true},
        BlockCase{"GroupsInAColumn", u"1 000\n2\n", {{"1000"}, {"2"}}, 2, true},
        // Separators that part no grouped number stay: two values, a group of other than three
        // digits, a first group of four, a fraction's digits.
        BlockCase{"SpacesThatPartNoGroupsStay",
                  u"1 2\t12 34\n1234 567\t1 2345\n0,123 456\t1 234 5\n12 34 567\t1  234\n",
                  {{"1 2", "12 34"},
                   {"1234 567", "1 2345"},
                   {"0,123 456", "1 234 5"},
                   {"12 34 567", "1  234"}},
                  4},
        BlockCase{"NoGroupsNoMessage", u"1 2\t3\n", {{"1 2", "3"}}, 1}));

TEST(PastedBlock, KeepsOnlyWhatFitsButCountsEveryDataLine) {
    std::string text;
    for (int line = 1; line <= 60; ++line) text += std::to_string(line) + "\tb\tc\n";
    const PastedBlock block = Read(Widened(text), 3, 1);
    EXPECT_EQ(block.lines, (Lines{{"1"}, {"2"}, {"3"}}));
    EXPECT_EQ(block.dataLineCount, 60u);
    EXPECT_EQ(Read(Widened(text), 0, 2).lines, Lines{});
}

// Only the cells that fit are converted: a long cell past them costs nothing and fails nothing.
TEST(PastedBlock, ConvertsOnlyTheCellsThatFit) {
    const std::u16string text = u"1\t2\n3\t" + std::u16string(10 * MaxCellTextBytes, u'4') + u"\n";
    size_t converted = 0;
    const PastedBlock block = ReadPastedBlock(text, 1, 2, [&](std::u16string_view cell) {
        converted += cell.size();
        return Narrowed(cell);
    });
    EXPECT_EQ(block.lines, (Lines{{"1", "2"}}));
    EXPECT_EQ(block.dataLineCount, 2u);
    EXPECT_EQ(converted, 2u);
}

// A text cut to the limit would be a different number: a cell past it keeps none of the block.
TEST(PastedBlock, CellPastTheLimitKeepsNothing) {
    const std::u16string atTheLimit(MaxCellTextBytes, u'7');
    const std::u16string separated = u"1 000," + std::u16string(MaxCellTextBytes - 5, u'0');
    struct Case {
        std::u16string text;
        bool pastTheLimit;
    };
    const Case cases[] = {{u"1\t" + atTheLimit, false},
                          {u"1\t" + atTheLimit + u"7", true},
                          {atTheLimit + u"7\n", true},
                          // Its length counts once the groups are joined.
                          {u"1\t" + separated, false},
                          {u"1\t" + std::u16string(2 * MaxCellTextBytes + 1, u'7'), true}};
    for (const Case& c : cases) {
        const PastedBlock block = Read(c.text);
        EXPECT_EQ(block.cellPastTheLimit, c.pastTheLimit) << c.text.size();
        EXPECT_EQ(block.lines.empty(), c.pastTheLimit);
        EXPECT_EQ(block.dataLineCount, 1u);
    }
}

Lines Imported(const std::string& text) {
    const TemporaryFolder folder;
    folder.Write("in.txt", text);
    Lines imported;
    ReadSampleFile(folder.Path("in.txt"), [&](int column, int row, std::string_view cell) {
        imported.resize(static_cast<size_t>(row));
        imported[static_cast<size_t>(row - 1)].resize(static_cast<size_t>(column));
        imported[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)] = cell;
    });
    return imported;
}

// A block of pairs pastes into the same cells as the same bytes imported from a file.
TEST(PastedBlock, PairsReadAsTheImportReadsThem) {
    const std::string texts[] = {"Heading\r\n(note)\r\n \r\n1.5\t2\r\n\t\r\n3\t4.4.4\r\n",
                                 "1\t2\r\n\r\n5\t6",
                                 "\t\n\x1a"
                                 "1\t2\n",
                                 " a \tb\n\nc\t d \n"};
    for (const std::string& text : texts)
        EXPECT_EQ(Read(Widened(text)).lines, Imported(text)) << text;
}

// Where the two differ: a file keeps its own rules for a lone CR and for spaces in numbers.
TEST(PastedBlock, FileImportKeepsItsOwnRules) {
    const std::string text = "1\r2\t3\r4\t5\r\n1 234\t6\r\n";
    EXPECT_EQ(Imported(text), (Lines{{"12", "34\t5"}, {"1 234", "6"}}));
    EXPECT_EQ(Read(Widened(text)).lines, (Lines{{"2", "3"}, {"4", "5"}, {"1234", "6"}}));
}

}  // namespace
