// Every way an export can fail leaves the folder exactly as it was: the old file intact, no
// temporary file beside it, every link as it was, no descriptor left open, and the code that
// names the failure.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>

#include "sample_file/sample_file.h"
#include "sample_file/system_calls.h"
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
    void (*inject)(SystemCalls&) = nullptr;
    // A real full device: a 16 KiB memory file system mounted on "disk".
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

class ExportFaults : public testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override {
        callsSoFar = 0;
        if (GetParam().smallDisk) MountSmallDisk();
    }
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

TEST_P(ExportFaults, LeaveEverythingAsItWasAndReportTheCode) {
    const std::string name = GetParam().prepare(folder_);
    const auto before = Snapshot(folder_);
    const int descriptorsBefore = OpenDescriptorCount();
    if (GetParam().inject) GetParam().inject(systemCalls);
    int code = 0;
    try {
        WriteSampleFile(folder_.Path(name), LargeTable());
    } catch (const FileIoError& error) {
        code = error.Code();
    }
    systemCalls = RealSystemCalls;
    EXPECT_EQ(code, GetParam().code);
    EXPECT_EQ(Snapshot(folder_), before);
    EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Matrix, ExportFaults,
    testing::Values(
        FaultCase{"MissingFolder", [](auto&) { return "missing/out.txt"; }, 3},
        FaultCase{"FileUsedAsFolder",
                  [](auto& folder) { return OldFile(folder, "file.txt") + "/out.txt"; }, 3},
        FaultCase{"DirectoryAsTarget",
                  [](auto& folder) {
                      fs::create_directory(folder.Path("out.txt"));
                      OldFile(folder, "out.txt/inside.txt");
                      return "out.txt";
                  },
                  21},
        // Renaming over a pipe or device would put a regular file in its place.
        FaultCase{"PipeAsTarget",
                  [](auto& folder) {
                      mkfifo(folder.Path("pipe").c_str(), 0600);
                      return "pipe";
                  },
                  3},
        FaultCase{"FullDevice", [](auto& folder) { return OldFile(folder, "disk/out.txt"); }, 28,
                  nullptr, true},
        FaultCase{"FullDeviceInjected", [](auto& folder) { return OldFile(folder, "out.txt"); }, 28,
                  FillDiskOnSecondWrite},
        FaultCase{"FailedWrite", [](auto& folder) { return OldFile(folder, "out.txt"); }, 5,
                  FailWrites},
        FaultCase{"FailedFsync", [](auto& folder) { return OldFile(folder, "out.txt"); }, 5,
                  FailFsyncs},
        FaultCase{"FailedRename", [](auto& folder) { return OldFile(folder, "out.txt"); }, 16,
                  FailRenames},
        // A link is written through in place, so its failures come back with the old content.
        FaultCase{"LinkWithFailedFlush",
                  [](auto& folder) {
                      fs::create_directory(folder.Path("real"));
                      OldFile(folder, "real/target.txt");
                      return Link(folder, "link.txt", "real/target.txt");
                  },
                  5, FailFsyncs},
        FaultCase{"LinkOntoFullDevice",
                  [](auto& folder) {
                      OldFile(folder, "disk/target.txt");
                      return Link(folder, "link.txt", "disk/target.txt");
                  },
                  28, nullptr, true},
        FaultCase{"LinkToDirectory",
                  [](auto& folder) {
                      fs::create_directory(folder.Path("real"));
                      return Link(folder, "link.txt", "real");
                  },
                  21},
        FaultCase{"LinkLoop",
                  [](auto& folder) {
                      Link(folder, "a.txt", "b.txt");
                      return Link(folder, "b.txt", "a.txt");
                  },
                  ELOOP},
        FaultCase{"DanglingLinkIntoMissingFolder",
                  [](auto& folder) { return Link(folder, "link.txt", "missing/out.txt"); }, 3}),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

}  // namespace
