// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How many significant digits the worked solution shows, wherever it is shown: «Ход решения»,
// --steps, the report and --digits of both commands. Two is the fewest that still tells one
// rounding from another; four is what coursework asks for; fifteen is as many as a double
// holds, so that a student's calculator or spreadsheet can follow every digit.
inline constexpr int FewestShownDigits = 2;
inline constexpr int DefaultShownDigits = 4;
inline constexpr int MostShownDigits = 15;
