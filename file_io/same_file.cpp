// SPDX-License-Identifier: GPL-3.0-or-later

#include "same_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "system_calls.h"

namespace {

// The file a name leads to, through its links; none where it does not exist.
std::optional<struct stat> Reached(const std::filesystem::path& path) {
    struct stat info;
    // Flag 0 follows links, so a dangling link gives none, as does any other failure of the call.
    if (systemCalls.fstatat(AT_FDCWD, path.c_str(), &info, 0) != 0) return std::nullopt;
    return info;
}

// Inode numbers repeat from one file system to another, so the device has to match too.
bool SameInode(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// The folder that holds the name itself.
std::optional<struct stat> HoldingFolder(const std::filesystem::path& path) {
    // A bare "a.txt" has an empty parent path, which fstatat would refuse, hence ".".
    return Reached(path.has_parent_path() ? path.parent_path() : ".");
}

}  // namespace

bool SameFile(const std::string& inputPath, const std::string& outputPath) {
    const std::optional<struct stat> input = Reached(inputPath);
    const std::optional<struct stat> output = Reached(outputPath);
    // Inodes settle it when both exist, so two hard links with different names match.
    if (input && output) return SameInode(*input, *output);
    const std::filesystem::path inputName(inputPath), outputName(outputPath);
    // At least one lookup failed. With no file there yet, "a.txt" and "./a.txt" go on to the
    // folder check, while "a.txt" and "b.txt" end here.
    if (inputName.filename() != outputName.filename()) return false;
    const std::optional<struct stat> inputFolder = HoldingFolder(inputName);
    const std::optional<struct stat> outputFolder = HoldingFolder(outputName);
    return inputFolder && outputFolder && SameInode(*inputFolder, *outputFolder);
}

std::optional<std::string> OverwrittenInput(const std::vector<std::string>& inputs,
                                            const std::string& outputPath) {
    for (const std::string& input : inputs) {
        if (SameFile(input, outputPath)) return input;
    }
    return std::nullopt;
}
