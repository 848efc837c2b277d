// SPDX-License-Identifier: GPL-3.0-or-later
#include "exact_memory.h"

#include <gmp.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace {

// Whatever the process wrote so far, then the message; nothing that could allocate again.
[[noreturn]] void EndOutOfMemory() {
    std::fflush(stdout);
    const char* name = program_invocation_short_name;
    const char message[] = ": Out of memory\n";
    if (write(STDERR_FILENO, name, std::strlen(name)) < 0 ||
        write(STDERR_FILENO, message, sizeof message - 1) < 0) {
        // Nothing left to tell it with.
    }
    _exit(EXIT_FAILURE);
}

void* Allocate(std::size_t size) {
    void* block = std::malloc(size);
    if (block == nullptr) EndOutOfMemory();
    return block;
}

void* Reallocate(void* block, std::size_t, std::size_t size) {
    void* moved = std::realloc(block, size);
    if (moved == nullptr) EndOutOfMemory();
    return moved;
}

void Free(void* block, std::size_t) {
    std::free(block);
}

// Installed while the program starts. Like GMP's own functions these take the C library's
// heap, so a block allocated before (by a number of another file's static initialiser, by a cache
// of MPFR) is freed alike.
const bool installed = [] {
    mp_set_memory_functions(Allocate, Reallocate, Free);
    return true;
}();

}  // namespace

void RequireMemory(std::size_t bytes) {
    if (bytes == 0) return;
    const std::unique_ptr<char[]> block(new char[bytes]);
    // A block that is never used may be left out by the compiler.
    static_cast<volatile char*>(block.get())[bytes - 1] = 0;
}
