// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>

#include "stats/colour.h"

// The program's colours are defined once, in the core; the windows paint with them this way.
inline QColor ToQColor(Colour colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}
