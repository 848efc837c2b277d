// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gmpxx.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "stats/sample_table.h"
#include "stats/tests/cell_texts.h"

// The samples the worked solution is tested on: those of the main window's calculation tests,
// samples generated across magnitudes, edge samples and samples of long cells.
struct Sample {
    const char* name;
    CellText x;
    CellText y;
};

inline void PrintTo(const Sample& sample, std::ostream* out) {
    *out << sample.name;
}

inline SampleTable MakeTable(const Sample& sample) {
    SampleTable table;
    for (int row = 1; row <= SampleSize; ++row) {
        table.SetCell(SampleTable::ColumnX, row, sample.x(row));
        table.SetCell(SampleTable::ColumnY, row, sample.y(row));
    }
    return table;
}

// The samples of the main window's calculation tests.
inline const CellText RowX = [](int i) { return Integer(i); };
inline const CellText RowY = [](int i) { return Integer(2 * i + 1); };
inline CellText Scaled(const char* exponent) {
    return [=](int i) { return Integer(i) + "E" + exponent; };
}
inline const CellText Scattered = [](int i) { return Integer(i * 37 % 11); };
inline CellText ScatteredScaled(const char* exponent) {
    return [=](int i) { return Integer(i * 37 % 11) + "E" + exponent; };
}
inline CellText Constant(const char* text) {
    return [=](int) { return std::string(text); };
}

// Digits of a pseudo-random sample, the same on every run.
inline CellText Random(unsigned seed, const std::function<std::string(std::mt19937&)>& text) {
    auto values = std::make_shared<std::vector<std::string>>();
    std::mt19937 random(seed);
    for (int row = 0; row < SampleSize; ++row) values->push_back(text(random));
    return [values](int i) { return (*values)[i - 1]; };
}

inline std::string Digits(std::mt19937& random, int count) {
    std::string digits;
    for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + random() % 10);
    return digits;
}

// Cells of a thousand digits at scales 10^-1200, 1 and 10^1200: sums and products of
// thousands of digits, as the import lets a sample have them.
inline std::string LongCell(std::mt19937& random) {
    const char* scales[] = {"E-1200", "", "E1200"};
    return Integer(1 + random() % 9) + "," + Digits(random, 999) + scales[random() % 3];
}

// 5^(1300 + i)·10^-1500 in x: mantissas that are high powers of 5 over high powers of 10.
inline std::string PowerOfFive(int row) {
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 5, static_cast<unsigned long>(1300 + row));
    return power.get_str() + "E-1500";
}

// y follows x with a share `follow` (in tenths) and its own noise.
inline Sample Correlated(const char* name, unsigned seed, int follow, const char* exponent) {
    auto x = std::make_shared<std::vector<long long>>();
    auto y = std::make_shared<std::vector<long long>>();
    std::mt19937 random(seed);
    for (int row = 0; row < SampleSize; ++row) {
        x->push_back(static_cast<long long>(random() % 20001) - 10000);
        y->push_back(follow * x->back() + static_cast<long long>(random() % 2001) - 1000);
    }
    const std::string e = exponent;
    return {name, [x, e](int i) { return Integer((*x)[i - 1]) + "E" + e; },
            [y, e](int i) { return Integer((*y)[i - 1]) + ",5E" + e; }};
}

// y = 0,644·x + c·v with v orthogonal to the ones and to x: r is 0,644 to about 12 digits,
// the worked example of real coursework.
inline Sample CorrelationOf0644() {
    std::array<double, SampleSize> v{};
    double sv = 0, svx = 0, sxx = 0;
    for (int i = 1; i <= SampleSize; ++i) v[i - 1] = (i * 7919) % 50 - 24.5;
    for (int i = 1; i <= SampleSize; ++i) sv += v[i - 1];
    for (int i = 1; i <= SampleSize; ++i) v[i - 1] -= sv / SampleSize;
    for (int i = 1; i <= SampleSize; ++i) {
        svx += v[i - 1] * (i - 25.5);
        sxx += (i - 25.5) * (i - 25.5);
    }
    double vv = 0;
    for (int i = 1; i <= SampleSize; ++i) {
        v[i - 1] -= svx / sxx * (i - 25.5);
        vv += v[i - 1] * v[i - 1];
    }
    const double r = 0.644;
    const double c = r * std::sqrt(sxx) * std::sqrt(1 / (r * r) - 1) / std::sqrt(vv);
    auto y = std::make_shared<std::vector<std::string>>();
    for (int i = 1; i <= SampleSize; ++i) {
        char text[64];
        std::snprintf(text, sizeof text, "%.15f", r * i + c * v[i - 1]);
        std::string cell = text;
        cell[cell.find('.')] = ',';
        y->push_back(cell);
    }
    return {"CorrelationOf0644", RowX, [y](int i) { return (*y)[i - 1]; }};
}

inline const std::vector<Sample>& SolutionSamples() {
    static const std::vector<Sample> samples = {
        // The main window's calculation tests.
        {"Linear", RowX, RowY},
        {"AllXEqual", Constant("3"), RowY},
        {"AllYEqual", RowX, Constant("7")},
        {"ProductOverflows", [](int i) { return i == 1 ? "1E4000" : Integer(i); }, RowY},
        {"DeviationSquaresUnderflow", Scaled("-2480"), RowX},
        {"SlopeOverflows", Scaled("-2470"), Scaled("2463")},
        {"XIsOneTenth", Constant("0,1"),
         [](int i) {
             const int v = 37 * i;
             return Integer(v / 100) + (v % 100 < 10 ? ",0" : ",") + Integer(v % 100);
         }},
        {"YIsNearlyOneThird", RowX, Constant("0,3333333333333333333")},
        {"XIsTiny", Constant("1,1E-4000"), RowY},
        {"LinearAtOneBillion", [](int i) { return Integer(1000000000 + i); },
         [](int i) { return Integer(2000000001 + 2 * i); }},
        {"ScatteredAtOneBillion", [](int i) { return Integer(1000000000 + i); },
         [](int i) { return Integer(i * 37 % 11) + ",25"; }},
        {"TwoValuesOfX", [](int i) { return Integer(i <= 25 ? 1000000000 : 1000000001); },
         [](int i) { return Integer(i) + ",5"; }},
        {"NegativeQuarters",
         [](int i) { return "-1000000000000," + std::string(i % 2 ? "75" : "25"); },
         [](int i) { return Integer(3 * i) + ",1"; }},
        {"BothNear1E2000", Scaled("2000"), ScatteredScaled("2000")},
        {"XNear1E2000YNear1EMinus2000", Scaled("2000"), ScatteredScaled("-2000")},
        // Generated across magnitudes.
        {"OffsetOf1E12",
         Random(1, [](auto& g) { return "1000000000" + Digits(g, 3) + "," + Digits(g, 2); }),
         Random(2, [](auto& g) { return "-1000000000" + Digits(g, 3) + "," + Digits(g, 3); })},
        {"SpreadOf1EMinus8", Random(3, [](auto& g) { return "5,0000000" + Digits(g, 2); }),
         Random(4, [](auto& g) { return "-0,00000001" + Digits(g, 3); })},
        {"NegativeSmall", Random(5, [](auto& g) { return "-" + Digits(g, 4) + "E-300"; }),
         Random(6, [](auto& g) { return "-0," + Digits(g, 5); })},
        {"MixedSignsAndScales",
         Random(7,
                [](auto& g) {
                    return (g() % 2 ? "-" : "") + Digits(g, 3) + "E" +
                           Integer(static_cast<int>(g() % 11) - 5);
                }),
         Random(8,
                [](auto& g) { return (g() % 2 ? "-" : "") + Digits(g, 6) + "," + Digits(g, 2); })},
        Correlated("StrongPositive", 9, 30, "0"),
        Correlated("StrongNegative", 10, -30, "-5"),
        Correlated("WeakAtLargeScale", 11, 1, "300"),
        Correlated("Uncorrelated", 12, 0, "2"),
        CorrelationOf0644(),
        // Edge samples.
        {"BothEqual", Constant("2,5"), Constant("-4")},
        {"FunctionalDecreasing", RowX, [](int i) { return Integer(100 - 3 * i); }},
        {"NearlyFunctional", RowX,
         [](int i) { return i == 1 ? std::string("3,00000000000000000001") : Integer(2 * i + 1); }},
        {"NearlyUncorrelated", RowX,
         [](int i) {
             const std::string square = Integer((2 * i - 51) * (2 * i - 51));
             return i == 7 ? square + ",000000000000000000000000000001" : square;
         }},
        {"ZeroCorrelation", [](int i) { return Integer(i); },
         [](int i) { return Integer((2 * i - 51) * (2 * i - 51)); }},
        // Long cells.
        {"LongCells", Random(13, LongCell), Random(14, LongCell)},
        // y is x shuffled: r is rational with a denominator of thousands of digits, and so is p.
        {"LongCellsShuffled", Random(15, LongCell),
         [x = Random(15, LongCell)](int i) { return x(i * 7 % 50 + 1); }},
        {"PowersOfFive", PowerOfFive, Random(16, LongCell)},
    };
    return samples;
}
