#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameDataFolder.h"
#include "engine/testing/Driver.h"

class GameLayer;
class MapLayer;

// A fresh player with every master file imported (the prize table too), the tutorial's map seam
// installed, sound on, and the map or a stage opened from the stored settings.
class TutorialWorld : public ::testing::Test {
protected:
    static constexpr const char* kStart = "2016-09-06 12:00:00";
    // The tutorial overlay and its pieces, as tag paths from the screen.
    static constexpr const char* kOverlay = "2001";
    static constexpr const char* kPanel = "2001/2000";
    static constexpr const char* kText = "2001/2000/333";
    static constexpr const char* kButton = "2001/2000/3400/3401";

    TutorialWorld();
    ~TutorialWorld() override;

    MapLayer* openMap();
    MapLayer* openArea(int area);
    // Unlocks the stage, lays food and a trap (0: none) and opens it.
    GameLayer* openStage(int area, int stage, int food = 0, int trap = 0);
    GameLayer* stage() const;
    MapLayer* map() const;

    // Overlays tagged 2001 directly on the running screen.
    int overlays() const;
    // The text of the page shown; "" without one.
    std::string page() const;
    // Taps the page's (or the OK) button and lets the press and the routing play.
    void tapPage();
    bool played(const std::string& effect) const;
    int number(const std::string& sql);
    void exec(const std::string& sql);

    engine::testing::Driver& driver() { return *driver_; }

private:
    GameDataFolder folder_{
        "birds-tutorial",
        kStart,
        {"bird_kinds.csv", "stage.csv", "trap.csv", "food.csv", "level.csv", "gacha_prize.csv", "block.csv"}};
    std::unique_ptr<engine::testing::Driver> driver_;
};
