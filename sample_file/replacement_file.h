#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "file_descriptor.h"

// A new file written beside the target that takes the target's place only once every byte is
// on disk, so that a failed export leaves the old file as it was. A symbolic link is followed:
// the file it points to is replaced, the link stays. Until Commit() succeeds, destruction removes
// the new file again.
class ReplacementFile {
public:
    explicit ReplacementFile(const std::string& path);
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    ~ReplacementFile();

    void Write(std::string_view bytes);
    void Commit();

private:
    [[noreturn]] void Fail(int error) const;

    std::string target_;
    std::optional<mode_t> keptMode_;
    std::string temporaryPath_;
    FileDescriptor file_;
    bool committed_ = false;
};
