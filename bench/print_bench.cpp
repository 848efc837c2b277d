// SPDX-License-Identifier: GPL-3.0-or-later

// sample2d --print on one file, as a whole process, against a process linked to the same Qt
// libraries that only starts and exits (print_bench_baseline beside this file).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::filesystem::path BesideThisBenchmark(const char* name) {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
}

// x = 1..50 and y = 2x + 1, as the export writes it.
std::string SampleFile() {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("print_bench_" + std::to_string(getpid()));
    std::ofstream file(path, std::ios::binary);
    file << "heading\r\n(note)\r\n \r\n";
    for (int row = 1; row <= 50; ++row) file << row << "\t" << 2 * row + 1 << "\r\n";
    return path.string();
}

// Runs the command to its end with its output thrown away; false when it did not exit with 0.
bool RunToExit(std::vector<std::string> command) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& argument : command) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const bool started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return started && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

void RunRepeatedly(benchmark::State& state, const std::vector<std::string>& command) {
    // Neither process may need a display.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("QT_QPA_PLATFORM");
    for (auto _ : state) {
        if (!RunToExit(command)) {
            state.SkipWithError("the process failed");
            return;
        }
    }
}

void BM_QtLinkedProcessStartsAndExits(benchmark::State& state) {
    RunRepeatedly(state, {BesideThisBenchmark("print_bench_baseline").string()});
}

void BM_PrintOneFile(benchmark::State& state) {
    const std::string file = SampleFile();
    RunRepeatedly(state, {SAMPLE2D_PROGRAM, "--print", file});
    std::filesystem::remove(file);
}

}  // namespace

BENCHMARK(BM_QtLinkedProcessStartsAndExits)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PrintOneFile)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
