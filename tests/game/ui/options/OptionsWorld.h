#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameDataFolder.h"
#include "engine/testing/Driver.h"

namespace engine {
class Layer;
}

// The option screens over a plain screen, on the generated pictures and resources, with sound on and
// every host command recorded as "title message".
class OptionsWorld : public ::testing::Test {
protected:
    OptionsWorld();
    ~OptionsWorld() override;

    // A new plain screen, and one with the option menu on it (tag 996).
    void openScreen();
    void openOptions();
    // Presses an item of the option menu and lets its overlay appear.
    void press(int item);
    int count(const std::string& sound) const;
    std::string text(const std::string& path) const;

    engine::Layer* screen_ = nullptr;
    std::vector<std::string> commands;
    std::unique_ptr<engine::testing::Driver> driver_;

private:
    GameDataFolder folder_{"birds-options", "2016-09-06 12:00:00", {}};
};
