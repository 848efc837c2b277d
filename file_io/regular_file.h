// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <sys/stat.h>

#include <string>

// What fstat() says of an open file that must be a regular one; throws FileIoError otherwise
// (EISDIR for a directory, EINVAL for a pipe, device or socket). Only a regular file has an end
// to read to, and only a regular file can be replaced by a new one without harm. The check is
// made on the descriptor, because the name may lead to another file by now.
struct stat RegularFileInfo(int fd, const std::string& path);
