// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "enclosure.h"

// The standard normal quantiles of Fisher's interval: u(0,975) = 1,95996… and
// u(0,995) = 2,57583…, and u(0,95) = 1,64485… that a student may take by mistake.
const Enclosure& NormalQuantile975();
const Enclosure& NormalQuantile995();
const Enclosure& NormalQuantile95();
