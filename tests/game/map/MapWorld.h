#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameDataFolder.h"
#include "engine/testing/Driver.h"

class MapLayer;

// A fresh player on the generated content: a temporary data folder with the master files imported,
// the atlases loaded, the clock fixed in Japan's time zone, seeded random draws, sound on, and the
// map's outside screens replaced by a recorder of their calls.
class MapWorld : public ::testing::Test {
protected:
    static constexpr const char* kStart = "2016-09-06 12:00:00";

    MapWorld();
    // With more master files imported than the map's own (names of the download list).
    explicit MapWorld(const std::vector<std::string>& moreMasterFiles);
    ~MapWorld() override;

    // Replaces the master rows of one area with CSV lines in the stage file's column order.
    void replaceStages(int area, const std::vector<std::string>& lines);
    // An unlocked stage, cleared or not, with its records.
    void unlock(int area, int stage, bool cleared = false, int money = 0, int kinds = 0, int sum = 0);
    // Builds a new map scene on the stored settings and returns its layer.
    MapLayer* open();
    // Opens the area view of `area` directly (as after returning from a stage).
    MapLayer* openArea(int area);
    MapLayer* map() const;
    void exec(const std::string& sql);
    int number(const std::string& sql);
    bool played(const std::string& effect) const;
    int countCalls(const std::string& call) const;

    engine::testing::Driver& driver() { return *driver_; }
    // The data folder, ending with '/'.
    const std::string& dataPath() const { return folder_.path(); }
    std::vector<std::string> calls;

private:
    GameDataFolder folder_;
    std::unique_ptr<engine::testing::Driver> driver_;
};

// "a,b,c" of a stage row: area, stage, kinds, bird sum, terms, last, stars, position.
std::string stageLine(int area, int stage, int birdSum, const std::string& last, int x, int y,
                      const std::string& terms = "bird,1,1,sum", const std::string& stars = "20,2,2");
