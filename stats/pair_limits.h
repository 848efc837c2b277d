// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

// The sizes of a sample that the worked solution, the answer check and the reader of tables of
// pairs accept. Three pairs are the fewest with a residual degree of freedom (k = n − 2); a
// hundred thousand keep the exact solution within a fraction of a second and some tens of
// megabytes, longer than which a student does not wait.
inline constexpr std::size_t FewestPairs = 3;
inline constexpr std::size_t MostPairs = 100'000;
