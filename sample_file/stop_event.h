// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <stop_token>
#include <string>

#include "file_io/file_descriptor.h"

// A descriptor that turns readable once a stop is requested, so that a poll() for a file that
// blocks wakes up for the stop too. It is -1, which poll() passes over, where no stop can come.
class StopEvent {
public:
    StopEvent(const std::stop_token& stop, const std::string& path);

    int Get() const { return event_.Get(); }

private:
    struct Signal {
        int fd;
        void operator()() const noexcept;
    };

    FileDescriptor event_;
    // Declared after the descriptor: it is gone, and no signal runs any more, before the close.
    std::stop_callback<Signal> callback_;
};
