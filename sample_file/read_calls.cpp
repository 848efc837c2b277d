// SPDX-License-Identifier: GPL-3.0-or-later

#include "read_calls.h"

#include <unistd.h>

ReadCalls readCalls = {::read, ::poll};
