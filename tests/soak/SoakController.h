#pragma once

#include <cstdint>
#include <string>

// A soak of one seed: the real server behind a proxy that can spoil its answers, and robot players
// (this program again, in player mode) that play the game on one data folder session after session
// until `days` simulated days have passed, each session under a fault chosen by the seed. Between
// sessions, and after every kill, the data folder is checked as a restarted game would find it.
struct SoakOptions {
    uint32_t seed = 1;
    double days = 2;
    int stepsPerSession = 60;
    // This program, started again in player mode for each session.
    std::string program;
    std::string workDir;
    bool keepWork = false;
    // Screenshots of every step of every session go here when set.
    std::string shotsDir;
};

// 0 when every invariant held in every session; prints the figures and, on failure, how to replay.
int soak(const SoakOptions& options);
