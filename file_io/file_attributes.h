// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <sys/stat.h>

// Gives the file `to` what the file `from` (described by `old`) has besides its bytes: owner,
// group, extended attributes (among them the ACL, stored as system.posix_acl_access) and mode,
// in that order, because a change of owner clears set-id bits and file capabilities. Returns
// false when any of it cannot be given, so that `from` must be written in place instead.
bool GiveAttributesOf(int from, const struct stat& old, int to);
