#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tests/soak/KillPoint.h"

// One run of the game by the robot player, in this process, headless through the test driver: the
// game on `dataDir` against `serverUrl`, `steps` seeded actions, the invariants after every step.
// Prints one line per step ("step N ACTION"), "days D" as simulated time passes and
// "violation STEP: WHAT" for every broken rule, so that a run killed at any instant still tells what it
// did; after every step also "ledger F E" (feathers and eggs as the screens showed them) and
// "units ..." (the database's food and trap units); at the end "longest frame SECONDS" and
// "booked F E F E" (feathers and eggs credited, then charged). Main thread only.
struct PlayerOptions {
    uint32_t seed = 1;
    int session = 0;
    int steps = 100;
    std::string dataDir;
    std::string resourceDir;
    std::string serverUrl;
    // Seconds the wall clock starts away from now (the clock jumping forwards or backwards).
    double clockShift = 0;
    // The faults of this run explain error popups, missing pictures or failed writes.
    bool serverFaults = false;
    bool contentFaults = false;
    bool diskFull = false;
    // The full disk is a file size limit a little above the database's size (where no small disk can
    // be mounted for the data folder).
    bool fileSizeLimit = false;
    // A screenshot after every step goes here when set.
    std::string shotsDir;
    // The process kills itself here ("killed at ..." after "kill-coins F E" and, unless inside a commit,
    // "kill-units ...": what was stored at that instant).
    std::optional<KillPoint> killAt;
    // Where the player keeps its game's time for the server's answers (see SoakClock.h); none when empty.
    std::string clockFile;
};

// 0 when every invariant held, 1 otherwise, 3 when the game could not start.
int playSession(const PlayerOptions& options);
