#pragma once

#include <string>
#include <vector>

#include "StageFixture.h"

class GameLayer;
namespace engine {
class Node;
}

// A stage screen without food (no arrivals), opened on demand, with every StageSeams opener replaced
// by a recorder that returns a plain colour layer, and the log captured.
class BarsTest : public StageTest {
protected:
    BarsTest();
    ~BarsTest() override;

    GameLayer* openStage(int area = 1, int stage = 1);
    // Stores a caught bird of each kind.
    void catchKinds(const std::vector<int>& kinds);
    // Stores `count` caught birds of kind 1 at once.
    void storeCatches(int count);
    // The label inside badge `index`, or null.
    engine::Node* badgeLabel(int index);
    std::string text(const std::string& tagPath);
    bool enabled(const std::string& tagPath);
    bool logged(const std::string& part) const;

    std::vector<std::string> calls;
    std::vector<std::string> logLines;
};
