#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "GameDataFolder.h"
#include "engine/testing/Driver.h"

class GameLayer;
class Birds;

// A fresh data folder with the shipped master data imported and the generated pictures, bird atlases and
// sounds as resources; the clock fixed at kStart in JST and both random hooks seeded. The headless
// driver runs the stage screen.
class StageWorld {
public:
    static constexpr const char* kStart = "2016-09-06 12:00:00";

    StageWorld();
    ~StageWorld();
    StageWorld(const StageWorld&) = delete;
    StageWorld& operator=(const StageWorld&) = delete;

    const std::string& path() const { return folder_.path(); }
    // Unlocks the stage and lays food (0: none) and a trap number (0: none) on it.
    void prepareStage(int area, int stage, int food, int trap = 0);
    // Stores a live bird directly, dated `date` (local time).
    void addBird(int area, int stage, int kind, int x, int y, const std::string& date = kStart,
                 int addMinute = 0);
    // Opens the stage screen of the settings' area and stage; nullptr when it did not come up.
    GameLayer* open(int area, int stage);
    GameLayer* stage() const;

    // SQL against the game database file, beside the game's own connection.
    int number(const std::string& sql);
    void exec(const std::string& sql);

    engine::testing::Driver& driver() { return *driver_; }

private:
    GameDataFolder folder_{"birds-stage",
                           kStart,
                           {"bird_kinds.csv", "stage.csv", "trap.csv", "food.csv", "level.csv", "block.csv"}};
    std::unique_ptr<engine::testing::Driver> driver_;
};

class StageTest : public ::testing::Test {
protected:
    StageWorld world;
};

// A local date `seconds` before the fixed clock's now.
std::string secondsAgo(double seconds);
// The node of bird `tag` on the field.
Birds* birdAt(GameLayer* stage, int tag);
