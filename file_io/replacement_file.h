// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

#include "file_io_error.h"

// Puts `bytes` in the place of the file at `path`, or creates it; throws FileIoError, and on
// failure the old file is as it was.
//
// Where the name is a symbolic link, the link is followed as an editor follows it, to the file
// (or the free name) it leads to, which is replaced in its own folder; the link stays a link.
// That file must be the one the kernel reaches by the name: a link under /proc (/dev/stdout)
// whose text names a pipe or a deleted file is refused as no regular file.
// A link in a sticky folder that everybody may write (/tmp) is followed only when it belongs to
// the user or to the folder's owner, as with fs.protected_symlinks, whatever that setting is.
// The file is then opened once, and all else works on the file that open reached. The new
// content goes to a private temporary file beside the name, which takes the name by rename once
// it is on disk and has the old file's owner, group, ACL, extended attributes and mode. Where a
// rename would lose something (the file has more than one name, its owner or attributes cannot
// be given, the folder cannot take a new file or the device has no room for a second copy) the
// file is written in place instead: its old content is kept in memory (a file past
// MaxKeptBytes is refused untouched), the new content written whole and the file cut to it, and
// the old content written back on failure. A temporary file that a killed export left in the
// folder is removed (see RemoveLeftoverTemporaryFiles).
void ReplaceFile(const std::string& path, std::string_view bytes);
