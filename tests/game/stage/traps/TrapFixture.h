#pragma once

#include <utility>
#include <vector>

#include "StageFixture.h"
#include "engine/core/Types.h"

class GameLayer;

// Pull, swipe, tap or drop as the trap number asks (the load check for 13 and 14).
void makeGesture(StageWorld& world, GameLayer* stage, int trap);

// The release of the trap's type, called directly.
void release(GameLayer* stage, int trap);
// Frames until the release handed over to the result (at most 10 s).
int framesToHandover(StageWorld& world, GameLayer* stage);

// Stage 1-1 with food and one trap laid, the birds given stored just now; the trap's own gesture made
// through the driver's touches.
class TrapStage : public StageTest {
protected:
    using Flock = std::vector<std::pair<int, engine::Vec2>>;

    GameLayer* openTrap(int trap, const Flock& birds = {}, int food = 1);
    void gesture(int trap) { makeGesture(world, stage, trap); }
    // A release ran: the trap is sprung and the modal layer of the release is up.
    bool released() const;

    GameLayer* stage = nullptr;
};
