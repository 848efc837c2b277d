// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sample_file/pasted_block.h"
#include "sample_file/sample_file.h"
#include "temporary_folder.h"

namespace {

using Lines = std::vector<std::vector<std::string>>;
using namespace std::string_literals;

struct BlockCase {
    const char* name;
    std::string text;
    Lines lines;
    size_t dataLineCount;
};

void PrintTo(const BlockCase& param, std::ostream* out) {
    *out << param.name;
}

class PastedBlockRules : public testing::TestWithParam<BlockCase> {};

TEST_P(PastedBlockRules, SplitIntoTheExpectedCells) {
    const PastedBlock block = ReadPastedBlock(GetParam().text, 50, 2);
    EXPECT_EQ(block.lines, GetParam().lines);
    EXPECT_EQ(block.dataLineCount, GetParam().dataLineCount);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, PastedBlockRules,
    testing::Values(
        // LibreOffice Calc puts LF line ends after every row, also the last.
        BlockCase{"SpreadsheetRowsWithLf", "1,5\t2\n3\t4,25\n", {{"1,5", "2"}, {"3", "4,25"}}, 2},
        BlockCase{"CrLfEndings", "1\t2\r\n3\t4\r\n", {{"1", "2"}, {"3", "4"}}, 2},
        BlockCase{"LastLineWithoutLineEnd", "1\t2\n3\t4", {{"1", "2"}, {"3", "4"}}, 2},
        BlockCase{"LoneCrIsLeftOut", "1\r2\t3\r", {{"12", "3"}}, 1},
        BlockCase{"FirstPointOfEachCellBecomesComma", "1.2.3\t.5\n", {{"1,2.3", ",5"}}, 1},
        BlockCase{
            "EmptyCellsOfASpreadsheetRow", "\t2\n1\t\n\t\n", {{"", "2"}, {"1", ""}, {"", ""}}, 3},
        // The export's heading lines, or notes between the rows, are no data lines.
        BlockCase{"LinesWithoutTabInATableAreSkipped",
                  "heading\r\n \r\n1\t2\r\n\r\n3\t4\r\n",
                  {{"1", "2"}, {"3", "4"}},
                  2},
        BlockCase{"FurtherCellsAreFurtherColumns", "a\tb\tc\n", {{"a", "b"}}, 1},
        BlockCase{"OneColumnWithoutTab", "1.5\n\n3\n", {{"1,5"}, {""}, {"3"}}, 3},
        BlockCase{"SingleValue", "3.5", {{"3,5"}}, 1},
        BlockCase{"SingleValueWithLineEnd", "3.5\r\n", {{"3,5"}}, 1},
        BlockCase{"SpacesStay", " 1 \t 2 \n", {{" 1 ", " 2 "}}, 1},
        BlockCase{"CtrlZAtLineStartEndsTheBlock",
                  "1\t2\n\x1a"
                  "3\t4\n",
                  {{"1", "2"}},
                  1},
        BlockCase{"CtrlZInsideALineStays", "1\x1a\t2\n", {{"1\x1a", "2"}}, 1},
        // A TAB after the Ctrl-Z does not make the column before it a table.
        BlockCase{"TabAfterTheEndMarkIsNotSeen", "1\n2\n\x1a\t", {{"1"}, {"2"}}, 2},
        BlockCase{"Empty", "", {}, 0}, BlockCase{"OnlyALineEnd", "\n", {{""}}, 1}));

TEST(PastedBlock, KeepsOnlyWhatFitsButCountsEveryDataLine) {
    std::string text;
    for (int line = 1; line <= 60; ++line) text += std::to_string(line) + "\tb\tc\n";
    const PastedBlock block = ReadPastedBlock(text, 3, 1);
    EXPECT_EQ(block.lines, (Lines{{"1"}, {"2"}, {"3"}}));
    EXPECT_EQ(block.dataLineCount, 60u);
    EXPECT_EQ(ReadPastedBlock(text, 0, 2).lines, Lines{});
}

// A block of pairs pastes into the same cells as the same bytes imported from a file.
TEST(PastedBlock, PairsReadAsTheImportReadsThem) {
    const std::string texts[] = {"Heading\r\n(note)\r\n \r\n1.5\t2\r\n\t\r\n3\t4.4.4\r\n",
                                 "1\r2\t3\r\n\r\n5\t6",
                                 "\t\n\x1a"
                                 "1\t2\n",
                                 " a \tb\n\nc\t d \n"};
    for (const std::string& text : texts) {
        const TemporaryFolder folder;
        folder.Write("in.txt", text);
        Lines imported;
        ReadSampleFile(folder.Path("in.txt"), [&](int column, int row, std::string_view cell) {
            imported.resize(static_cast<size_t>(row));
            imported[static_cast<size_t>(row - 1)].resize(static_cast<size_t>(column));
            imported[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)] = cell;
        });
        EXPECT_EQ(ReadPastedBlock(text, 50, 2).lines, imported) << text;
    }
}

}  // namespace
