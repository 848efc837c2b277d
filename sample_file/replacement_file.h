// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// ReplaceFile lives with the rest of the file machinery; the export's own folder keeps this name
// for the code that writes files beside the sample file.
#include "file_io/replacement_file.h"
