#pragma once

#include <string>
#include <vector>

#include "StageFixture.h"
#include "engine/core/Types.h"

class GameLayer;
namespace engine {
class Node;
}

// A stage screen with tools handed out as stored units, its popups read and pressed through real
// touches, and the log captured.
class ItemsTest : public StageTest {
protected:
    ItemsTest();
    ~ItemsTest() override;

    GameLayer* openStage(int area, int stage, int food = 0, int trap = 0);
    void giveTools(int itemNo, int count);
    int tools(int itemNo);
    // The open modal popup (tag 994) of the stage, or null.
    engine::Node* popup() const;
    // Every label text under `node` (the popup when null), in tree order.
    std::vector<std::string> texts(engine::Node* node = nullptr) const;
    bool shows(const std::string& text, engine::Node* node = nullptr) const;
    // Taps the popup's button `tag` at its place on the screen; false when it is not there.
    bool pressPopupButton(int tag);
    // Taps the centre of a node on the screen.
    void tapOn(engine::Node* node);
    engine::Vec2 onScreen(engine::Node* node) const;
    engine::Node* obstacle(int index) const;
    int removedObstacles(int area, int stage);
    bool logged(const std::string& part) const;

    std::vector<std::string> logLines;
};
