// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

// What a timed process writes is thrown away, so that the terminal does not take part in the
// time; its errors stay visible unless they would flood the table.
enum class ThrownAway { Output, OutputAndErrors };

// Runs the command to its end; false when it did not exit with 0.
inline bool RunToExit(std::vector<std::string> command, ThrownAway thrown = ThrownAway::Output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (thrown == ThrownAway::OutputAndErrors) {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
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

// One whole process per iteration; the benchmark stops with an error at the first failed one.
inline void RunRepeatedly(benchmark::State& state, const std::vector<std::string>& command,
                          ThrownAway thrown = ThrownAway::Output) {
    for (auto _ : state) {
        if (!RunToExit(command, thrown)) {
            state.SkipWithError("the process failed");
            return;
        }
    }
}
