/*
 * Checks how one screen hands over to another through an installed maker function. Without a maker
 * the request is logged and the running scene stays; with one, the scene it makes takes over after
 * the transition. Makers and the log sink live outside the fixture, so it resets both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/svc/Log.h"
#include "engine/testing/Driver.h"
#include "game/ui/SceneSeams.h"

using scene_seams::Screen;

class SceneSeams : public ::testing::Test {
protected:
    SceneSeams() {
        // The sink captures this fixture, so it must not outlive it.
        engine::setLogSink([this](const std::string& line) { log_.push_back(line); });
        driver_.runScene(running_);
    }
    ~SceneSeams() override {
        // Done in the destructor body, before the members go: log_ is destroyed ahead of driver_,
        // and a line logged while the driver shuts down would otherwise reach a dead vector.
        engine::setLogSink(nullptr);
        scene_seams::install(Screen::Stage, nullptr);
    }

    engine::testing::Driver driver_;
    engine::Scene* running_ = engine::Scene::create();
    std::vector<std::string> log_;
};

TEST_F(SceneSeams, AHandOverWithoutAMakerSaysSoAndTheRunningScreenStays) {
    scene_seams::install(Screen::Stage, nullptr);
    scene_seams::replace(Screen::Stage, engine::TransitionKind::FadeTiles, 1.0f);
    // Outlasts the 1 s transition, so a scene change would be complete by now.
    driver_.advance(2);
    EXPECT_EQ(driver_.runningScene(), running_);
    EXPECT_EQ(log_, (std::vector<std::string>{"scenes: no stage screen yet"}));
}

TEST_F(SceneSeams, AHandOverRunsANewSceneOfTheInstalledMaker) {
    std::vector<engine::Scene*> made;
    // The maker refers to a local vector; the fixture's destructor uninstalls it after the test.
    scene_seams::install(Screen::Stage, [&made] {
        made.push_back(engine::Scene::create());
        return made.back();
    });
    scene_seams::replace(Screen::Stage, engine::TransitionKind::FadeTiles, 1.0f);
    driver_.advance(2);
    // One hand-over must call the maker exactly once.
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(driver_.runningScene(), made[0]);
    EXPECT_TRUE(log_.empty());
}
