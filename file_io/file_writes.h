// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>

// The writes both ways of replacing a file share. Each returns 0 or the errno that stopped it.

// Every byte at offset 0 on, however the kernel splits the write.
int WriteAll(int fd, std::string_view bytes);

// The largest old content that an in-place write keeps in memory to put back on failure.
inline constexpr off_t MaxKeptBytes = 16 * 1024 * 1024;

// Writes `bytes` into the open file itself, so that its inode, links, owner, group, mode, ACL and
// extended attributes stay. The old content is kept in memory first and written back on any
// failure, so a file past MaxKeptBytes is refused untouched. `finalMode` is given once the data
// is on disk (for a file that was just created empty and private). Throws FileIoError.
void WriteInPlace(int fd, const struct stat& old, std::string_view bytes, const std::string& path,
                  std::optional<mode_t> finalMode = std::nullopt);
