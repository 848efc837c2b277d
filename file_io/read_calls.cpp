/*
 * Fills the table with the C library's read and poll.
 */
#include "read_calls.h"

#include <unistd.h>

ReadCalls readCalls = {::read, ::poll};
