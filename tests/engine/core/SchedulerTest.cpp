/*
 * Checks a node's timers by counting how often their callbacks run and when. The fixture runs a
 * scene holding one node, each test schedules callbacks on that node, and the driver then moves
 * time on by frames or seconds before the counts are compared. The expected numbers rest on a
 * driver frame of 1/60 s.
 */
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/testing/Driver.h"

using namespace engine;

namespace {
struct Schedules : ::testing::Test {
    engine::testing::Driver driver;
    Node* node = nullptr;
    void SetUp() override {
        Scene* scene = Scene::create();
        scene->addChild(Layer::create());
        node = Node::create();
        scene->getMainLayer()->addChild(node);
        driver.runScene(scene);
    }
};
}  // namespace

TEST_F(Schedules, IntervalFirstCallsOneIntervalLaterWithTheTimeSinceTheLastCall) {
    std::vector<std::pair<int, float>> calls;
    int frame = 0;
    // The callback captures the loop counter by reference, so each entry records the frame it ran
    // in; 0.5 s is 30 frames, hence calls in frames 30 and 60.
    node->schedule([&](float dt) { calls.emplace_back(frame, dt); }, 0.5f, "birdUpdate");
    for (frame = 1; frame <= 61; ++frame) driver.frames(1);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].first, 30);
    EXPECT_EQ(calls[1].first, 60);
    EXPECT_NEAR(calls[0].second, 0.5, 1e-4);
    // A frame longer than several intervals still gives one call, with all the time passed.
    calls.clear();
    // Frame 61 has already put 1/60 s on the timer after the call in frame 60, so this 2 s step
    // reports 2 + 1/60.
    Director::instance().mainLoop(2.0f);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(calls[0].second, 2.0 + 1.0 / 60, 1e-3);
}

TEST_F(Schedules, RepeatTakesTheTotalNumberOfCallsAndOnceRunsOnce) {
    int repeated = 0, once = 0;
    node->scheduleRepeat([&](float) { ++repeated; }, 0.1f, 3, 0.2f, "repeat");
    node->scheduleOnce([&](float) { ++once; }, 0.3f, "once");
    // One call by 0.25 s shows that the first comes at the 0.2 s delay itself, not one interval
    // later at 0.3 s.
    driver.advance(0.25);
    EXPECT_EQ(repeated, 1);
    driver.advance(2);
    EXPECT_EQ(repeated, 3);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(node->isScheduled("repeat"));
}

TEST_F(Schedules, PauseHoldsTimersAndUpdatesOfOneTargetOnly) {
    int mine = 0, other = 0;
    Node* sibling = Node::create();
    node->getParent()->addChild(sibling);
    node->schedule([&](float) { ++mine; }, "frame");
    sibling->schedule([&](float) { ++other; }, "frame");
    node->pause();
    driver.frames(10);
    EXPECT_EQ(mine, 0);
    EXPECT_EQ(other, 10);
    node->resume();
    driver.frames(1);
    EXPECT_EQ(mine, 1);
}

TEST_F(Schedules, CallbacksMayUnscheduleThemselvesAndAddNewOnesForTheNextFrame) {
    int first = 0, added = 0;
    node->schedule(
        [&](float) {
            ++first;
            node->unschedule("first");
            node->schedule([&](float) { ++added; }, "added");
        },
        "first");
    driver.frames(1);
    EXPECT_EQ(first, 1);
    // A callback added while the scheduler is running waits for the next frame, so the two frames
    // below give exactly two calls.
    EXPECT_EQ(added, 0);
    driver.frames(2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(added, 2);
}

TEST_F(Schedules, RescheduleOfAKeyReplacesIt) {
    int a = 0, b = 0;
    node->schedule([&](float) { ++a; }, 0.1f, "k");
    node->schedule([&](float) { ++b; }, 0.1f, "k");
    // 0.35 s holds three intervals of 0.1 s. The replaced callback must not get even one of them.
    driver.advance(0.35);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 3);
}
