// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

// GMP, MPFR and MPFI cannot recover from a failed allocation. GMP's own allocation functions
// print a message and abort; an exception thrown through them would leave their numbers broken,
// as mpz_mul frees the old limbs of its result before it asks for the new ones, so that the
// result's destructor would free them a second time (MPFR and MPFI allocate through GMP's
// functions). So the exact arithmetic asks beforehand for the memory it may take, where a refusal
// is an ordinary std::bad_alloc that each command answers with its out-of-memory message. Should
// an allocation inside them fail all the same, this library's allocation functions end the
// process with "<program>: Out of memory" on stderr and exit status 1, not with SIGABRT.

// Throws std::bad_alloc unless `bytes` more can be allocated now.
void RequireMemory(std::size_t bytes);
