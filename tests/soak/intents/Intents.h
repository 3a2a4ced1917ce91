#pragma once

#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "AreaPlayer.h"

namespace engine::testing {
class Driver;
}

// The robot's purposes, screen by screen: on the map it opens an area and a stage, the book, the gacha,
// the shop or the owner panel, or lets hours pass; on a stage it lays food and a trap, waits for birds,
// springs the trap by its gesture and takes the result; pages and popups that only say OK are read.
// Every choice comes from `random`, so the same seed makes the same choices. Main thread only.
class Intents {
public:
    using Say = std::function<void(const std::string&)>;
    // What the robot does itself: hours passing with the game in the background, and closing and
    // reopening the game.
    struct Hooks {
        std::function<void(double seconds)> passTime;
        std::function<void()> reopen;
        // Sets the device clock right after the game said it is wrong.
        std::function<void()> setClockRight;
    };

    Intents(engine::testing::Driver& driver, std::mt19937& random, Say say, Hooks hooks);

    // One purposeful action for the screen that is up; what it was, or "" when none fits the screen.
    std::string step();
    // Reads the head bar's eggs, which the gacha's choice of a play needs.
    void look();

private:
    // By screen (MapIntents.cpp, StageIntents.cpp, MenuIntents.cpp).
    std::string answerError();
    std::string onOverlay();
    std::string onMap();
    std::string onStage();
    std::string openArea();
    std::string openStage();
    std::string answerStagePopup();
    std::string openSection(int item, const char* name);
    std::string openShop();
    std::string layTrap();
    std::string waitAndSpring();
    std::string takeResult();
    std::string leaveStage();
    std::string readMission();
    // A tap on one of the items of the popup `tag` in front.
    std::string answerPopup(const std::string& tag);
    std::string readBook();
    std::string turnGacha();
    std::string buyInShop();
    std::string changeNickname();

    void did(const std::string& what, int times = 1);
    bool shown(const std::string& path) const;
    bool enabledAt(const std::string& path) const;
    bool tapAndWait(const std::string& path, double seconds);
    // A guide's pointer is shown (the first play's lessons).
    bool guided() const;
    // The first play's pointer: a tap on what it points at, when nothing is in front of it.
    std::string followPointer(const std::string& layer);
    // The numbers N of the shown, enabled items matching `pattern` whose parent is tagged
    // `parentBase` + N (the area, stage and list entries), in ascending order.
    std::vector<int> numberedItems(const std::string& pattern, int parentBase) const;
    // Mostly the last (the newest area or stage), otherwise any.
    int frontier(const std::vector<int>& numbers);
    int below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random_); }
    // An index by weight.
    size_t weighted(std::initializer_list<int> weights) { return weighted(std::vector<int>(weights)); }
    size_t weighted(const std::vector<int>& weights);

    engine::testing::Driver& d_;
    std::mt19937& random_;
    Say say_;
    Hooks hooks_;
    AreaPlayer player_;
    int names_ = 0;
    // The head bar's eggs after the last step; -1 while no head bar was up.
    long shownEggs_ = -1;
    // Trap list entries found locked in this session.
    std::set<int> lockedTraps_;
};
