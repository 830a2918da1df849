#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <functional>
#include <random>

// A saver killed at random moments: `rounds` times a child process runs saveForever(round)
// (which never returns) and is killed after up to 4 ms; then check(round) reads back what the
// disk holds. Stops at the first fatal failure.
inline void killWhileSaving(int rounds, unsigned seed, const std::function<void(int)>& saveForever,
                            const std::function<void(int)>& check) {
    std::mt19937 random(seed);
    for (int round = 0; round < rounds && !::testing::Test::HasFatalFailure(); ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            saveForever(round);
            ::_exit(0);
        }
        ::usleep(static_cast<useconds_t>(random() % 4000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        check(round);
    }
}
