// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

#include "file_io_error.h"

// Puts `bytes` in the place of the file at `path`, or creates it; throws FileIoError, and on
// failure the old file is as it was.
//
// The kernel opens the path once (so protected_symlinks, permissions and ELOOP apply), and all
// else works on the file that open reached. The new content goes to a private temporary file
// beside the name, which takes the name by rename once it is on disk and has the old file's
// owner, group, ACL, extended attributes and mode. Where a rename would lose something (a link
// leads to the file, it has more than one name, its owner or attributes cannot be given, the
// folder cannot take a new file or the device has no room for a second copy) the file is
// written in place instead, and its old content written back on failure. A temporary file that
// a killed export left in the folder is removed (see RemoveLeftoverTemporaryFiles).
void ReplaceFile(const std::string& path, std::string_view bytes);
