// SPDX-License-Identifier: GPL-3.0-or-later
#include "solution/exact_memory.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <new>
#include <random>

#include "solution/solution_document.h"
#include "stats/float_env.h"
#include "stats/number_text.h"

namespace {

// What a child under a limit of its address space ended in, as its exit status.
enum Outcome { Solved = 10, OutOfMemory = 11 };

// The address space the process holds now, in bytes.
rlim_t AddressSpace() {
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    statm >> pages;
    return pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

void LimitAddressSpaceTo(rlim_t bytes) {
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_AS, &limit);
}

// The worst sample the import accepts: every cell 4096 characters at 10^-4900, 1 or 10^4900.
SampleTable WorstSample() {
    std::mt19937 random(24);
    const char* scales[] = {"E-4900", "", "E4900"};
    SampleTable table;
    for (int row = 1; row <= SampleSize; ++row) {
        for (const int column : {SampleTable::ColumnX, SampleTable::ColumnY}) {
            const std::string scale = scales[random() % 3];
            std::string cell = std::to_string(1 + random() % 9) + ",";
            while (cell.size() + scale.size() < 4096)
                cell += static_cast<char>('0' + random() % 10);
            table.SetCell(column, row, cell + scale);
        }
    }
    return table;
}

// What `sample2d --steps` and `--steps --tsv` work out.
Outcome SolveAndShow(const SampleTable& table) {
    try {
        const WorkedSolution solution = WorkedSolution::Solve(table);
        RenderPlainText(BuildSolutionDocument(solution, 4));
        for (const QuantityInfo& info : AllQuantities()) {
            solution.Text(info.id, 4);
            solution.Scientific30(info.id);
        }
        return Solved;
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    }
}

bool SolvedOrOutOfMemory(int status) {
    return WIFEXITED(status) &&
           (WEXITSTATUS(status) == Solved || WEXITSTATUS(status) == OutOfMemory);
}

class MemoryLimit : public testing::Test {
protected:
    void SetUp() override {
#ifdef __SANITIZE_ADDRESS__
        GTEST_SKIP() << "AddressSanitizer reserves more address space than any of these limits";
#endif
        InitFloatEnvironment();
        SetDecimalMark(',');
        GTEST_FLAG_SET(death_test_style, "fast");
    }
};

// From no room at all to four times what the solution asks for: every child solves, or refuses
// with std::bad_alloc before GMP runs short, and none is ended by a signal.
TEST_F(MemoryLimit, EndsInTheSolutionOrInBadAlloc) {
    const SampleTable table = WorstSample();
    const auto underLimit = [&](rlim_t megabytes) {
        LimitAddressSpaceTo(AddressSpace() + (megabytes << 20));
        std::_Exit(SolveAndShow(table));
    };
    EXPECT_EXIT(underLimit(0), testing::ExitedWithCode(OutOfMemory), "");
    for (rlim_t megabytes = 2; megabytes <= 24; megabytes += 2) {
        EXPECT_EXIT(underLimit(megabytes), SolvedOrOutOfMemory, "") << megabytes << " MB more";
    }
    EXPECT_EXIT(underLimit(48), testing::ExitedWithCode(Solved), "");
}

TEST_F(MemoryLimit, RefusesBeforeItBegins) {
    const rlim_t limit = AddressSpace() + (1 << 20);
    EXPECT_EXIT(
        {
            LimitAddressSpaceTo(limit);
            try {
                RequireMemory(std::size_t{64} << 20);
            } catch (const std::bad_alloc&) {
                std::_Exit(OutOfMemory);
            }
            std::_Exit(Solved);
        },
        testing::ExitedWithCode(OutOfMemory), "");
}

// GMP cannot go on after a failed allocation: the process ends with the message and status 1.
TEST_F(MemoryLimit, AFailedAllocationInGmpEndsTheProcessWithTheMessage) {
    const rlim_t limit = AddressSpace() + (1 << 20);
    EXPECT_EXIT(
        {
            LimitAddressSpaceTo(limit);
            mpz_class power;
            mpz_ui_pow_ui(power.get_mpz_t(), 10, 100'000'000);
            std::_Exit(Solved);
        },
        testing::ExitedWithCode(EXIT_FAILURE), ": Out of memory\n$");
}

}  // namespace
