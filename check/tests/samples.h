// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "stats/sample_table.h"

// Samples of the kinds students get: a strong direct link with decimals, a strong inverse one
// with negative values, a weak one, and one whose T = 2,0115 lies between t_кр(0,05; 48) =
// 2,0106 and the table's 2,02. The texts use "," as the cells do.
struct NamedSample {
    const char* name;
    SampleTable table;
};

// units × 10^−places, with every place written.
inline std::string Decimal(long units, std::size_t places = 1) {
    const std::string digits = std::to_string(units < 0 ? -units : units);
    const std::string padded =
        std::string(digits.size() <= places ? places + 1 - digits.size() : 0, '0') + digits;
    const std::size_t point = padded.size() - places;
    return (units < 0 ? "-" : "") + padded.substr(0, point) + "," + padded.substr(point);
}

inline SampleTable MakeSample(const std::function<long(int)>& xUnits,
                              const std::function<long(int)>& yUnits, std::size_t yPlaces = 1) {
    SampleTable table;
    for (int row = 1; row <= SampleSize; ++row) {
        table.SetCell(SampleTable::ColumnX, row, Decimal(xUnits(row)));
        table.SetCell(SampleTable::ColumnY, row, Decimal(yUnits(row), yPlaces));
    }
    return table;
}

inline std::vector<NamedSample> Samples() {
    const auto x = [](int i) -> long { return 100 + 10 * (7 * i % 23) + i % 10; };
    const auto noise = [](int i) -> long { return 10 * (17 * i % 29) + 10 * (i % 3) + 5; };
    return {
        {"direct",
         MakeSample(x, [x](int i) -> long { return x(i) / 2 + 30 + 10 * (13 * i % 17) / 4; })},
        {"inverse",
         MakeSample(x, [x](int i) -> long { return -3 * x(i) + 200 + 10 * (11 * i % 13); })},
        {"weak", MakeSample([](int i) -> long { return 10 * i + 3; }, noise)},
        {"borderline", MakeSample([](int i) -> long { return 10 * i; },
                                  [noise](int i) { return noise(i) * 1000 + 1765L * i; }, 4)},
    };
}

// x̄ = 0,883111 and ȳ = 11 exactly, y falling with x: r = −1, a1 = −1·10⁹ and b1 = −1·10⁻⁹. Its
// exact values shown at a student's digits end in zeros.
inline SampleTable ShownZerosSample() {
    SampleTable table;
    for (int row = 1; row <= SampleSize; ++row) {
        table.SetCell(SampleTable::ColumnX, row, row % 2 ? "0,883110999" : "0,883111001");
        table.SetCell(SampleTable::ColumnY, row, row % 2 ? "12" : "10");
    }
    return table;
}
