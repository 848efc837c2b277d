// SPDX-License-Identifier: GPL-3.0-or-later
// The answers file: read bounded, decoded from UTF-8 or Windows-1251, split into `name = value`.
#include "check/answers_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "file_io/file_io_error.h"

namespace {

class AnswersFile : public testing::Test {
protected:
    AnswersFile() {
        folder_ = std::filesystem::temp_directory_path() /
                  ("answers-test-" + std::to_string(getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    ~AnswersFile() override { std::filesystem::remove_all(folder_); }

    std::string Write(const std::string& bytes) const {
        const std::string path = (folder_ / "answers.txt").string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::filesystem::path folder_;
};

TEST_F(AnswersFile, ReadsTheBytesOfASmallFile) {
    EXPECT_EQ(ReadAnswersFile(Write("x̄ = 25,5\r\n")), "x̄ = 25,5\r\n");
}

TEST_F(AnswersFile, RefusesAHundredMegabyteFileAtOnce) {
    const std::string path = (folder_ / "large.txt").string();
    { std::ofstream(path, std::ios::binary); }
    std::filesystem::resize_file(path, 100u * 1024 * 1024);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(ReadAnswersFile(path), AnswersFileTooLarge);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST_F(AnswersFile, RefusesATenMegabyteLine) {
    const std::string path = Write("x̄ = " + std::string(10u * 1024 * 1024, '5') + "\n");
    EXPECT_THROW(ReadAnswersFile(path), AnswersFileTooLarge);
}

TEST_F(AnswersFile, TakesAFileAtTheLimitAndNoMore) {
    EXPECT_EQ(ReadAnswersFile(Write(std::string(MaxAnswersFileBytes, '#'))).size(),
              MaxAnswersFileBytes);
    EXPECT_THROW(ReadAnswersFile(Write(std::string(MaxAnswersFileBytes + 1, '#'))),
                 AnswersFileTooLarge);
}

TEST_F(AnswersFile, RefusesAFolderAPipeAndAMissingFile) {
    EXPECT_THROW(ReadAnswersFile(folder_.string()), FileIoError);
    const std::string fifo = (folder_ / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_THROW(ReadAnswersFile(fifo), FileIoError);
    EXPECT_THROW(ReadAnswersFile((folder_ / "missing").string()), FileIoError);
    EXPECT_THROW(ReadAnswersFile("/dev/zero"), FileIoError);
}

TEST(AnswersDecoding, KeepsUtf8AndReadsWindows1251) {
    EXPECT_EQ(DecodeAnswersText("x̄ = 25,5"), "x̄ = 25,5");
    EXPECT_EQ(DecodeAnswersText("\xEF\xBB\xBFr = 0,87"), "r = 0,87");
    // «вывод = значим» in Windows-1251.
    EXPECT_EQ(DecodeAnswersText("\xE2\xFB\xE2\xEE\xE4 = \xE7\xED\xE0\xF7\xE8\xEC"),
              "вывод = значим");
    EXPECT_EQ(DecodeAnswersText("\xB9 \x98"), "№ \uFFFD");
    // A lone continuation byte, an overlong form and a surrogate are no UTF-8.
    EXPECT_EQ(DecodeAnswersText("\xC0\xAF"), "АЇ");
    EXPECT_EQ(DecodeAnswersText("\xED\xA0\x80"), "н\u00A0Ђ");
}

struct SplitCase {
    const char* text;
    std::vector<AnswerLine> lines;
    std::vector<int> problemLines;
};

class AnswerLineSplitting : public testing::TestWithParam<SplitCase> {};

TEST_P(AnswerLineSplitting, KeepsNamedValuesAndReportsTheRest) {
    const SplitCase& expected = GetParam();
    const AnswerLines split = SplitAnswerLines(expected.text);
    ASSERT_EQ(split.lines.size(), expected.lines.size()) << expected.text;
    for (std::size_t i = 0; i < split.lines.size(); ++i) {
        EXPECT_EQ(split.lines[i].line, expected.lines[i].line);
        EXPECT_EQ(split.lines[i].name, expected.lines[i].name);
        EXPECT_EQ(split.lines[i].value, expected.lines[i].value);
    }
    std::vector<int> problemLines;
    for (const LineProblem& problem : split.problems) problemLines.push_back(problem.line);
    EXPECT_EQ(problemLines, expected.problemLines) << expected.text;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, AnswerLineSplitting,
    testing::Values(
        SplitCase{"sum_x = 1275", {{1, "sum_x", "1275"}}, {}},
        SplitCase{"sum_x=1275\nx̄ = 25,5\n", {{1, "sum_x", "1275"}, {2, "x̄", "25,5"}}, {}},
        SplitCase{"a1 = 0,5\r\n\r\nr = 0,87\r\n", {{1, "a1", "0,5"}, {3, "r", "0,87"}}, {}},
        SplitCase{"# comment = 5\n  # indented\n\t\nr = 0,87", {{4, "r", "0,87"}}, {}},
        SplitCase{"just text\n= 5\nr = \n", {{3, "r", ""}}, {1, 2}},
        SplitCase{"  Σxy\t=\t65 025  ", {{1, "Σxy", "65 025"}}, {}},
        SplitCase{"r = 1 = 2", {{1, "r", "1 = 2"}}, {}}, SplitCase{"", {}, {}},
        SplitCase{"\n\n\n", {}, {}}));

TEST(AnswerLineSplitting, RefusesALineOverTheLimit) {
    const std::string atLimit(MaxAnswerLineBytes, '#');
    EXPECT_NO_THROW(SplitAnswerLines(atLimit + "\n" + atLimit));
    try {
        SplitAnswerLines("r = 0,87\n" + atLimit + "#\n");
        FAIL();
    } catch (const AnswerLineTooLong& error) {
        EXPECT_NE(error.Message().find("Строка 2"), std::string::npos) << error.Message();
    }
}

}  // namespace
