#include "replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <random>

#include "file_io_error.h"
#include "system_calls.h"

namespace {

// The kernel's own limit on links followed in one path.
constexpr int MaxSymlinkHops = 40;
constexpr int MaxNameAttempts = 100;
constexpr mode_t PermissionBits = 0777;

std::string LinkTarget(const std::string& link) {
    std::error_code error;
    const std::filesystem::path target = std::filesystem::read_symlink(link, error);
    if (error) throw FileIoError::FromErrno(error.value(), link);
    return (std::filesystem::path(link).parent_path() / target).string();
}

// A dangling link resolves to the file it would create, so the export creates that file.
std::string ResolveSymlinks(std::string path) {
    for (int hop = 0; hop < MaxSymlinkHops; ++hop) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        path = LinkTarget(path);
    }
    throw FileIoError::FromErrno(ELOOP, path);
}

// The permission bits to give the new file, none for a file yet to be created. A file that
// could not be opened for writing must stay as it is, though replacing it needs no such right.
std::optional<mode_t> ExistingFileMode(const std::string& target) {
    struct stat info;
    if (stat(target.c_str(), &info) != 0) {
        if (errno == ENOENT) return std::nullopt;
        throw FileIoError::FromErrno(errno, target);
    }
    if (S_ISDIR(info.st_mode)) throw FileIoError::FromErrno(EISDIR, target);
    // A device or pipe cannot be replaced by a regular file without harm.
    if (!S_ISREG(info.st_mode)) throw FileIoError::FromErrno(EINVAL, target);
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        throw FileIoError::FromErrno(errno, target);
    }
    return info.st_mode & PermissionBits;
}

// Hidden, and random so that a name cannot be prepared in advance in a shared folder.
std::string TemporaryName(std::random_device& random) {
    char digits[16];
    const unsigned long long value = (static_cast<unsigned long long>(random()) << 32) | random();
    const auto end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
    return ".sample2d-" + std::string(digits, end) + ".tmp";
}

// O_EXCL: never open a file or link that somebody else put under the chosen name.
int CreateTemporaryBeside(const std::string& target, std::string& temporaryPath) {
    const std::filesystem::path folder = std::filesystem::path(target).parent_path();
    std::random_device random;
    for (int attempt = 0; attempt < MaxNameAttempts; ++attempt) {
        temporaryPath = (folder / TemporaryName(random)).string();
        const int fd = open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST) throw FileIoError::FromErrno(errno, target);
    }
    throw FileIoError::FromErrno(EEXIST, target);
}

}  // namespace

ReplacementFile::ReplacementFile(const std::string& path)
    : target_(ResolveSymlinks(path)),
      keptMode_(ExistingFileMode(target_)),
      file_(CreateTemporaryBeside(target_, temporaryPath_)) {}

ReplacementFile::~ReplacementFile() {
    if (!committed_) ::unlink(temporaryPath_.c_str());
}

void ReplacementFile::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = systemCalls.write(file_.Get(), bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            Fail(errno);
        }
        // A file system that stores nothing without an error would otherwise loop forever.
        if (written == 0) Fail(ENOSPC);
        bytes.remove_prefix(static_cast<size_t>(written));
    }
}

void ReplacementFile::Commit() {
    if (keptMode_ && fchmod(file_.Get(), *keptMode_) != 0) Fail(errno);
    if (systemCalls.fsync(file_.Get()) != 0) Fail(errno);
    if (file_.Close() != 0) Fail(errno);
    if (systemCalls.rename(temporaryPath_.c_str(), target_.c_str()) != 0) Fail(errno);
    committed_ = true;
}

void ReplacementFile::Fail(int error) const {
    throw FileIoError::FromErrno(error, target_);
}
