// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>
#include <unistd.h>

#include <cfloat>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "stats/number_text.h"

namespace {

// Qt installs the process locale from the environment; under a Russian one the C library's
// own conversions read and write ",", which must change nothing here.
class UnderCommaLocale : public testing::Test {
protected:
    void SetUp() override {
        SetDecimalMark(',');
        if (!SetCommaLocale()) GTEST_SKIP() << "no locale with a decimal comma can be set";
        ASSERT_EQ(std::strtold("0,5", nullptr), 0.5L) << "the locale does not use a comma";
    }

    void TearDown() override {
        std::setlocale(LC_ALL, "C");
        SetDecimalMark(',');
        if (generated_.empty()) return;
        unsetenv("LOCPATH");
        std::filesystem::remove_all(generated_);
    }

private:
    bool SetCommaLocale() {
        for (const char* name : {"ru_RU.UTF-8", "ru_RU.utf8", "ru_RU.CP1251", "de_DE.UTF-8"})
            if (std::setlocale(LC_ALL, name)) return true;
        return GenerateCommaLocale();
    }

    // A machine without locales gets one compiled into a temporary directory.
    bool GenerateCommaLocale() {
        generated_ = std::filesystem::temp_directory_path() /
                     ("sample2d-locale-" + std::to_string(getpid()));
        std::filesystem::create_directories(generated_);
        const std::string command = "localedef -i ru_RU -f CP1251 '" +
                                    (generated_ / "ru_RU.CP1251").string() + "' >/dev/null 2>&1";
        // localedef may exit non-zero for mere warnings; setlocale tells whether it worked.
        if (std::system(command.c_str()) == -1) return false;
        setenv("LOCPATH", generated_.c_str(), 1);
        return std::setlocale(LC_ALL, "ru_RU.CP1251") != nullptr;
    }

    std::filesystem::path generated_;
};

TEST_F(UnderCommaLocale, ParseNumberFollowsOnlyTheDecimalMark) {
    EXPECT_EQ(ParseNumber("12,5"), 12.5L);
    EXPECT_EQ(ParseNumber("123456789012345678901,5"), 123456789012345678901.5L);
    EXPECT_THROW(ParseNumber("1.5"), EConvertError);

    SetDecimalMark('.');
    EXPECT_EQ(ParseNumber("12.5"), 12.5L);
    EXPECT_EQ(ParseNumber("123456789012345678901.5"), 123456789012345678901.5L);
    EXPECT_THROW(ParseNumber("1,5"), EConvertError);
}

TEST_F(UnderCommaLocale, FormatResultFollowsOnlyTheDecimalMark) {
    EXPECT_EQ(FormatResult(12.5L), "12,5");
    EXPECT_EQ(FormatResult(1.2345e-7L), "1,235E-7");
    EXPECT_EQ(FormatResult(LDBL_MAX), "1,19E4932");

    SetDecimalMark('.');
    EXPECT_EQ(FormatResult(12.5L), "12.5");
    EXPECT_EQ(FormatResult(-0.001234L), "-0.001234");
}

}  // namespace
