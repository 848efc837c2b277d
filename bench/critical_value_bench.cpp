// SPDX-License-Identifier: GPL-3.0-or-later
// The critical value t(0,975; k) worked out anew at 15 digits, as the first sample of each k
// costs it: for k = 48, for a thousand pairs and for the 100 000 pairs of the largest sample,
// whose whole --steps is to stay within a Python script's half a second. Target: well under
// 50 ms at every k.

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

}  // namespace

BENCHMARK_MAIN();
