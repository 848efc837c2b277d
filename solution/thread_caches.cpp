// SPDX-License-Identifier: GPL-3.0-or-later
#include "thread_caches.h"

#include <mpfr.h>

void ReleaseThreadCaches() {
    mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE);
    mpfr_mp_memory_cleanup();
}
