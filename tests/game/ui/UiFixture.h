#pragma once

#include <gtest/gtest.h>

#include "engine/core/Layer.h"
#include "engine/testing/Driver.h"

// A screen with one button of its own at kButtonAt, counting its presses.
class Screen : public engine::Layer {
public:
    static constexpr int kMenuTag = 5;
    static inline const engine::Vec2 kButtonAt{60, 100};
    static Screen* create();
    bool init() override;
    int presses = 0;
};

// The headless driver running a Screen, with plain stand-ins for the popup pictures (the popups'
// geometry is what is tested, not the artwork).
class UiTest : public ::testing::Test {
protected:
    void SetUp() override;
    engine::Vec2 centreOf(const std::string& tagPath);

    engine::testing::Driver driver_;
    Screen* screen_ = nullptr;
};
