// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <string>
#include <vector>

// The paste as it was before it read the clipboard's text where it lies: the whole text copied
// to UTF-32 and then to Windows-1251, then split; kept as the benchmark's baseline only.
struct BaselineBlock {
    std::vector<std::vector<std::string>> lines;
    size_t dataLineCount = 0;
};

BaselineBlock BaselinePastedBlock(const QString& text, size_t maxLines, size_t maxCells);
