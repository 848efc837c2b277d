// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <random>
#include <string>
#include <string_view>

// The temporary files in which ReplaceFile writes a new content before it takes the target's
// name: ".sample2d-<up to 16 hexadecimal digits>.tmp", hidden, and random so that a name cannot
// be prepared in advance in a shared folder.
std::string TemporaryName(std::random_device& random);
bool IsTemporaryName(std::string_view name);

// A temporary file outlives its export only when the export was killed. The next export into the
// folder removes such files of this user that nothing has changed for a minute; `folder` must be
// open for reading. Best effort: what cannot be read or removed stays, and the export goes on.
void RemoveLeftoverTemporaryFiles(int folder);
