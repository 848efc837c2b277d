/*
 * Starts the shared call table with the real functions.
 */
#include "system_calls.h"

#include <unistd.h>

#include <cstdio>

// Filled by position, in the struct's field order.
SystemCalls systemCalls = {::write, ::fsync, ::rename};
