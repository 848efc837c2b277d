// SPDX-License-Identifier: GPL-3.0-or-later
// The critical value t(0,975; k) worked out anew at 15 digits, as the first sample of each k
// costs it: for k = 48, for a thousand pairs and for the 100 000 pairs of the largest sample,
// whose whole --steps is to stay within a Python script's half a second. Target: well under
// 50 ms at every k. And the exact p of a rational |r| = (b − 1)/b for k = 99 998, where that
// may be a decimal fraction, for a few denominators b: its numbers are some k·log₂ b bits long.

#include <benchmark/benchmark.h>

#include "solution/critical_values.h"
#include "solution/refinement.h"
#include "solution/shown_digits.h"

namespace {

void BM_StudentCritical(benchmark::State& state) {
    const int freedom = static_cast<int>(state.range(0));
    for (auto _ : state) {
        RoundedDecimal rounded =
            RoundIrrational(MostShownDigits, [&](mpfi_ptr out, mpfr_prec_t bits) {
                WorkOutStudentCritical(out, freedom, false, bits);
            });
        benchmark::DoNotOptimize(rounded);
    }
}

BENCHMARK(BM_StudentCritical)->Arg(48)->Arg(1000)->Arg(99998)->Unit(benchmark::kMillisecond);

void BM_StudentPOfRational(benchmark::State& state) {
    const mpz_class denominator(static_cast<unsigned long>(state.range(0)));
    const mpq_class magnitude(denominator - 1, denominator);
    for (auto _ : state) {
        mpq_class p = StudentPOfRational(magnitude, 99998);
        benchmark::DoNotOptimize(p);
    }
}

BENCHMARK(BM_StudentPOfRational)
    ->Arg(7)
    ->Arg(77)
    ->Arg(1001)
    ->Arg(1024 * 243)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
