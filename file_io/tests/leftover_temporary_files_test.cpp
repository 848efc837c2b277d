// SPDX-License-Identifier: GPL-3.0-or-later

// An export may be killed at any of its system calls. What it leaves is the old file or the new
// one, and at most a temporary file, which the next export into the folder a minute later
// removes. Files that only look like such leftovers are never touched.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "file_io/replacement_file.h"
#include "file_io/system_calls.h"
#include "file_io/temporary_files.h"
#include "temporary_folder.h"

namespace {

namespace fs = std::filesystem;

const std::string OldBytes = "old content";
const std::string NewBytes = std::string(5000, 'n');

// The kill: a child process dies at the start of its `killAt`-th system call.
SystemCalls inner;
int callsLeft = 0;

template <auto Member>
struct KillAtCall;

template <typename Result, typename... Arguments, Result (*SystemCalls::*Member)(Arguments...)>
struct KillAtCall<Member> {
    static Result Call(Arguments... arguments) {
        if (--callsLeft == 0) raise(SIGKILL);
        return (inner.*Member)(arguments...);
    }
};

// Every member, so that no call of the export is left out when it gains one.
SystemCalls KillingCalls() {
    static_assert(sizeof(SystemCalls) == 25 * sizeof(void (*)()),
                  "every system call of the table is counted here");
    return {
        .open = KillAtCall<&SystemCalls::open>::Call,
        .openat = KillAtCall<&SystemCalls::openat>::Call,
        .close = KillAtCall<&SystemCalls::close>::Call,
        .fstat = KillAtCall<&SystemCalls::fstat>::Call,
        .fstatat = KillAtCall<&SystemCalls::fstatat>::Call,
        .readlinkat = KillAtCall<&SystemCalls::readlinkat>::Call,
        .fcntl = KillAtCall<&SystemCalls::fcntl>::Call,
        .read = KillAtCall<&SystemCalls::read>::Call,
        .poll = KillAtCall<&SystemCalls::poll>::Call,
        .pread = KillAtCall<&SystemCalls::pread>::Call,
        .pwrite = KillAtCall<&SystemCalls::pwrite>::Call,
        .fallocate = KillAtCall<&SystemCalls::fallocate>::Call,
        .ftruncate = KillAtCall<&SystemCalls::ftruncate>::Call,
        .fsync = KillAtCall<&SystemCalls::fsync>::Call,
        .fchown = KillAtCall<&SystemCalls::fchown>::Call,
        .fchmod = KillAtCall<&SystemCalls::fchmod>::Call,
        .flistxattr = KillAtCall<&SystemCalls::flistxattr>::Call,
        .fgetxattr = KillAtCall<&SystemCalls::fgetxattr>::Call,
        .fsetxattr = KillAtCall<&SystemCalls::fsetxattr>::Call,
        .fremovexattr = KillAtCall<&SystemCalls::fremovexattr>::Call,
        .renameat2 = KillAtCall<&SystemCalls::renameat2>::Call,
        .linkat = KillAtCall<&SystemCalls::linkat>::Call,
        .unlinkat = KillAtCall<&SystemCalls::unlinkat>::Call,
        .getdents64 = KillAtCall<&SystemCalls::getdents64>::Call,
        .clock_gettime = KillAtCall<&SystemCalls::clock_gettime>::Call,
    };
}

// False when the export ended before its `killAt`-th call.
bool ExportKilledAtCall(const std::string& path, int killAt) {
    const pid_t child = fork();
    if (child == 0) {
        inner = RealSystemCalls;
        systemCalls = KillingCalls();
        callsLeft = killAt;
        try {
            ReplaceFile(path, NewBytes);
        } catch (const FileIoError&) {
            _exit(1);
        }
        _exit(0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        throw std::runtime_error("cannot run the export in a child");
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return true;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the export failed without a kill");
    return false;
}

int secondsLater = 0;

int ClockSecondsLater(clockid_t clock, timespec* time) {
    const int result = ::clock_gettime(clock, time);
    time->tv_sec += secondsLater;
    return result;
}

void ExportSecondsLater(const std::string& path, int seconds) {
    secondsLater = seconds;
    systemCalls.clock_gettime = ClockSecondsLater;
    try {
        ReplaceFile(path, NewBytes);
    } catch (...) {
        systemCalls = RealSystemCalls;
        throw;
    }
    systemCalls = RealSystemCalls;
}

std::vector<std::string> TemporaryNames(const TemporaryFolder& folder) {
    std::vector<std::string> names;
    for (const std::string& name : folder.Names())
        if (IsTemporaryName(name)) names.push_back(name);
    return names;
}

// Whether each name of the folder is a link, and how many names its file has.
std::map<std::string, std::pair<bool, std::uintmax_t>> Shape(const TemporaryFolder& folder) {
    std::map<std::string, std::pair<bool, std::uintmax_t>> shape;
    for (const std::string& name : folder.Names()) {
        const fs::path path = folder.Path(name);
        const bool link = fs::is_symlink(path);
        shape[name] = {link, link || !fs::exists(path) ? 0 : fs::hard_link_count(path)};
    }
    return shape;
}

struct KillCase {
    const char* name;
    // Makes what the folder holds besides the old content, if any, of "out.txt".
    void (*prepare)(const TemporaryFolder&);
    // The content every name of `names` shows before the export, if there is one.
    std::optional<std::string> oldBytes;
    // The folder's names once the next export has run, each showing the new content.
    std::vector<std::string> names;
    // A file written in place never has a temporary file beside it.
    bool leavesTemporaryFiles = true;
};

void PrintTo(const KillCase& param, std::ostream* out) {
    *out << param.name;
}

void OldFile(const TemporaryFolder& folder) {
    folder.Write("out.txt", OldBytes);
}

void LinkToOldFile(const TemporaryFolder& folder) {
    folder.Write("target.txt", OldBytes);
    fs::create_symlink("target.txt", folder.Path("out.txt"));
}

void DanglingLink(const TemporaryFolder& folder) {
    fs::create_symlink("target.txt", folder.Path("out.txt"));
}

void SecondNameOfOldFile(const TemporaryFolder& folder) {
    folder.Write("first.txt", OldBytes);
    fs::create_hard_link(folder.Path("first.txt"), folder.Path("out.txt"));
}

class KilledExport : public testing::TestWithParam<KillCase> {};

TEST_P(KilledExport, LeavesNoTemporaryFileAfterTheNextExportAMinuteLater) {
    const KillCase& param = GetParam();
    int leftovers = 0;
    int killAt = 1;
    for (;; ++killAt) {
        const TemporaryFolder folder;
        const std::string path = folder.Path("out.txt");
        if (param.prepare) param.prepare(folder);
        const auto shape = Shape(folder);
        if (!ExportKilledAtCall(path, killAt)) break;
        // Either content whole, never a mixture; a new file may not be there yet.
        for (const std::string& name : param.names) {
            if (!fs::exists(folder.Path(name)) && !param.oldBytes) continue;
            const std::string bytes = folder.Read(name);
            EXPECT_TRUE(bytes == NewBytes || bytes == param.oldBytes)
                << name << ", call " << killAt;
        }
        leftovers += !TemporaryNames(folder).empty();
        ExportSecondsLater(path, 61);
        EXPECT_EQ(folder.Names(), param.names) << "call " << killAt;
        for (const std::string& name : param.names)
            EXPECT_EQ(folder.Read(name), NewBytes) << name << ", call " << killAt;
        // Every link is still a link, every second name still a name of the file.
        const auto after = Shape(folder);
        for (const auto& [name, before] : shape)
            EXPECT_EQ(after.count(name) ? after.at(name) : decltype(before){}, before)
                << name << ", call " << killAt;
    }
    // The export's calls were all tried, and kills left a temporary file exactly where the
    // export writes one.
    EXPECT_GT(killAt, 10);
    EXPECT_EQ(leftovers > 0, param.leavesTemporaryFiles);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, KilledExport,
    testing::Values(
        KillCase{"OverAnOldFile", OldFile, OldBytes, {"out.txt"}},
        KillCase{"AsANewFile", nullptr, std::nullopt, {"out.txt"}},
        // The link's target is replaced in its folder.
        KillCase{"ThroughALink", LinkToOldFile, OldBytes, {"out.txt", "target.txt"}},
        KillCase{"ThroughADanglingLink", DanglingLink, std::nullopt, {"out.txt", "target.txt"}},
        // In place: whole, because the new content is longer than the old one. A
        // shorter one would show the old file's tail after it until the file is cut.
        KillCase{
            "OverASecondName", SecondNameOfOldFile, OldBytes, {"first.txt", "out.txt"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A file of the folder before an export, and whether that export removes it.
struct LookAlikeCase {
    const char* name;
    // Makes the file and gives its name.
    std::function<std::string(const TemporaryFolder&)> prepare;
    // Seconds between the file's making and the export, by the export's clock.
    int age;
    bool removed;
    bool needsRoot = false;
};

void PrintTo(const LookAlikeCase& param, std::ostream* out) {
    *out << param.name;
}

std::string File(const TemporaryFolder& folder, const std::string& name) {
    folder.Write(name, "kept");
    return name;
}

std::string Leftover(const TemporaryFolder& folder) {
    return File(folder, ".sample2d-1f2e3d4c5b6a7988.tmp");
}

class LookAlikes : public testing::TestWithParam<LookAlikeCase> {};

TEST_P(LookAlikes, StayUnlessTheyAreThisUsersOldLeftovers) {
    if (GetParam().needsRoot && geteuid() != 0) GTEST_SKIP() << "another user's file needs root";
    const TemporaryFolder folder;
    folder.Write("out.txt", OldBytes);
    const std::string name = GetParam().prepare(folder);
    ExportSecondsLater(folder.Path("out.txt"), GetParam().age);
    EXPECT_EQ(fs::exists(fs::symlink_status(folder.Path(name))), !GetParam().removed);
    EXPECT_EQ(folder.Read("out.txt"), NewBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LookAlikes,
    testing::Values(
        LookAlikeCase{"OwnLeftoverAfterAMinute", Leftover, 60, true},
        LookAlikeCase{"OwnLeftoverJustUnderAMinute", Leftover, 59, false},
        LookAlikeCase{"ChangedInTheFuture", Leftover, -3600, false},
        LookAlikeCase{"AnotherUsersLeftover",
                      [](const TemporaryFolder& folder) {
                          const std::string name = Leftover(folder);
                          if (chown(folder.Path(name).c_str(), 2001, 2001) != 0)
                              throw std::runtime_error("cannot give the file away");
                          return name;
                      },
                      3600, false, true},
        LookAlikeCase{"SecondNameOfAFile",
                      [](const TemporaryFolder& folder) {
                          const std::string name = Leftover(folder);
                          fs::create_hard_link(folder.Path(name), folder.Path("kept.txt"));
                          return name;
                      },
                      3600, false},
        LookAlikeCase{"LinkToAFile",
                      [](const TemporaryFolder& folder) {
                          File(folder, "kept.txt");
                          fs::create_symlink("kept.txt", folder.Path(".sample2d-abc.tmp"));
                          return std::string(".sample2d-abc.tmp");
                      },
                      3600, false},
        LookAlikeCase{"Folder",
                      [](const TemporaryFolder& folder) {
                          fs::create_directory(folder.Path(".sample2d-abc.tmp"));
                          return std::string(".sample2d-abc.tmp");
                      },
                      3600, false},
        LookAlikeCase{"Pipe",
                      [](const TemporaryFolder& folder) {
                          mkfifo(folder.Path(".sample2d-abc.tmp").c_str(), 0600);
                          return std::string(".sample2d-abc.tmp");
                      },
                      3600, false},
        LookAlikeCase{"NoDigits",
                      [](const TemporaryFolder& folder) { return File(folder, ".sample2d-.tmp"); },
                      3600, false},
        LookAlikeCase{"SeventeenDigits",
                      [](const TemporaryFolder& folder) {
                          return File(folder, ".sample2d-12345678901234567.tmp");
                      },
                      3600, false},
        LookAlikeCase{
            "CapitalDigits",
            [](const TemporaryFolder& folder) { return File(folder, ".sample2d-ABC.tmp"); }, 3600,
            false},
        LookAlikeCase{
            "AnotherEnd",
            [](const TemporaryFolder& folder) { return File(folder, ".sample2d-abc.tmp~"); }, 3600,
            false},
        LookAlikeCase{
            "NotHidden",
            [](const TemporaryFolder& folder) { return File(folder, "sample2d-abc.tmp"); }, 3600,
            false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
