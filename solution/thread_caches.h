// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// MPFR keeps constants it has worked out (log 2, π) and a pool of small allocations for each
// thread; a thread that works out a solution and then ends would leave them behind. Called on
// such a thread when its work is done.
void ReleaseThreadCaches();
