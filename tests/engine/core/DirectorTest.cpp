#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/testing/Driver.h"

using namespace engine;

TEST(Director, ReplaceTakesEffectNextFrameAndCleansUpTheOldScene) {
    engine::testing::Driver driver;
    Scene* first = Scene::create();
    Node* old = Node::create();
    first->addChild(old);
    driver.runScene(first);
    std::weak_ptr<void> token = old->lifeToken();
    Scene* second = Scene::create();
    Director::instance().replaceScene(second);
    EXPECT_EQ(Director::instance().getRunningScene(), first);
    driver.frames(1);
    EXPECT_EQ(Director::instance().getRunningScene(), second);
    EXPECT_TRUE(token.expired());
}

TEST(Director, FadeTransitionsLastOneSecondAndBlockInput) {
    for (TransitionKind kind : {TransitionKind::Fade, TransitionKind::FadeTiles}) {
        engine::testing::Driver driver;
        driver.runScene(Scene::create());
        Scene* next = Scene::create();
        Director::instance().replaceScene(next, kind);
        driver.frames(1);
        EXPECT_TRUE(Director::instance().isInTransition());
        EXPECT_EQ(Director::instance().getRunningScene(), next);
        int touches = 0;
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [&touches](Touch*, Event*) { return ++touches > 0; };
        Director::instance().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, next);
        driver.tap(Vec2(10, 10));
        EXPECT_EQ(touches, 0);
        driver.advance(0.9);
        EXPECT_TRUE(Director::instance().isInTransition());
        driver.advance(0.1);
        EXPECT_FALSE(Director::instance().isInTransition());
        driver.tap(Vec2(10, 10));
        EXPECT_EQ(touches, 1);
    }
}

TEST(Director, RunOnMainThreadRunsQueuedCallsInTheNextFrame) {
    engine::testing::Driver driver;
    driver.runScene(Scene::create());
    int ran = 0;
    std::thread worker([&] { Director::instance().runOnMainThread([&] { ++ran; }); });
    worker.join();
    EXPECT_EQ(ran, 0);
    driver.frames(1);
    EXPECT_EQ(ran, 1);
}

TEST(Director, StoppedAnimationHoldsGameTime) {
    engine::testing::Driver driver;
    Scene* scene = Scene::create();
    driver.runScene(scene);
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, "tick");
    Director::instance().stopAnimation();
    driver.frames(5);
    EXPECT_EQ(ticks, 0);
    Director::instance().startAnimation();
    driver.frames(5);
    EXPECT_EQ(ticks, 5);
}

TEST(Director, WindowPixelsMapToDesignPointsWithLetterboxing) {
    engine::testing::Driver driver;
    Director& d = Director::instance();
    d.setFrameSize(Size(640, 1136));
    Vec2 p = d.convertToDesign(Vec2(0, 1136));
    EXPECT_NEAR(p.x, 0, 1e-3);
    EXPECT_NEAR(p.y, 0, 1e-3);
    // A wider window: the design area is centred with bars left and right.
    d.setFrameSize(Size(1000, 568));
    p = d.convertToDesign(Vec2(500, 0));
    EXPECT_NEAR(p.x, 160, 1e-3);
    EXPECT_NEAR(p.y, 568, 1e-3);
    auto box = d.letterbox(Size(1000, 568));
    EXPECT_FLOAT_EQ(box.pixelsPerPoint, 1);
    EXPECT_FLOAT_EQ(box.offsetPixels.x, 340);
}
