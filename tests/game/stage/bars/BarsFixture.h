#pragma once

#include <string>
#include <vector>

#include "StageFixture.h"

class GameLayer;

// A stage screen of area 1 stage 1 without food (no arrivals), opened on demand.
class BarsTest : public StageTest {
protected:
    GameLayer* openStage(int area = 1, int stage = 1);
    // Stores a caught bird of each kind.
    void catchKinds(const std::vector<int>& kinds);
    // The label inside badge `index`, or null.
    engine::Node* badgeLabel(int index);
};
