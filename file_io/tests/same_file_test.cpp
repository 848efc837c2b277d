// SPDX-License-Identifier: GPL-3.0-or-later

// An output that is the input under another name must be refused before anything is written:
// `sample2d --report s.txt -o ./s.txt` would put the report in the sample's place.
#include "file_io/same_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "temporary_folder.h"

namespace {

namespace fs = std::filesystem;

struct SameFileCase {
    const char* name;
    // Makes the folder's files and links; "s.txt" holds a sample unless the case removes it.
    void (*prepare)(const TemporaryFolder&);
    const char* input;
    const char* output;
    bool same;
};

void PrintTo(const SameFileCase& param, std::ostream* out) {
    *out << param.name;
}

void Nothing(const TemporaryFolder&) {}

void Link(const TemporaryFolder& folder) {
    fs::create_symlink("s.txt", folder.Path("link.txt"));
}

void LinkToTheLink(const TemporaryFolder& folder) {
    Link(folder);
    fs::create_symlink("link.txt", folder.Path("link2.txt"));
}

void HardLink(const TemporaryFolder& folder) {
    fs::create_hard_link(folder.Path("s.txt"), folder.Path("second.txt"));
}

void Copy(const TemporaryFolder& folder) {
    folder.Write("copy.txt", folder.Read("s.txt"));
}

void Subfolder(const TemporaryFolder& folder) {
    fs::create_directory(folder.Path("sub"));
}

void LinkedFolder(const TemporaryFolder& folder) {
    fs::create_directory_symlink(".", folder.Path("here"));
}

void NoSample(const TemporaryFolder& folder) {
    fs::remove(folder.Path("s.txt"));
    Subfolder(folder);
}

void DanglingLink(const TemporaryFolder& folder) {
    fs::create_symlink("missing.txt", folder.Path("dangling.txt"));
}

class SameFileTable : public testing::TestWithParam<SameFileCase> {};

TEST_P(SameFileTable, ComparesWhatTheNamesLeadTo) {
    const TemporaryFolder folder;
    folder.Write("s.txt", "1\t2\r\n");
    GetParam().prepare(folder);
    EXPECT_EQ(SameFile(folder.Path(GetParam().input), folder.Path(GetParam().output)),
              GetParam().same);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SameFileTable,
    testing::Values(SameFileCase{"SameName", Nothing, "s.txt", "s.txt", true},
                    SameFileCase{"DotSlash", Nothing, "s.txt", "./s.txt", true},
                    SameFileCase{"IntoAFolderAndBack", Subfolder, "s.txt", "sub/../s.txt", true},
                    SameFileCase{"ThroughALinkedFolder", LinkedFolder, "s.txt", "here/s.txt", true},
                    SameFileCase{"SymbolicLink", Link, "s.txt", "link.txt", true},
                    SameFileCase{"InputIsTheLink", Link, "link.txt", "s.txt", true},
                    SameFileCase{"LinkToTheLink", LinkToTheLink, "s.txt", "link2.txt", true},
                    SameFileCase{"SecondHardLink", HardLink, "s.txt", "second.txt", true},
                    SameFileCase{"CopyWithTheSameBytes", Copy, "s.txt", "copy.txt", false},
                    SameFileCase{"NewFileBeside", Nothing, "s.txt", "s.pdf", false},
                    SameFileCase{"SameNameInAnotherFolder", Subfolder, "s.txt", "sub/s.txt", false},
                    SameFileCase{"DanglingLinkAsOutput", DanglingLink, "s.txt", "dangling.txt",
                                 false},
                    // Where neither exists, the name alone can tell.
                    SameFileCase{"MissingUnderTheSameName", NoSample, "s.txt", "./s.txt", true},
                    SameFileCase{"MissingInAnotherFolder", NoSample, "s.txt", "sub/s.txt", false}),
    [](const testing::TestParamInfo<SameFileCase>& info) { return info.param.name; });

}  // namespace
