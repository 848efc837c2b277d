#include "file_io_error.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

namespace {

constexpr int FileNotFound = 2;
constexpr int InvalidFilename = 3;
constexpr int TooManyOpenFiles = 4;
constexpr int AccessDenied = 5;

std::string MessageFor(int code) {
    switch (code) {
        case FileNotFound:
            return "File not found";
        case InvalidFilename:
            return "Invalid filename";
        case TooManyOpenFiles:
            return "Too many open files";
        case AccessDenied:
            return "File access denied";
        case 100:
            return "Read beyond end of file";
        case 101:
            return "Disk full";
        case 106:
            return "Invalid numeric input";
        default:
            return "I/O error " + std::to_string(code);
    }
}

bool FolderExists(const std::string& path) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) folder = ".";
    struct stat info;
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

FileIoError::FileIoError(int code) : Error(MessageFor(code)), code_(code) {}

FileIoError FileIoError::FromErrno(int error, const std::string& path) {
    switch (error) {
        case ENOENT:
            return FileIoError(FolderExists(path) ? FileNotFound : InvalidFilename);
        case ENOTDIR:
        case ENAMETOOLONG:
        case EINVAL:
            return FileIoError(InvalidFilename);
        case EMFILE:
        case ENFILE:
            return FileIoError(TooManyOpenFiles);
        case EACCES:
        case EPERM:
        case EROFS:
            return FileIoError(AccessDenied);
        default:
            return FileIoError(error);
    }
}
