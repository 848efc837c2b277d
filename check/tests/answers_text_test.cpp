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

// Notepad's «Unicode» and «Unicode big endian»: refused with a message, never read as
// Windows-1251.
struct Utf16Case {
    const char* what;
    std::string bytes;
};

class Utf16AnswersFile : public testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16AnswersFile, IsRefusedWithAMessage) {
    const Utf16Case& file = GetParam();
    EXPECT_THROW(DecodeAnswersText(file.bytes), AnswersFileInUtf16) << file.what;
    try {
        SplitAnswerLines(file.bytes);
        ADD_FAILURE() << file.what;
    } catch (const AnswersFileInUtf16& error) {
        EXPECT_EQ(error.Message(),
                  "Файл ответов записан в UTF-16: эта кодировка не поддерживается, сохраните его "
                  "в UTF-8 или Windows-1251");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, Utf16AnswersFile,
    testing::Values(Utf16Case{"little endian", std::string("\xFF\xFEr\0 \0=\0 \0"
                                                           "0\0,\09\0",
                                                           16)},
                    Utf16Case{"big endian", std::string("\xFE\xFF\0r\0 \0=\0 \0"
                                                        "0\0,\09",
                                                        16)},
                    Utf16Case{"only the mark", "\xFF\xFE"},
                    Utf16Case{"little endian, lines", std::string("\xFF\xFE#\0\n\0", 6)}));

// The limit of a line is its bytes in the file: a Windows-1251 line takes up to twice as many
// in UTF-8 («я» is one byte there, two here).
struct LineLimitCase {
    const char* what;
    std::string bytes;
    int tooLongLine;  // 0 when none is
    std::size_t valueBytes;
};

std::string Windows1251Line(std::size_t bytes, const char* end = "\n") {
    const std::string name = "strength = ";
    return name + std::string(bytes - name.size(), '\xFF') + end;
}

class AnswerLineLimit : public testing::TestWithParam<LineLimitCase> {};

TEST_P(AnswerLineLimit, CountsTheBytesOfTheFile) {
    const LineLimitCase& expected = GetParam();
    if (expected.tooLongLine != 0) {
        try {
            SplitAnswerLines(expected.bytes);
            ADD_FAILURE() << expected.what;
        } catch (const AnswerLineTooLong& error) {
            EXPECT_EQ(error.Message(), "Строка " + std::to_string(expected.tooLongLine) +
                                           " файла ответов длиннее 4096 байт")
                << expected.what;
        }
        return;
    }
    const AnswerLines split = SplitAnswerLines(expected.bytes);
    ASSERT_EQ(split.lines.size(), 1u) << expected.what;
    EXPECT_EQ(split.lines[0].value.size(), expected.valueBytes) << expected.what;
    EXPECT_EQ(split.lines[0].value.substr(0, 2), "я") << expected.what;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, AnswerLineLimit,
    testing::Values(LineLimitCase{"3002 bytes", Windows1251Line(3002), 0, 2 * 2991},
                    LineLimitCase{"at the limit", Windows1251Line(4096), 0, 2 * 4085},
                    LineLimitCase{"at the limit with CR", Windows1251Line(4095, "\r\n"), 0,
                                  2 * 4084},
                    LineLimitCase{"a byte over", Windows1251Line(4097), 1, 0},
                    LineLimitCase{"a byte over with CR", Windows1251Line(4096, "\r\n"), 1, 0},
                    LineLimitCase{"the third line over", "# a\n\n" + Windows1251Line(4097), 3, 0}));

}  // namespace
