// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A fresh folder for one test's files, removed with everything in it afterwards.
class TemporaryFolder {
public:
    TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    std::string Path(const std::string& name) const { return (root_ / name).string(); }
    void Write(const std::string& name, const std::string& bytes) const;
    std::string Read(const std::string& name) const;
    // Every name in the folder, hidden ones included, sorted.
    std::vector<std::string> Names(const std::string& subfolder = "") const;

private:
    std::filesystem::path root_;
};

// Open descriptors of this process, to catch a file command that leaves its file open.
int OpenDescriptorCount();
