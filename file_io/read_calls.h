#pragma once

#include <poll.h>
#include <sys/types.h>

#include <cstddef>

// The calls through which the import reads its bytes and waits for them. A kernel file that
// blocks cannot be had on demand (and reading /proc/kmsg would take the log's messages from
// their reader), so tests swap in a source that never gets ready.
struct ReadCalls {
    ssize_t (*read)(int fd, void* data, size_t size);
    int (*poll)(pollfd* fds, nfds_t count, int timeoutMs);
};

extern ReadCalls readCalls;
