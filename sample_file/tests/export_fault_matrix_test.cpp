// SPDX-License-Identifier: GPL-3.0-or-later

// Every way an export can fail leaves the folder exactly as it was: the old file intact, no
// temporary file beside it, every link as it was, no descriptor left open, and the code that
// names the failure. And what a successful export keeps, on a machine shared with other users.
#include <fcntl.h>
#include <grp.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "file_io/failure_causes.h"
#include "file_io/system_calls.h"
#include "sample_file/sample_file.h"
#include "temporary_folder.h"

namespace {

namespace fs = std::filesystem;

// Each entry of the folder by its relative name: its kind and its bytes or link target.
std::map<std::string, std::string> Snapshot(const TemporaryFolder& folder) {
    const fs::path root = folder.Path("");
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().lexically_relative(root).string();
        const fs::file_status status = fs::symlink_status(entry.path());
        if (fs::is_symlink(status))
            entries[name] = "link to " + fs::read_symlink(entry.path()).string();
        else if (fs::is_regular_file(status))
            entries[name] = "file " + folder.Read(name);
        else
            entries[name] = fs::is_directory(status) ? "folder" : "other";
    }
    return entries;
}

// What a rename could lose: everything of a file but its bytes and times.
struct Facts {
    ino_t inode;
    uid_t owner;
    gid_t group;
    mode_t mode;
    nlink_t links;
    std::map<std::string, std::string> xattrs;  // the ACL among them
    bool operator==(const Facts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Facts& facts) {
    out << "inode " << facts.inode << ", " << facts.owner << ":" << facts.group << ", mode "
        << std::oct << facts.mode << std::dec << ", " << facts.links << " links";
    for (const auto& [name, value] : facts.xattrs)
        out << ", " << name << " (" << value.size() << ")";
    return out;
}

std::map<std::string, std::string> Xattrs(const fs::path& path) {
    std::vector<char> names(64 * 1024);
    std::vector<char> value(64 * 1024);
    const ssize_t size = llistxattr(path.c_str(), names.data(), names.size());
    std::map<std::string, std::string> xattrs;
    for (const char* name = names.data(); size > 0 && name < names.data() + size;
         name += std::strlen(name) + 1) {
        const ssize_t length = lgetxattr(path.c_str(), name, value.data(), value.size());
        xattrs[name] = std::string(value.data(), length < 0 ? 0 : static_cast<size_t>(length));
    }
    return xattrs;
}

std::map<std::string, Facts> RegularFileFacts(const TemporaryFolder& folder) {
    const fs::path root = folder.Path("");
    std::map<std::string, Facts> facts;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        struct stat info;
        if (lstat(entry.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        facts[entry.path().lexically_relative(root).string()] =
            Facts{info.st_ino,          info.st_uid,   info.st_gid,
                  info.st_mode & 07777, info.st_nlink, Xattrs(entry.path())};
    }
    return facts;
}

// 50 KB, more than the small disk holds.
SampleTable LargeTable() {
    SampleTable table;
    for (int row = 1; row <= SampleSize; ++row) table.SetCell(1, row, std::string(1000, '7'));
    return table;
}

int callsSoFar = 0;

ssize_t WriteFailsWithEio(int, const void*, size_t, off_t) {
    errno = EIO;
    return -1;
}

ssize_t WriteUntilDiskFull(int fd, const void* data, size_t size, off_t offset) {
    if (++callsSoFar > 1) {
        errno = ENOSPC;
        return -1;
    }
    return ::pwrite(fd, data, size / 2, offset);
}

int FsyncFailsWithEio(int) {
    errno = EIO;
    return -1;
}

int RenameFailsWithEbusy(int, const char*, int, const char*, unsigned int) {
    errno = EBUSY;
    return -1;
}

void FailWrites(SystemCalls& calls) {
    calls.pwrite = WriteFailsWithEio;
}
void FillDiskOnSecondWrite(SystemCalls& calls) {
    calls.pwrite = WriteUntilDiskFull;
}
void FailFsyncs(SystemCalls& calls) {
    calls.fsync = FsyncFailsWithEio;
}
void FailRenames(SystemCalls& calls) {
    calls.renameat2 = RenameFailsWithEbusy;
}

struct FaultCase {
    const char* name;
    // Prepares the folder and gives the name the user picked, relative to the folder.
    std::function<std::string(const TemporaryFolder&)> prepare;
    int code;
    // What the terminal commands and the worked solution's windows say.
    const char* cause;
    void (*inject)(SystemCalls&) = nullptr;
    bool smallDisk = false;
};

void PrintTo(const FaultCase& param, std::ostream* out) {
    *out << param.name;
}

std::string OldFile(const TemporaryFolder& folder, const std::string& name) {
    folder.Write(name, "old content");
    return name;
}

std::string Link(const TemporaryFolder& folder, const std::string& name, const std::string& to) {
    fs::create_symlink(to, folder.Path(name));
    return name;
}

// A socket bound to a name, which open() refuses.
std::string Socket(const TemporaryFolder& folder) {
    sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
    const std::string path = folder.Path("socket");
    if (path.size() >= sizeof address.sun_path) throw std::runtime_error("socket path too long");
    path.copy(address.sun_path, path.size());
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool bound = socket >= 0 && bind(socket, reinterpret_cast<const sockaddr*>(&address),
                                           sizeof address) == 0;
    if (socket >= 0) close(socket);
    if (!bound) throw std::runtime_error("cannot bind a socket");
    return "socket";
}

constexpr const char* NotARegularFile = "не обычный файл (канал, устройство или сокет)";
constexpr const char* DiskError = "ошибка ввода-вывода на диске";

// A fresh folder, and in it on demand "disk": a real full device, a 16 KiB memory file system.
class FolderWithSmallDisk : public testing::Test {
protected:
    void TearDown() override {
        systemCalls = RealSystemCalls;
        if (mounted_) umount2(disk_.c_str(), MNT_DETACH);
    }

    void MountSmallDisk() {
        fs::create_directory(disk_);
        const unsigned long flags = MS_NOSUID | MS_NODEV | MS_NOEXEC;
        if (mount("tmpfs", disk_.c_str(), "tmpfs", flags, "size=16k") != 0)
            GTEST_SKIP() << "cannot mount a small memory file system here";
        mounted_ = true;
    }

    const TemporaryFolder folder_;
    const std::string disk_ = folder_.Path("disk");
    bool mounted_ = false;
};

class ExportFaults : public FolderWithSmallDisk, public testing::WithParamInterface<FaultCase> {
protected:
    void SetUp() override {
        callsSoFar = 0;
        if (GetParam().smallDisk) MountSmallDisk();
    }
};

TEST_P(ExportFaults, LeaveEverythingAsItWasAndReportTheCode) {
    const std::string name = GetParam().prepare(folder_);
    const auto before = Snapshot(folder_);
    const auto factsBefore = RegularFileFacts(folder_);
    const int descriptorsBefore = OpenDescriptorCount();
    if (GetParam().inject) GetParam().inject(systemCalls);
    int code = 0;
    std::string cause;
    try {
        WriteSampleFile(folder_.Path(name), LargeTable());
    } catch (const FileIoError& error) {
        code = error.Code();
        cause = RussianCause(error);
    }
    systemCalls = RealSystemCalls;
    EXPECT_EQ(code, GetParam().code);
    EXPECT_EQ(cause, GetParam().cause);
    EXPECT_EQ(Snapshot(folder_), before);
    EXPECT_EQ(RegularFileFacts(folder_), factsBefore);
    EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Matrix, ExportFaults,
    testing::Values(
        FaultCase{"MissingFolder", [](auto&) { return "missing/out.txt"; }, 3, "нет такой папки"},
        FaultCase{"FileUsedAsFolder",
                  [](auto& folder) { return OldFile(folder, "file.txt") + "/out.txt"; }, 3,
                  "часть пути — не папка"},
        FaultCase{"DirectoryAsTarget",
                  [](auto& folder) {
                      fs::create_directory(folder.Path("out.txt"));
                      OldFile(folder, "out.txt/inside.txt");
                      return "out.txt";
                  },
                  21, "это папка"},
        // Renaming over a pipe or device would put a regular file in its place.
        FaultCase{"PipeAsTarget",
                  [](auto& folder) {
                      mkfifo(folder.Path("pipe").c_str(), 0600);
                      return "pipe";
                  },
                  3, NotARegularFile},
        FaultCase{"DeviceAsTarget",
                  [](auto& folder) { return Link(folder, "device", "/dev/null"); }, 3,
                  NotARegularFile},
        FaultCase{"SocketAsTarget", Socket, ENXIO, "не обычный файл (устройство или сокет)"},
        FaultCase{"NameTooLong", [](auto&) { return std::string(NAME_MAX + 1, 'n'); }, 3,
                  "слишком длинное имя файла"},
        FaultCase{"ReadOnlyFileSystem",
                  [](auto& folder) {
                      OldFile(folder, "disk/out.txt");
                      if (mount(nullptr, folder.Path("disk").c_str(), nullptr,
                                MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                          throw std::runtime_error("cannot make the small disk read-only");
                      return "disk/out.txt";
                  },
                  5, "файловая система только для чтения", nullptr, true},
        FaultCase{"FullDevice", [](auto& folder) { return OldFile(folder, "disk/out.txt"); }, 28,
                  "диск заполнен", nullptr, true},
        FaultCase{"FullDeviceInjected", [](auto& folder) { return OldFile(folder, "out.txt"); }, 28,
                  "диск заполнен", FillDiskOnSecondWrite},
        FaultCase{"FailedWrite", [](auto& folder) { return OldFile(folder, "out.txt"); }, 5,
                  DiskError, FailWrites},
        FaultCase{"FailedFsync", [](auto& folder) { return OldFile(folder, "out.txt"); }, 5,
                  DiskError, FailFsyncs},
        FaultCase{"FailedRename", [](auto& folder) { return OldFile(folder, "out.txt"); }, 16,
                  "файл занят", FailRenames},
        // A link's target is replaced in its own folder; its failures leave the old content.
        FaultCase{"LinkWithFailedFlush",
                  [](auto& folder) {
                      fs::create_directory(folder.Path("real"));
                      OldFile(folder, "real/target.txt");
                      return Link(folder, "link.txt", "real/target.txt");
                  },
                  5, DiskError, FailFsyncs},
        FaultCase{"LinkOntoFullDevice",
                  [](auto& folder) {
                      OldFile(folder, "disk/target.txt");
                      return Link(folder, "link.txt", "disk/target.txt");
                  },
                  28, "диск заполнен", nullptr, true},
        FaultCase{"LinkToDirectory",
                  [](auto& folder) {
                      fs::create_directory(folder.Path("real"));
                      return Link(folder, "link.txt", "real");
                  },
                  21, "это папка"},
        FaultCase{"LinkLoop",
                  [](auto& folder) {
                      Link(folder, "a.txt", "b.txt");
                      return Link(folder, "b.txt", "a.txt");
                  },
                  ELOOP, "цикл символических ссылок"},
        FaultCase{"DanglingLinkIntoMissingFolder",
                  [](auto& folder) { return Link(folder, "link.txt", "missing/out.txt"); }, 3,
                  "нет такой папки"}),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// What an export keeps. Each case runs its export in a forked child, as this process's user or
// as another one, so that the file system checks a second user as it would on a shared machine.

constexpr uid_t UserA = 2001;
constexpr uid_t UserB = 2002;
constexpr gid_t SharedGroup = 3000;
constexpr mode_t PrivateBits = 0600;

struct Exporter {
    uid_t user;
    gid_t group;
    std::vector<gid_t> groups;
};
const Exporter Root{0, 0, {}};
const Exporter SecondUser{UserB, UserB, {SharedGroup}};

enum class Way { Rename, InPlace, Refused };

const std::string Picked = "(the name picked)";

struct KeepCase {
    const char* name;
    // Prepares the folder and gives the name the user picked.
    std::function<std::string(const TemporaryFolder&)> prepare;
    Way way;
    // The names that show the new content afterwards; Picked stands for the name picked.
    std::vector<std::string> changed;
    int code = 0;
    // Another user than this process's; needs root to set up.
    std::optional<Exporter> exporter = std::nullopt;
    // Done once at the export's first write: another program acting on the folder meanwhile, and
    // the folder entries that this changes (their snapshot text, or "" for gone).
    void (*meanwhile)(const fs::path& folder) = nullptr;
    std::map<std::string, std::string> changedMeanwhile = {};
    void (*inject)(SystemCalls&) = nullptr;
    bool smallDisk = false;
    // The fs.protected_symlinks setting the case describes; -1 for any.
    int protectedSymlinks = -1;
};

void PrintTo(const KeepCase& param, std::ostream* out) {
    *out << param.name;
}

void Run(const std::string& command) {
    if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

void Own(const TemporaryFolder& folder, const std::string& name, uid_t user, gid_t group,
         mode_t mode) {
    if (lchown(folder.Path(name).c_str(), user, group) != 0 ||
        (mode != 0 && chmod(folder.Path(name).c_str(), mode) != 0))
        throw std::runtime_error("cannot give away " + name);
}

std::string OldFileOf(const TemporaryFolder& folder, const std::string& name, size_t size) {
    folder.Write(name, std::string(size, 'o'));
    return name;
}

std::string HardLinked(const TemporaryFolder& folder) {
    OldFileOf(folder, "a.txt", 5000);
    fs::create_hard_link(folder.Path("a.txt"), folder.Path("b.txt"));
    return "a.txt";
}

// User A's link in a sticky folder that everybody may write, to user B's private file.
std::string PlantedLink(const TemporaryFolder& folder) {
    fs::create_directory(folder.Path("sticky"));
    Own(folder, "sticky", 0, 0, 01777);
    fs::create_directory(folder.Path("private"));
    Own(folder, "private", UserB, UserB, 0755);
    OldFileOf(folder, "private/b.txt", 5000);
    Own(folder, "private/b.txt", UserB, UserB, 0600);
    Link(folder, "sticky/out.txt", "../private/b.txt");
    Own(folder, "sticky/out.txt", UserA, UserA, 0);
    return "sticky/out.txt";
}

// "out.txt" in nested folders, 4 090 bytes in all: the temporary file's longer name in the same
// folder would take its path past PATH_MAX (4 096 with its NUL).
std::string NearPathMax(const TemporaryFolder& folder) {
    constexpr size_t Length = 4090;
    const std::string file = "out.txt";
    std::string name;
    size_t left = Length - folder.Path("").size() - file.size();
    while (left > 0) {
        // Each folder name short of NAME_MAX, none of them empty.
        size_t step = std::min<size_t>(201, left);
        if (left - step == 1) --step;
        name += std::string(step - 1, 'd') + "/";
        left -= step;
    }
    fs::create_directories(folder.Path(name));
    name += file;
    folder.Write(name, "old content");
    if (folder.Path(name).size() != Length) throw std::logic_error("wrong length");
    return name;
}

// The same link, but to a file that does not exist yet.
std::string PlantedDanglingLink(const TemporaryFolder& folder) {
    PlantedLink(folder);
    fs::remove(folder.Path("sticky/out.txt"));
    Link(folder, "sticky/out.txt", "../private/new.txt");
    Own(folder, "sticky/out.txt", UserA, UserA, 0);
    return "sticky/out.txt";
}

void SwapInNewerFile(const fs::path& folder) {
    fs::rename(folder / "newer.txt", folder / "out.txt");
}

void SwapInLink(const fs::path& folder) {
    fs::remove(folder / "out.txt");
    fs::create_symlink("victim.txt", folder / "out.txt");
}

void SaveNewerFile(const fs::path& folder) {
    std::ofstream(folder / "out.txt") << "newer content";
}

void PointLinkElsewhere(const fs::path& folder) {
    fs::remove(folder / "link.txt");
    fs::create_symlink("b.txt", folder / "link.txt");
}

ssize_t WriteHalfThenFailOnce(int fd, const void* data, size_t size, off_t offset) {
    ++callsSoFar;
    if (callsSoFar == 2) {
        errno = EIO;
        return -1;
    }
    return ::pwrite(fd, data, callsSoFar == 1 ? size / 2 : size, offset);
}

int FsyncFailsOnce(int fd) {
    if (++callsSoFar == 1) {
        errno = EIO;
        return -1;
    }
    return ::fsync(fd);
}

// A quota or a device that finds no room only when the new copy is flushed.
int FsyncFindsNoRoomOnce(int fd) {
    if (++callsSoFar == 1) {
        errno = EDQUOT;
        return -1;
    }
    return ::fsync(fd);
}

// As on NFS, which renames only unconditionally.
int RenameOnlyUnconditionally(int fromFolder, const char* from, int toFolder, const char* to,
                              unsigned int flags) {
    if (flags != 0) {
        errno = EINVAL;
        return -1;
    }
    return ::renameat2(fromFolder, from, toFolder, to, flags);
}

void RenameAsOnNfs(SystemCalls& calls) {
    calls.renameat2 = RenameOnlyUnconditionally;
}
void FailHalfwayThroughAWrite(SystemCalls& calls) {
    calls.pwrite = WriteHalfThenFailOnce;
}
void FailTheFirstFlush(SystemCalls& calls) {
    calls.fsync = FsyncFailsOnce;
}
void FindNoRoomAtTheFirstFlush(SystemCalls& calls) {
    calls.fsync = FsyncFindsNoRoomOnce;
}

// The child's view of its export, sent back through a pipe.
struct Report {
    int code = -1;
    int descriptorsLeft = 0;
    mode_t temporaryModes = 0;  // every mode bit seen on a temporary file while it held data
};

SystemCalls inner;
Report report;
void (*meanwhile)(const fs::path&) = nullptr;
fs::path meanwhileFolder;

// Only a temporary file has a name like this; the target's mode is its own business.
void NoteTemporaryMode(int fd) {
    char target[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
    struct stat info;
    if (length > 0 && std::string(target, length).find("/.sample2d-") != std::string::npos &&
        fstat(fd, &info) == 0)
        report.temporaryModes |= info.st_mode & 07777;
}

ssize_t WatchedWrite(int fd, const void* data, size_t size, off_t offset) {
    NoteTemporaryMode(fd);
    if (meanwhile) std::exchange(meanwhile, nullptr)(meanwhileFolder);
    const ssize_t written = inner.pwrite(fd, data, size, offset);
    NoteTemporaryMode(fd);
    return written;
}

int WatchedFsync(int fd) {
    NoteTemporaryMode(fd);
    return inner.fsync(fd);
}

bool BecomeExporter(const std::optional<Exporter>& exporter) {
    if (!exporter) return true;
    // A changed user makes the process undumpable, which hides /proc/self/fd from it.
    return setgroups(exporter->groups.size(), exporter->groups.data()) == 0 &&
           setresgid(exporter->group, exporter->group, exporter->group) == 0 &&
           setresuid(exporter->user, exporter->user, exporter->user) == 0 &&
           prctl(PR_SET_DUMPABLE, 1) == 0;
}

void ExportAndReport(const KeepCase& param, const std::string& path, const SampleTable& table) {
    if (!BecomeExporter(param.exporter)) return;
    inner = RealSystemCalls;
    if (param.inject) param.inject(inner);
    systemCalls = inner;
    systemCalls.pwrite = WatchedWrite;
    systemCalls.fsync = WatchedFsync;
    meanwhile = param.meanwhile;
    const int descriptorsBefore = OpenDescriptorCount();
    try {
        WriteSampleFile(path, table);
        report.code = 0;
    } catch (const FileIoError& error) {
        report.code = error.Code();
    }
    report.descriptorsLeft = OpenDescriptorCount() - descriptorsBefore;
}

Report ExportInChild(const KeepCase& param, const std::string& path, const SampleTable& table) {
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        ExportAndReport(param, path, table);
        _exit(write(channel[1], &report, sizeof report) == sizeof report ? 0 : 1);
    }
    close(channel[1]);
    Report received;
    const bool complete = read(channel[0], &received, sizeof received) == sizeof received;
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!complete || status != 0) throw std::runtime_error("the exporting child failed");
    return received;
}

const char* const ProtectedSymlinksFile = "/proc/sys/fs/protected_symlinks";

int ProtectedSymlinks() {
    int setting = -1;
    std::ifstream(ProtectedSymlinksFile) >> setting;
    return setting;
}

// Puts fs.protected_symlinks to the case's value for the case's length, so that both branches
// run on any machine where the tests run as root; the old value comes back afterwards. Only links
// in sticky world-writable folders are affected, and no other test makes those. The cases run as
// processes of their own, in parallel: a lock keeps one case's setting until it is done.
class ProtectedSymlinksSetting {
public:
    explicit ProtectedSymlinksSetting(int wanted) {
        if (wanted < 0) return;
        lock_ = open("/tmp/sample2d-protected-symlinks.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lock_ >= 0) flock(lock_, LOCK_EX);
        previous_ = ProtectedSymlinks();
        if (wanted != previous_) Write(wanted);
    }
    ~ProtectedSymlinksSetting() {
        if (previous_ >= 0 && ProtectedSymlinks() != previous_) Write(previous_);
        if (lock_ >= 0) close(lock_);
    }
    ProtectedSymlinksSetting(const ProtectedSymlinksSetting&) = delete;
    ProtectedSymlinksSetting& operator=(const ProtectedSymlinksSetting&) = delete;

private:
    static void Write(int value) { std::ofstream(ProtectedSymlinksFile) << value << "\n"; }

    int lock_ = -1;
    int previous_ = -1;
};

SampleTable SmallTable() {
    SampleTable table;
    for (int row = 1; row <= SampleSize; ++row) {
        table.SetCell(1, row, std::to_string(row));
        table.SetCell(2, row, std::to_string(row * 3));
    }
    return table;
}

class ExportKeeps : public FolderWithSmallDisk, public testing::WithParamInterface<KeepCase> {
protected:
    void SetUp() override { callsSoFar = 0; }
};

TEST_P(ExportKeeps, WhatTheUsersRelyOn) {
    const KeepCase& param = GetParam();
    if (param.exporter && geteuid() != 0) GTEST_SKIP() << "a second user needs root to set up";
    const ProtectedSymlinksSetting setting(param.protectedSymlinks);
    if (param.protectedSymlinks >= 0 && param.protectedSymlinks != ProtectedSymlinks())
        GTEST_SKIP() << "fs.protected_symlinks cannot be set to " << param.protectedSymlinks;
    if (param.smallDisk) MountSmallDisk();
    if (IsSkipped()) return;
    // Others must reach the folder to work in it, as in any folder that users share.
    ASSERT_EQ(chmod(folder_.Path("").c_str(), 0755), 0);
    const TemporaryFolder scratch;
    WriteSampleFile(scratch.Path("new.txt"), SmallTable());
    const std::string newBytes = scratch.Read("new.txt");

    const std::string name = param.prepare(folder_);
    std::vector<std::string> changed = param.changed;
    std::replace(changed.begin(), changed.end(), Picked, name);
    auto expected = Snapshot(folder_);
    const auto factsBefore = RegularFileFacts(folder_);
    meanwhileFolder = folder_.Path("");
    const Report report = ExportInChild(param, folder_.Path(name), SmallTable());

    EXPECT_EQ(report.code, param.code);
    EXPECT_EQ(report.descriptorsLeft, 0);
    EXPECT_EQ(report.temporaryModes & ~PrivateBits, 0u) << std::oct << report.temporaryModes;
    for (const std::string& entry : changed) expected[entry] = "file " + newBytes;
    for (const auto& [entry, text] : param.changedMeanwhile) {
        if (text.empty())
            expected.erase(entry);
        else
            expected[entry] = text;
    }
    // Also: no temporary file is left, and every link stays as it was.
    EXPECT_EQ(Snapshot(folder_), expected);
    const auto factsAfter = RegularFileFacts(folder_);
    for (const auto& [entry, before] : factsBefore) {
        if (param.changedMeanwhile.count(entry) || !factsAfter.count(entry)) continue;
        Facts wanted = before;
        const bool renamed =
            param.way == Way::Rename && std::count(changed.begin(), changed.end(), entry);
        if (renamed) {
            EXPECT_NE(factsAfter.at(entry).inode, before.inode) << entry;
            wanted.inode = factsAfter.at(entry).inode;
        }
        EXPECT_EQ(factsAfter.at(entry), wanted) << entry;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Matrix, ExportKeeps,
    testing::Values(
        KeepCase{"OwnFileByRename",
                 [](auto& folder) {
                     OldFileOf(folder, "out.txt", 5000);
                     chmod(folder.Path("out.txt").c_str(), 0604);
                     return "out.txt";
                 },
                 Way::Rename,
                 {"out.txt"}},
        KeepCase{"RootOverAnotherUsersFile",
                 [](auto& folder) {
                     OldFileOf(folder, "out.txt", 5000);
                     Own(folder, "out.txt", UserA, UserA, 0640);
                     return "out.txt";
                 },
                 Way::Rename,
                 {"out.txt"},
                 0,
                 Root},
        KeepCase{"GroupWritableFileInASharedFolder",
                 [](auto& folder) {
                     fs::create_directory(folder.Path("shared"));
                     Own(folder, "shared", UserA, SharedGroup, 02775);
                     OldFileOf(folder, "shared/out.txt", 5000);
                     Own(folder, "shared/out.txt", UserA, SharedGroup, 0664);
                     return "shared/out.txt";
                 },
                 Way::InPlace,
                 {"shared/out.txt"},
                 0,
                 SecondUser},
        KeepCase{"AclAndExtendedAttributes",
                 [](auto& folder) {
                     OldFileOf(folder, "out.txt", 5000);
                     Run("setfacl -m u:2001:rw,g:3000:r " + folder.Path("out.txt"));
                     Run("setfattr -n user.origin -v lab " + folder.Path("out.txt"));
                     return "out.txt";
                 },
                 Way::Rename,
                 {"out.txt"}},
        KeepCase{"HardLink", HardLinked, Way::InPlace, {"a.txt", "b.txt"}},
        // The link's target is replaced in its own folder, as an editor does; the link stays.
        KeepCase{"LinkToAFileInAnotherFolder",
                 [](auto& folder) {
                     fs::create_directory(folder.Path("real"));
                     OldFileOf(folder, "real/target.txt", 5000);
                     chmod(folder.Path("real/target.txt").c_str(), 0640);
                     fs::create_directory(folder.Path("links"));
                     Link(folder, "links/second.txt", "../real/target.txt");
                     return Link(folder, "links/out.txt", "second.txt");
                 },
                 Way::Rename,
                 {"real/target.txt"}},
        KeepCase{"DanglingLinkCreatesItsTarget",
                 [](auto& folder) {
                     fs::create_directory(folder.Path("real"));
                     return Link(folder, "out.txt", "real/new.txt");
                 },
                 Way::Rename,
                 {"real/new.txt"}},
        KeepCase{"WritableFileInAReadOnlyFolder",
                 [](auto& folder) {
                     fs::create_directory(folder.Path("locked"));
                     OldFileOf(folder, "locked/out.txt", 5000);
                     Own(folder, "locked/out.txt", UserB, UserB, 0644);
                     Own(folder, "locked", UserB, UserB, 0555);
                     return "locked/out.txt";
                 },
                 Way::InPlace,
                 {"locked/out.txt"},
                 0,
                 SecondUser},
        // 16 KiB: the old file's 8 KiB hold the new content, a second copy finds no room.
        KeepCase{"FullDeviceWhereTheOldFileHasRoom",
                 [](auto& folder) {
                     OldFileOf(folder, "disk/filler", 8192);
                     return OldFileOf(folder, "disk/out.txt", 8192);
                 },
                 Way::InPlace,
                 {"disk/out.txt"},
                 0,
                 std::nullopt,
                 nullptr,
                 {},
                 nullptr,
                 true},
        // The second copy's flush finds no room: the old file's blocks take the new content.
        KeepCase{"NoRoomForASecondCopyAtItsFlush",
                 [](auto& folder) { return OldFileOf(folder, "out.txt", 5000); },
                 Way::InPlace,
                 {"out.txt"},
                 0,
                 std::nullopt,
                 nullptr,
                 {},
                 FindNoRoomAtTheFirstFlush},
        KeepCase{"TargetPathNearPathMax", NearPathMax, Way::Rename, {Picked}},
        KeepCase{"LinkOfAnotherUserInAStickyFolderProtected",
                 PlantedLink,
                 Way::Refused,
                 {},
                 5,
                 SecondUser,
                 nullptr,
                 {},
                 nullptr,
                 false,
                 1},
        // Refused by the export itself, as the kernel would.
        KeepCase{"LinkOfAnotherUserInAStickyFolderUnprotected",
                 PlantedLink,
                 Way::Refused,
                 {},
                 5,
                 SecondUser,
                 nullptr,
                 {},
                 nullptr,
                 false,
                 0},
        // Another program saved under the name meanwhile: its file stays, the export fails.
        KeepCase{"NameTakenByAnotherFileBeforeTheRename",
                 [](auto& folder) {
                     folder.Write("newer.txt", "newer content");
                     return OldFile(folder, "out.txt");
                 },
                 Way::Refused,
                 {},
                 EAGAIN,
                 std::nullopt,
                 SwapInNewerFile,
                 {{"out.txt", "file newer content"}, {"newer.txt", ""}}},
        KeepCase{"NameSwappedForALinkBeforeTheRename",
                 [](auto& folder) {
                     OldFile(folder, "victim.txt");
                     return OldFile(folder, "out.txt");
                 },
                 Way::Refused,
                 {},
                 EAGAIN,
                 std::nullopt,
                 SwapInLink,
                 {{"out.txt", "link to victim.txt"}}},
        // A new file takes its name only if that is still free.
        KeepCase{"NewNameTakenByAnotherFileBeforeTheRename",
                 [](auto&) { return "out.txt"; },
                 Way::Refused,
                 {},
                 EEXIST,
                 std::nullopt,
                 SaveNewerFile,
                 {{"out.txt", "file newer content"}}},
        KeepCase{"NewNameOnAFileSystemWithoutConditionalRename",
                 [](auto&) { return "out.txt"; },
                 Way::Rename,
                 {"out.txt"},
                 0,
                 std::nullopt,
                 nullptr,
                 {},
                 RenameAsOnNfs},
        KeepCase{"NewNameTakenMeanwhileOnAFileSystemWithoutConditionalRename",
                 [](auto&) { return "out.txt"; },
                 Way::Refused,
                 {},
                 EEXIST,
                 std::nullopt,
                 SaveNewerFile,
                 {{"out.txt", "file newer content"}},
                 RenameAsOnNfs},
        KeepCase{"DanglingLinkOfAnotherUserInAStickyFolderProtected",
                 PlantedDanglingLink,
                 Way::Refused,
                 {},
                 5,
                 SecondUser,
                 nullptr,
                 {},
                 nullptr,
                 false,
                 1},
        KeepCase{"DanglingLinkOfAnotherUserInAStickyFolderUnprotected",
                 PlantedDanglingLink,
                 Way::Refused,
                 {},
                 5,
                 SecondUser,
                 nullptr,
                 {},
                 nullptr,
                 false,
                 0},
        // The file that the link led to is written, not the one it leads to by then.
        KeepCase{"LinkPointedElsewhereDuringTheExport",
                 [](auto& folder) {
                     OldFile(folder, "a.txt");
                     OldFile(folder, "b.txt");
                     return Link(folder, "link.txt", "a.txt");
                 },
                 Way::Rename,
                 {"a.txt"},
                 0,
                 std::nullopt,
                 PointLinkElsewhere,
                 {{"link.txt", "link to b.txt"}}},
        KeepCase{"InPlaceWriteFailsHalfway",
                 HardLinked,
                 Way::Refused,
                 {},
                 EIO,
                 std::nullopt,
                 nullptr,
                 {},
                 FailHalfwayThroughAWrite},
        KeepCase{"InPlaceFlushFails",
                 HardLinked,
                 Way::Refused,
                 {},
                 EIO,
                 std::nullopt,
                 nullptr,
                 {},
                 FailTheFirstFlush}),
    [](const testing::TestParamInfo<KeepCase>& info) { return info.param.name; });

// The rule for links in sticky folders that everybody may write, whatever fs.protected_symlinks
// says, seen through faked stat() results: the folder "shared" shows the case's mode and owner
// and every link in it the case's owner, none of them this process's user, so that the rule is
// checked as it is, root or not.
enum class Owner { ThisUser, FolderOwner, AnotherUser };

struct LinkCase {
    const char* name;
    mode_t folderMode;
    Owner linkOwner;
    // Prepares the folder and gives the name the user picked; the links in "shared" are faked.
    std::function<std::string(const TemporaryFolder&)> prepare;
    // The names that show the new content afterwards; none when the link is refused.
    std::vector<std::string> changed;
};

void PrintTo(const LinkCase& param, std::ostream* out) {
    *out << param.name;
}

struct SharedFolderFake {
    dev_t device;
    ino_t inode;
    mode_t mode;
    uid_t owner;
    uid_t linkOwner;
};
SharedFolderFake sharedFolder;

bool IsSharedFolder(const struct stat& info) {
    return S_ISDIR(info.st_mode) && info.st_dev == sharedFolder.device &&
           info.st_ino == sharedFolder.inode;
}

int FakedFstat(int fd, struct stat* info) {
    const int result = ::fstat(fd, info);
    if (result == 0 && IsSharedFolder(*info)) {
        info->st_mode = S_IFDIR | sharedFolder.mode;
        info->st_uid = sharedFolder.owner;
    }
    return result;
}

int FakedFstatat(int folder, const char* name, struct stat* info, int flags) {
    const int result = ::fstatat(folder, name, info, flags);
    struct stat folderInfo;
    if (result == 0 && S_ISLNK(info->st_mode) && folder != AT_FDCWD &&
        ::fstat(folder, &folderInfo) == 0 && IsSharedFolder(folderInfo))
        info->st_uid = sharedFolder.linkOwner;
    return result;
}

class FollowedLinks : public FolderWithSmallDisk, public testing::WithParamInterface<LinkCase> {};

TEST_P(FollowedLinks, OnlyWhereTheKernelsRuleForStickyFoldersAllows) {
    const LinkCase& param = GetParam();
    fs::create_directory(folder_.Path("shared"));
    const std::string name = param.prepare(folder_);
    struct stat shared;
    ASSERT_EQ(stat(folder_.Path("shared").c_str(), &shared), 0);
    const uid_t folderOwner = geteuid() + 1;
    const uid_t linkOwner = param.linkOwner == Owner::ThisUser      ? geteuid()
                            : param.linkOwner == Owner::FolderOwner ? folderOwner
                                                                    : geteuid() + 2;
    sharedFolder = {shared.st_dev, shared.st_ino, param.folderMode, folderOwner, linkOwner};
    auto expected = Snapshot(folder_);
    const TemporaryFolder scratch;
    WriteSampleFile(scratch.Path("new.txt"), SmallTable());
    for (const std::string& entry : param.changed)
        expected[entry] = "file " + scratch.Read("new.txt");
    systemCalls.fstat = FakedFstat;
    systemCalls.fstatat = FakedFstatat;
    int code = 0;
    std::string cause;
    try {
        WriteSampleFile(folder_.Path(name), SmallTable());
    } catch (const FileIoError& error) {
        code = error.Code();
        cause = RussianCause(error);
    }
    systemCalls = RealSystemCalls;
    EXPECT_EQ(code, param.changed.empty() ? 5 : 0);
    EXPECT_EQ(cause, param.changed.empty() ? "нет прав доступа" : "");
    EXPECT_EQ(Snapshot(folder_), expected);
}

std::string LinkInSharedFolder(const TemporaryFolder& folder) {
    OldFile(folder, "target.txt");
    return Link(folder, "shared/out.txt", "../target.txt");
}

// The user's own link in a folder of hers leads to the planted one.
std::string ChainThroughSharedFolder(const TemporaryFolder& folder) {
    LinkInSharedFolder(folder);
    return Link(folder, "out.txt", "shared/out.txt");
}

std::string DanglingLinkInSharedFolder(const TemporaryFolder& folder) {
    return Link(folder, "shared/out.txt", "../new.txt");
}

constexpr mode_t Sticky = S_ISVTX | 0777;

INSTANTIATE_TEST_SUITE_P(
    Table, FollowedLinks,
    testing::Values(
        LinkCase{"AnotherUsersLink", Sticky, Owner::AnotherUser, LinkInSharedFolder, {}},
        LinkCase{"OwnLink", Sticky, Owner::ThisUser, LinkInSharedFolder, {"target.txt"}},
        LinkCase{
            "FolderOwnersLink", Sticky, Owner::FolderOwner, LinkInSharedFolder, {"target.txt"}},
        LinkCase{"AnotherUsersLinkInAStickyFolderOnlyItsGroupWrites",
                 S_ISVTX | 0775,
                 Owner::AnotherUser,
                 LinkInSharedFolder,
                 {"target.txt"}},
        LinkCase{"AnotherUsersLinkInAFolderEverybodyWritesWithoutStickyBit",
                 0777,
                 Owner::AnotherUser,
                 LinkInSharedFolder,
                 {"target.txt"}},
        LinkCase{"AnotherUsersLinkBehindAnOwnLink",
                 Sticky,
                 Owner::AnotherUser,
                 ChainThroughSharedFolder,
                 {}},
        LinkCase{
            "AnotherUsersDanglingLink", Sticky, Owner::AnotherUser, DanglingLinkInSharedFolder, {}},
        LinkCase{
            "OwnDanglingLink", Sticky, Owner::ThisUser, DanglingLinkInSharedFolder, {"new.txt"}}),
    [](const testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

}  // namespace
