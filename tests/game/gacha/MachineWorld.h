#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameDataFolder.h"
#include "engine/testing/Driver.h"

class GachaLayer;
class MapLayer;

// A player on the generated content with the prize table imported, on the map, with the machine
// installed as the map's gacha; tutorial pages asked of the map are recorded ("tutorial N").
class MachineWorld : public ::testing::Test {
protected:
    static constexpr const char* kStart = "2016-09-06 12:00:00";

    MachineWorld();
    ~MachineWorld() override;

    MapLayer* openMap();
    // The machine opened as the menu bar opens it (997), on the running map.
    GachaLayer* openGacha();
    GachaLayer* gacha();
    // Taps a play of the choice popup (0 bonus, 1 one draw, 2 five draws) and waits for the popup to go.
    void choose(int play);
    // Touch moves round the dial: `steps` moves of `degrees` each (negative: clockwise).
    void turnDial(int steps, float degrees);
    // One touch moving through these angles round the dial's centre, from 90 degrees.
    void moveOnDial(const std::vector<float>& angles);
    // Waits until `count` prize popups are shown.
    bool waitForPopups(int count);
    // Taps the OK of the top prize popup.
    void confirmTopPrize();
    int number(const std::string& sql);
    void exec(const std::string& sql);
    void restart();
    engine::testing::Driver& driver() { return *driver_; }
    const std::string& dataPath() const { return folder_.path(); }
    std::vector<std::string> calls;

private:
    GameDataFolder folder_{
        "birds-gacha",
        kStart,
        {"bird_kinds.csv", "stage.csv", "trap.csv", "food.csv", "level.csv", "gacha_prize.csv"}};
    std::unique_ptr<engine::testing::Driver> driver_;
};
