// SPDX-License-Identifier: GPL-3.0-or-later

#include "stop_event.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "file_io/file_io_error.h"

namespace {

int OpenEvent(const std::stop_token& stop, const std::string& path) {
    if (!stop.stop_possible()) return -1;
    const int fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (fd < 0) throw FileIoError::FromErrno(errno, path);
    return fd;
}

}  // namespace

StopEvent::StopEvent(const std::stop_token& stop, const std::string& path)
    : event_(OpenEvent(stop, path)), callback_(stop, Signal{event_.Get()}) {}

void StopEvent::Signal::operator()() const noexcept {
    const std::uint64_t one = 1;
    // Only a full counter makes this fail, and then the descriptor is readable already.
    [[maybe_unused]] const ssize_t written = ::write(fd, &one, sizeof one);
}
