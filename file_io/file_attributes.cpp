// SPDX-License-Identifier: GPL-3.0-or-later

#include "file_attributes.h"

#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "system_calls.h"

namespace {

// The kernel's limits for a list of names and for one value, so no size has to be asked first.
constexpr size_t MaxXattrBytes = 64 * 1024;
constexpr mode_t ModeBits = 07777;

bool Names(int fd, std::vector<std::string>& names) {
    // Not cleared first: only what the kernel wrote is read.
    const auto list = std::make_unique_for_overwrite<char[]>(MaxXattrBytes);
    const ssize_t size = systemCalls.flistxattr(fd, list.get(), MaxXattrBytes);
    if (size < 0) return errno == ENOTSUP;  // no attributes where there is no room for any
    for (const char* name = list.get(); name < list.get() + size; name += names.back().size() + 1)
        names.emplace_back(name);
    return true;
}

bool CopyExtendedAttributes(int from, int to) {
    std::vector<std::string> wanted;
    std::vector<std::string> present;
    if (!Names(from, wanted) || !Names(to, present)) return false;
    // The new file may have inherited a folder's default ACL that the old one did not have.
    for (const std::string& name : present) {
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() &&
            systemCalls.fremovexattr(to, name.c_str()) != 0)
            return false;
    }
    if (wanted.empty()) return true;
    const auto value = std::make_unique_for_overwrite<char[]>(MaxXattrBytes);
    for (const std::string& name : wanted) {
        const ssize_t size = systemCalls.fgetxattr(from, name.c_str(), value.get(), MaxXattrBytes);
        if (size < 0 ||
            systemCalls.fsetxattr(to, name.c_str(), value.get(), static_cast<size_t>(size), 0))
            return false;
    }
    return true;
}

}  // namespace

bool GiveAttributesOf(int from, const struct stat& old, int to) {
    struct stat now;
    if (systemCalls.fstat(to, &now) != 0) return false;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
        systemCalls.fchown(to, old.st_uid, old.st_gid) != 0)
        return false;
    if (!CopyExtendedAttributes(from, to)) return false;
    if (systemCalls.fchmod(to, old.st_mode & ModeBits) != 0) return false;
    // The kernel may drop a set-group-id bit silently; then the new file would differ after all.
    return systemCalls.fstat(to, &now) == 0 && now.st_uid == old.st_uid &&
           now.st_gid == old.st_gid && (now.st_mode & ModeBits) == (old.st_mode & ModeBits);
}
