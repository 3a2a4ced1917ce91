/*
 * Checks what the director does between and during frames: swapping scenes, blocking input in
 * transitions, running calls from other threads, holding time, mapping window pixels and deciding
 * when to draw. Each test makes its own driver, hands it a scene and then steps frames. The
 * director is a single shared instance, so the tests reach it directly for requests and read its
 * state after the frames have run. Most requests take effect only in the next frame, which is why
 * the checks come in pairs around a step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "engine/core/Director.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/Layer.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"
#include "engine/testing/Driver.h"

using namespace engine;

// The old scene stays current until a frame has run, so code that asks for the swap can finish its
// work in it. The weak token shows the clean-up without touching the old node, which may be freed
// by then.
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

// The new scene counts as running from the first frame of the fade, yet its listeners get no
// touches until the fade is over. After one frame and 0.9 s the fade is still on; another 0.1 s
// takes it past one second.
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
        // Always true, so the listener claims the touch; the counter goes up as a side effect of
        // the test.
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
    // Joining first makes sure that the call is already queued, so a count of 0 shows that it
    // waits for a frame. The counter is then changed only on this thread.
    worker.join();
    EXPECT_EQ(ran, 0);
    driver.frames(1);
    EXPECT_EQ(ran, 1);
}

// Frames go on while animation is stopped, but the timer does not fire. The final count is 5 and
// not 10, so the held frames are not made up for afterwards.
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

// Window pixels count down from the top and design points up from the bottom, so pixel (0, 1136)
// is the design's origin. In the wide window the scale is 1 and each bar is (1000 - 320) / 2 = 340
// pixels, so pixel 500 becomes point 160 and the top row becomes 568.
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

// The window loop draws only frames that may look different; a still screen costs no drawing.
TEST(Director, RedrawIsNeededOnlyWhenSomethingMovedOrCameIn) {
    engine::testing::Driver driver;
    Scene* scene = Scene::create();
    Node* node = Node::create();
    scene->addChild(node);
    driver.runScene(scene);
    Director& director = Director::instance();
    auto drawn = [&] {
        // What the window loop does after each frame.
        auto renderer = createOffscreenRenderer(64, 64);
        // Asked before drawing, because drawing the scene settles the request; a second ask
        // without changes must then say no.
        const bool needed = director.needsRedraw();
        if (needed) director.drawScene(*renderer);
        return needed;
    };
    driver.frames(1);
    EXPECT_TRUE(drawn()) << "a new scene is drawn";
    driver.frames(1);
    EXPECT_FALSE(drawn()) << "nothing moves";

    node->runAction(MoveBy::create(0.1f, Vec2(10, 0)));
    int frames = 0;
    // A move of 0.1 s spans 6 frames. The upper limit of 8 leaves room for the frame that finishes
    // it but not for drawing on through all 20.
    for (int i = 0; i < 20; ++i) {
        driver.frames(1);
        frames += drawn();
    }
    EXPECT_GE(frames, 6) << "every frame of the move is drawn";
    EXPECT_LE(frames, 8) << "and none after it";

    // A timer every second draws once a second, not every frame.
    node->schedule([](float) {}, 1.0f, "tick");
    frames = 0;
    // 120 frames are two seconds, so the timer fires twice and only those two frames are drawn.
    for (int i = 0; i < 120; ++i) {
        driver.frames(1);
        frames += drawn();
    }
    EXPECT_EQ(frames, 2);
    // Left running, the timer could ask for a draw during the input cases and spoil their "nothing
    // after" check.
    node->unschedule("tick");

    struct Input {
        const char* what;
        std::function<void()> deliver;
    } inputs[] = {
        {"touch", [&] { driver.tap(Vec2(5, 5)); }},
        {"key", [&] { director.keyReleased(KeyCode::Back); }},
        {"queued call", [&] { director.runOnMainThread([] {}); }},
        {"window exposed", [&] { director.setNeedsRedraw(); }},
    };
    for (const Input& input : inputs) {
        // Uses up whatever the previous case left pending, so the next draw can only come from
        // this input.
        driver.frames(2);
        drawn();
        input.deliver();
        driver.frames(1);
        // No listener is registered for these inputs, and the queued call is empty: their arrival
        // alone asks for a draw, since the director cannot know what a handler changed.
        EXPECT_TRUE(drawn()) << input.what;
        driver.frames(1);
        EXPECT_FALSE(drawn()) << "after " << input.what;
    }
}
