// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "stats/sample_table.h"

// Samples of the kinds students get: a strong direct link with decimals, a strong inverse one
// with negative values, and a weak one. The texts use "," as the cells do.
struct NamedSample {
    const char* name;
    SampleTable table;
};

inline std::string Decimal(int tenths) {
    const std::string digits = std::to_string(tenths < 0 ? -tenths : tenths);
    const std::string padded = digits.size() < 2 ? "0" + digits : digits;
    return (tenths < 0 ? "-" : "") + padded.substr(0, padded.size() - 1) + "," + padded.back();
}

inline SampleTable MakeSample(const std::function<int(int)>& xTenths,
                              const std::function<int(int)>& yTenths) {
    SampleTable table;
    for (int row = 1; row <= SampleSize; ++row) {
        table.SetCell(SampleTable::ColumnX, row, Decimal(xTenths(row)));
        table.SetCell(SampleTable::ColumnY, row, Decimal(yTenths(row)));
    }
    return table;
}

inline std::vector<NamedSample> Samples() {
    const auto x = [](int i) { return 100 + 10 * (7 * i % 23) + i % 10; };
    return {
        {"direct", MakeSample(x, [x](int i) { return x(i) / 2 + 30 + 10 * (13 * i % 17) / 4; })},
        {"inverse", MakeSample(x, [x](int i) { return -3 * x(i) + 200 + 10 * (11 * i % 13); })},
        {"weak", MakeSample([](int i) { return 10 * i + 3; },
                            [](int i) { return 10 * (17 * i % 29) + 10 * (i % 3) + 5; })},
    };
}
