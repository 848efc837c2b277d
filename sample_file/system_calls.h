#pragma once

#include <sys/types.h>

#include <cstddef>

// The calls through which the export stores its bytes. A full disk or a failed rename cannot be
// provoked on demand (and root ignores permission bits), so tests swap in failing versions.
struct SystemCalls {
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
};

extern SystemCalls systemCalls;
