// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Sets the x87 unit to 64-bit precision, rounding to nearest, all traps masked, with an
// empty register stack and no pending fault flag. The program calls it first. Faults are
// detected by checked_arith.h instead of traps, because Qt's own code runs on the same thread.
void InitFloatEnvironment();
