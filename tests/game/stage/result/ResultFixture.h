#pragma once

#include <string>
#include <utility>
#include <vector>

#include "StageFixture.h"
#include "engine/core/Types.h"

class GameLayer;

// A stage with food and a trap laid and birds stored just now; the tree-fail lesson already seen (it
// would hand over to the hourglass popup of a later part), and the first failure's page too. Birds are caught by marking their sprites
// held and the result is entered as the releases enter it. The log is captured; the trap selection
// opener records its calls.
class ResultTest : public StageTest {
public:
    using Flock = std::vector<std::pair<int, engine::Vec2>>;

protected:
    ResultTest();
    ~ResultTest() override;

    // `cleared`: the stage was cleared before (no clear popup, status 0).
    GameLayer* openWith(const Flock& birds, int food = 1, int trap = 1, int area = 1, int stageNo = 1,
                        bool cleared = false);
    void hold(const std::vector<int>& tags);
    // The trap springs and its timer hands over to the result; then `seconds` of play.
    void settle(double seconds = 10);
    std::string text(const std::string& tagPath);
    bool logged(const std::string& part) const;
    int count(const std::string& where);
    int effects(const std::string& name) const;

    GameLayer* stage = nullptr;
    std::vector<std::string> logLines;
    std::vector<std::string> calls;
};
