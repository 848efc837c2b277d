// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The two fixed messages of the error message box. The commands that fail with them catch every
// error and tell the user only this; the message of the caught error is not shown.
inline constexpr char InputErrorText[] = "Ввод значений произведен некорректно";  // Calculate
inline constexpr char ExportFailedText[] =
    "Неправильно задан файл либо некорректно введены данные";  // export

// The failure of a command that ran out of memory, as every failure carries its message; the
// default error box adds its full stop.
inline constexpr char OutOfMemoryText[] = "Out of memory";
