// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <vector>

// Whether writing `outputPath` would overwrite the file read from `inputPath`: both names lead,
// through any links, to the same file (device and inode), or, where either does not exist, both
// are the same name in the same folder (device and inode of the folder). Any other failure to
// look gives false: the read or the write then fails with its own message.
bool SameFile(const std::string& inputPath, const std::string& outputPath);

// The first of `inputs` that writing `outputPath` would overwrite, if any.
std::optional<std::string> OverwrittenInput(const std::vector<std::string>& inputs,
                                            const std::string& outputPath);
