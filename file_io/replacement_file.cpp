// SPDX-License-Identifier: GPL-3.0-or-later

#include "replacement_file.h"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <optional>
#include <random>
#include <utility>

#include "file_attributes.h"
#include "file_descriptor.h"
#include "file_io_error.h"
#include "file_writes.h"
#include "regular_file.h"
#include "system_calls.h"
#include "temporary_files.h"

namespace {

constexpr int MaxNameAttempts = 100;
// The kernel's own limit on the links of one name, past which it answers ELOOP.
constexpr int MaxLinksFollowed = 40;
constexpr mode_t PrivateMode = 0600;
constexpr mode_t NewFileMode = 0666;

[[noreturn]] void Fail(int error, const std::string& path) {
    throw FileIoError::FromErrno(error, path);
}

// The folder that holds a name, open, and the name in it. Everything in the folder goes by its
// descriptor, so a path that a longer temporary path would push past PATH_MAX works. `path`
// spells the name from the working folder, so that a missing folder tells itself from a missing
// file in the error's code.
struct Folder {
    // The folder of `path`, reached by the kernel, links among its folders followed.
    explicit Folder(const std::string& path);
    Folder(std::string path, std::string name, int fd);

    std::string path;
    std::string name;
    FileDescriptor fd;
};

int OpenParent(const std::filesystem::path& path) {
    const std::string parent = path.has_parent_path() ? path.parent_path().string() : ".";
    return systemCalls.open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC, 0);
}

// Right after the open, while errno is still its.
void CheckOpened(const Folder& folder) {
    if (folder.fd.Get() < 0) Fail(errno, folder.path);
    if (folder.name.empty()) Fail(EISDIR, folder.path);
}

Folder::Folder(const std::string& path)
    : path(path), name(std::filesystem::path(path).filename().string()), fd(OpenParent(path)) {
    CheckOpened(*this);
}

Folder::Folder(std::string path, std::string name, int fd)
    : path(std::move(path)), name(std::move(name)), fd(fd) {
    CheckOpened(*this);
}

// The kernel's rule for fs.protected_symlinks, kept whatever the setting: a link in a sticky
// folder that everybody may write is followed only when it is the user's own or belongs to the
// folder's owner, so that nobody can plant a link in /tmp that leads another user's export to a
// file of hers. Like the kernel, it holds for root too.
bool MayFollow(const Folder& folder, const struct stat& link) {
    struct stat info;
    if (systemCalls.fstat(folder.fd.Get(), &info) != 0) Fail(errno, folder.path);
    const bool shared = (info.st_mode & S_ISVTX) && (info.st_mode & S_IWOTH);
    return !shared || link.st_uid == geteuid() || link.st_uid == info.st_uid;
}

// A name that stops being a link meanwhile was changed by another program.
std::string LinkText(const Folder& folder) {
    std::string text(PATH_MAX, '\0');
    const ssize_t length =
        systemCalls.readlinkat(folder.fd.Get(), folder.name.c_str(), text.data(), text.size());
    if (length < 0) Fail(errno == EINVAL ? EAGAIN : errno, folder.path);
    if (static_cast<size_t>(length) == text.size()) Fail(ENAMETOOLONG, folder.path);
    text.resize(static_cast<size_t>(length));
    return text;
}

// The entry that the link `folder` names leads to, its text read relative to the link's folder
// as the kernel reads it.
void FollowLink(std::optional<Folder>& folder, const std::filesystem::path& target) {
    const std::string path =
        target.is_absolute()
            ? target.string()
            : (std::filesystem::path(folder->path).parent_path() / target).string();
    const std::string parent = target.has_parent_path() ? target.parent_path().string() : ".";
    std::string name = target.filename().string();
    const int fd =
        systemCalls.openat(folder->fd.Get(), parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC, 0);
    // Before the link's folder is closed.
    if (fd < 0) Fail(errno, path);
    folder.emplace(path, std::move(name), fd);
}

// Follows the links that the name itself is, as an editor does, to the entry that holds the file
// or where it is to be created, so that the file is replaced in its own folder and every link
// stays a link. Links among the folders of a path are the kernel's to follow. False where the
// entry is free.
bool FollowLinks(std::optional<Folder>& folder) {
    for (int followed = 0;; ++followed) {
        struct stat info;
        if (systemCalls.fstatat(folder->fd.Get(), folder->name.c_str(), &info,
                                AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT) return false;
            Fail(errno, folder->path);
        }
        if (!S_ISLNK(info.st_mode)) return true;
        if (followed == MaxLinksFollowed) Fail(ELOOP, folder->path);
        if (!MayFollow(*folder, info)) Fail(EACCES, folder->path);
        FollowLink(folder, LinkText(*folder));
    }
}

// What the kernel reaches by the name, links followed; none where nothing is there. Following
// a link's text must lead to the same file: a link under /proc (/dev/stdout) reads
// "pipe:[…]" or "… (deleted)", and a name may change meanwhile.
std::optional<struct stat> KernelReaches(const Folder& folder) {
    struct stat info;
    if (systemCalls.fstatat(folder.fd.Get(), folder.name.c_str(), &info, 0) == 0) return info;
    if (errno != ENOENT) Fail(errno, folder.path);
    return std::nullopt;
}

// The errno of RegularFileInfo for what is no regular file, EAGAIN for one that the link's text
// does not lead to.
int Unreached(const struct stat& reached) {
    if (S_ISREG(reached.st_mode)) return EAGAIN;
    return S_ISDIR(reached.st_mode) ? EISDIR : EINVAL;
}

// O_NONBLOCK keeps the open from waiting for a pipe's reader and O_NOCTTY keeps a terminal from
// becoming ours; neither truncates. O_NOFOLLOW: the links are followed already, and a link now
// in the entry's place came meanwhile.
int OpenTarget(const Folder& folder) {
    return systemCalls.openat(folder.fd.Get(), folder.name.c_str(),
                              O_RDWR | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0);
}

struct stat TargetInfo(const FileDescriptor& file, const std::string& path) {
    const struct stat info = RegularFileInfo(file.Get(), path);
    // O_NONBLOCK was for the open only.
    if (systemCalls.fcntl(file.Get(), F_SETFL, 0) != 0) Fail(errno, path);
    return info;
}

// The name itself, not a link to it, still leads to the file described by `info`.
bool NameLeadsTo(const Folder& folder, const struct stat& info) {
    struct stat now;
    return systemCalls.fstatat(folder.fd.Get(), folder.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) ==
               0 &&
           now.st_dev == info.st_dev && now.st_ino == info.st_ino;
}

// A flush of the folder and a look for leftovers need a descriptor that can read it; the
// folder's own one cannot. -1 where the user may not read the folder.
int OpenFolderForReading(const Folder& folder) {
    return systemCalls.openat(folder.fd.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
}

// The kernel's copy, because setting the mask to read it would let another thread create a file
// with none meanwhile.
mode_t Umask(const std::string& path) {
    const FileDescriptor status(systemCalls.open("/proc/self/status", O_RDONLY | O_CLOEXEC, 0));
    std::string text(8192, '\0');
    const ssize_t size =
        status.Get() < 0 ? -1 : systemCalls.pread(status.Get(), text.data(), text.size(), 0);
    if (size < 0) Fail(errno, path);
    text.resize(static_cast<size_t>(size));
    const size_t field = text.find("\nUmask:");
    const size_t digits =
        field == std::string::npos ? field : text.find_first_not_of(" \t", field + 7);
    unsigned int mask = 0;
    if (digits == std::string::npos ||
        std::from_chars(text.data() + digits, text.data() + text.size(), mask, 8).ec != std::errc())
        Fail(ENOSYS, path);
    return static_cast<mode_t>(mask);
}

// A private new file in the folder, removed again unless it took the target's name.
class TemporaryFile {
public:
    explicit TemporaryFile(const Folder& folder) : folder_(folder) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (file_) systemCalls.unlinkat(folder_.fd.Get(), name_.c_str(), 0);
    }

    // 0 or the errno. O_EXCL: never open a file or link that somebody else put under the name.
    int Create() {
        std::random_device random;
        for (int attempt = 0; attempt < MaxNameAttempts; ++attempt) {
            name_ = TemporaryName(random);
            const int fd =
                systemCalls.openat(folder_.fd.Get(), name_.c_str(),
                                   O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, PrivateMode);
            if (fd >= 0) {
                file_.emplace(fd);
                return 0;
            }
            if (errno != EEXIST) return errno;
        }
        return EEXIST;
    }

    int Get() const { return file_->Get(); }

    // 0 or the errno; the file then goes by the target's name and is no longer removed.
    int TakeName() {
        if (systemCalls.renameat2(folder_.fd.Get(), name_.c_str(), folder_.fd.Get(),
                                  folder_.name.c_str(), 0) != 0)
            return errno;
        file_.reset();
        return 0;
    }

    // The same, but only while no file has the name: a new file must not replace one that
    // appeared meanwhile. Where the file system cannot rename on that condition (NFS), a second
    // name made by link() has the same condition, and the temporary name is dropped after it.
    int TakeFreeName() {
        const int folder = folder_.fd.Get();
        if (systemCalls.renameat2(folder, name_.c_str(), folder, folder_.name.c_str(),
                                  RENAME_NOREPLACE) == 0) {
            file_.reset();
            return 0;
        }
        if (errno != EINVAL) return errno;
        if (systemCalls.linkat(folder, name_.c_str(), folder, folder_.name.c_str(), 0) != 0)
            return errno;
        // Before the folder's flush, so that the flush also covers the name's removal.
        const int error = systemCalls.unlinkat(folder, name_.c_str(), 0) == 0 ? 0 : errno;
        file_.reset();
        return error;
    }

private:
    const Folder& folder_;
    std::string name_;
    std::optional<FileDescriptor> file_;
};

// While the file is still private: its owner, attributes and mode come only after this.
// 0 or the errno.
int WriteAndFlush(const TemporaryFile& temporary, std::string_view bytes) {
    if (const int error = WriteAll(temporary.Get(), bytes)) return error;
    return systemCalls.fsync(temporary.Get()) == 0 ? 0 : errno;
}

// False where a rename would lose something, with nothing changed yet.
bool ReplacedByRename(const Folder& folder, const FileDescriptor& folderForFlush,
                      const FileDescriptor& target, const struct stat& old,
                      std::string_view bytes) {
    const std::string& path = folder.path;
    if (old.st_nlink != 1 || !NameLeadsTo(folder, old)) return false;
    if (folderForFlush.Get() < 0) return false;
    TemporaryFile temporary(folder);
    if (temporary.Create() != 0) return false;  // no new file in this folder: in place
    // No room for a second copy shows in its write or flush, with the old file untouched; the
    // old file's own blocks may hold the new content.
    if (const int error = WriteAndFlush(temporary, bytes)) {
        if (error == ENOSPC || error == EDQUOT) return false;
        Fail(error, path);
    }
    if (!GiveAttributesOf(target.Get(), old, temporary.Get())) return false;
    // Somebody put another file under the name since the open: that one must stay.
    if (!NameLeadsTo(folder, old)) Fail(EAGAIN, path);
    if (const int error = temporary.TakeName()) Fail(error, path);
    if (systemCalls.fsync(folderForFlush.Get()) != 0) Fail(errno, path);
    return true;
}

void ReplaceExisting(const Folder& folder, const FileDescriptor& target,
                     const std::optional<struct stat>& reached, std::string_view bytes) {
    const struct stat old = TargetInfo(target, folder.path);
    if (!reached || old.st_dev != reached->st_dev || old.st_ino != reached->st_ino)
        Fail(EAGAIN, folder.path);
    const FileDescriptor folderForReading(OpenFolderForReading(folder));
    if (folderForReading.Get() >= 0) RemoveLeftoverTemporaryFiles(folderForReading.Get());
    if (!ReplacedByRename(folder, folderForReading, target, old, bytes))
        WriteInPlace(target.Get(), old, bytes, folder.path);
}

void CreateNew(const Folder& folder, std::string_view bytes) {
    const std::string& path = folder.path;
    const FileDescriptor folderForFlush(OpenFolderForReading(folder));
    if (folderForFlush.Get() < 0) Fail(errno, path);
    RemoveLeftoverTemporaryFiles(folderForFlush.Get());
    TemporaryFile temporary(folder);
    if (const int error = temporary.Create()) Fail(error, path);
    if (const int error = WriteAndFlush(temporary, bytes)) Fail(error, path);
    if (systemCalls.fchmod(temporary.Get(), NewFileMode & ~Umask(path)) != 0) Fail(errno, path);
    if (const int error = temporary.TakeFreeName()) Fail(error, path);
    if (systemCalls.fsync(folderForFlush.Get()) != 0) Fail(errno, path);
}

}  // namespace

void ReplaceFile(const std::string& path, std::string_view bytes) {
    std::optional<Folder> folder;
    folder.emplace(path);
    const std::optional<struct stat> reached = KernelReaches(*folder);
    if (!FollowLinks(folder)) {
        if (reached) Fail(Unreached(*reached), folder->path);
        return CreateNew(*folder, bytes);
    }
    const FileDescriptor target(OpenTarget(*folder));
    // The entry held a file a moment ago: another program has removed it or put a link there.
    if (target.Get() < 0) Fail(errno == ENOENT || errno == ELOOP ? EAGAIN : errno, folder->path);
    ReplaceExisting(*folder, target, reached, bytes);
}
