/*
 * Runs actions on a node in a live scene and checks order, timing and end values. The fixture
 * builds a scene with a layer and a recording node, and each test starts actions on that node and
 * then moves time forward. Tests that care about one oversized step call the director's main loop
 * directly; the others go through the driver, which steps in frames of a sixtieth of a second.
 * Results are read back from the node's own properties, from logs filled by callbacks, or from the
 * recorded frame names.
 */
#include <gtest/gtest.h>

#include "engine/core/Actions.h"
#include "engine/core/AnimationCache.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/testing/Driver.h"

using namespace engine;

namespace {

// Remembers the frames it was told to show.
struct FrameNode : Node {
    static FrameNode* create() { return makeAutoreleased<FrameNode>(); }
    // Keeps every call in order, repeats included, so a test can count loops as well as see the
    // last frame.
    void setDisplayFrameByName(const std::string& name) override { shown.push_back(name); }
    std::vector<std::string> shown;
};

struct Actions : ::testing::Test {
    engine::testing::Driver driver;
    Node* node = nullptr;
    // The node has to sit under the running scene before a test starts, because actions of a node
    // outside it do not advance.
    void SetUp() override {
        Scene* scene = Scene::create();
        scene->addChild(Layer::create());
        node = FrameNode::create();
        scene->getMainLayer()->addChild(node);
        driver.runScene(scene);
    }
};

}  // namespace

// The sequence lasts 4 seconds: move 1, delay 2, move 1. The first step of 2.5 ends inside the
// delay, half a second before "c". The second step of 10 covers the rest, and time left over from
// one action must flow into the next within the same step.
TEST_F(Actions, OneLargeStepRunsASequenceInOrderAndExactly) {
    std::vector<std::string> log;
    auto mark = [&](const char* s) { return CallFunc::create([&log, s] { log.push_back(s); }); };
    node->runAction(Sequence::create(mark("a"), MoveTo::create(1, Vec2(10, 0)), mark("b"),
                                     DelayTime::create(2), mark("c"), MoveBy::create(1, Vec2(0, 10)),
                                     mark("d"), nullptr));
    Director::instance().mainLoop(2.5f);
    // Passing "b" in the same step shows that the instant call runs as soon as the move before it
    // ends, not a frame later.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(node->getPosition(), Vec2(10, 0));
    Director::instance().mainLoop(10);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// At 60 frames a second 0.45 s is 27 frames, so rounding errors in the summed time must not push
// the call to frame 28. A zero delay still needs one frame, since actions advance only when a
// frame runs.
TEST_F(Actions, DelaysEndOnTheFrameTheirTimeIsReached) {
    struct Case {
        float delay;
        int frames;
    };
    for (Case c : {Case{0.45f, 27}, Case{0.5f, 30}, Case{1.0f, 60}, Case{0.0f, 1}}) {
        int firedAt = -1;
        int frame = 0;
        node->runAction(
            Sequence::create(DelayTime::create(c.delay), CallFunc::create([&] { firedAt = frame; })));
        // The limit of 200 frames ends the loop if the call never fires; firedAt then stays -1 and
        // the check fails instead of hanging.
        while (firedAt < 0 && frame < 200) {
            ++frame;
            driver.frames(1);
        }
        EXPECT_EQ(firedAt, c.frames) << c.delay;
    }
}

// All five actions of the spawn share the same half second. After 0.25 s x is halfway from 10 to
// 30, so 20; after 0.55 s every value must equal its target exactly, with no overshoot.
TEST_F(Actions, IntervalActionsReachTheirEndValues) {
    node->setPosition(10, 10);
    node->runAction(Spawn::create(MoveTo::create(0.5f, Vec2(30, 40)), ScaleTo::create(0.5f, 2, 3),
                                  RotateBy::create(0.5f, 90), FadeTo::create(0.5f, 150),
                                  TintTo::create(0.5f, 10, 20, 30), nullptr));
    driver.advance(0.25);
    EXPECT_NEAR(node->getPositionX(), 20, 0.5);
    driver.advance(0.3);
    EXPECT_EQ(node->getPosition(), Vec2(30, 40));
    EXPECT_FLOAT_EQ(node->getScaleX(), 2);
    EXPECT_FLOAT_EQ(node->getScaleY(), 3);
    EXPECT_FLOAT_EQ(node->getRotation(), 90);
    EXPECT_EQ(node->getOpacity(), 150);
    EXPECT_EQ(node->getColor(), Color3B(10, 20, 30));

    // Two hops in 0.5 s take 0.25 s each, so the first peak comes at 0.125 s, 50 above the
    // starting y of 40. The timed steps add up to 1 s and the last two take no time, so 1.325 s
    // covers them all.
    node->runAction(Sequence::create(JumpBy::create(0.5f, Vec2(10, 0), 50, 2), ScaleBy::create(0.2f, 0.5f),
                                     RotateTo::create(0.2f, 0), FadeOut::create(0.1f), Hide::create(),
                                     FlipX::create(true), nullptr));
    driver.advance(0.125);
    EXPECT_NEAR(node->getPositionY(), 40 + 50, 1) << "top of the first hop";
    driver.advance(1.2);
    EXPECT_EQ(node->getPosition(), Vec2(40, 40));
    // The relative scale multiplies what the node already had: 2 * 0.5 = 1.
    EXPECT_FLOAT_EQ(node->getScaleX(), 1);
    EXPECT_FLOAT_EQ(node->getRotation(), 0);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_FALSE(node->isVisible());
    EXPECT_TRUE(node->isFlippedX());
}

TEST_F(Actions, EasesKeepEndpointsAndShapeTheMiddle) {
    struct Case {
        // A plain function pointer is enough because the lambdas capture nothing. They spell out
        // their return type so that it matches this signature exactly.
        FiniteTimeAction* (*make)(FiniteTimeAction*);
        bool slowStart;
    };
    Case cases[] = {
        {[](FiniteTimeAction* a) -> FiniteTimeAction* { return EaseIn::create(a, 2); }, true},
        {[](FiniteTimeAction* a) -> FiniteTimeAction* { return EaseOut::create(a, 2); }, false},
    };
    for (const Case& c : cases) {
        node->setPosition(0, 0);
        node->runAction(c.make(MoveTo::create(1, Vec2(100, 0))));
        driver.advance(0.5);
        // A linear move would stand at 50 here, so the limits of 40 and 60 tell a slow start from
        // a fast one without fixing the exact curve.
        if (c.slowStart)
            EXPECT_LT(node->getPositionX(), 40);
        else
            EXPECT_GT(node->getPositionX(), 60);
        driver.advance(0.6);
        EXPECT_FLOAT_EQ(node->getPositionX(), 100);
    }
    node->setPosition(0, 0);
    node->runAction(EaseInOut::create(MoveTo::create(1, Vec2(100, 0)), 3));
    driver.advance(0.5);
    // Easing both ends is symmetric, so half the time still means half the way, whatever the rate.
    EXPECT_NEAR(node->getPositionX(), 50, 2);
}

// Two actions share tag 5, so stopping only the first match would leave one moving the node. They
// are stopped before any frame runs, hence the position stays at the origin, while the action with
// tag 6 runs on and ends within the 2 seconds.
TEST_F(Actions, StopByTagStopsEveryActionOfThatTag) {
    for (int i = 0; i < 2; ++i) node->runAction(MoveBy::create(1, Vec2(10, 0)))->setTag(5);
    node->runAction(RotateBy::create(1, 90))->setTag(6);
    EXPECT_NE(node->getActionByTag(5), nullptr);
    node->stopActionByTag(5);
    EXPECT_EQ(node->getActionByTag(5), nullptr);
    EXPECT_NE(node->getActionByTag(6), nullptr);
    EXPECT_EQ(node->getRunningActionTags(), std::vector<int>{6});
    driver.advance(2);
    EXPECT_EQ(node->getPosition(), Vec2());
    EXPECT_EQ(node->getActionByTag(6), nullptr) << "a finished action is gone";
}

// One step of 10 seconds has to fit in all three rounds of 0.1 s and then stop. Carrying leftover
// time over like that would never end for an endless action of zero length, so that one is held to
// a single round per frame.
TEST_F(Actions, RepeatCountsAndRepeatForeverRunsAZeroTimeActionOncePerFrame) {
    int calls = 0;
    node->runAction(
        Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })), 3));
    Director::instance().mainLoop(10);
    EXPECT_EQ(calls, 3);
    int ticks = 0;
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++ticks; })));
    driver.frames(5);
    EXPECT_EQ(ticks, 5);
}

// Four blinks in a second last 0.25 s each, and 0.1 s falls in the hidden part of the first.
// Stopping there must not leave the node invisible.
TEST_F(Actions, BlinkRestoresVisibilityWhenStopped) {
    node->runAction(Blink::create(1, 4))->setTag(1);
    driver.advance(0.1);
    EXPECT_FALSE(node->isVisible());
    node->stopActionByTag(1);
    EXPECT_TRUE(node->isVisible());
}

// Three frames of 0.1 s played twice take 0.6 s. No seventh name may follow in the remaining time,
// so the node keeps showing "c.png".
TEST_F(Actions, FrameAnimationStaysOnItsLastFrame) {
    auto* animation = Animation::create({"a.png", "b.png", "c.png"}, 0.1f, 2);
    AnimationCache::instance().addAnimation(animation, "walk");
    node->runAction(Animate::create(AnimationCache::instance().getAnimation("walk")));
    driver.advance(1);
    auto& shown = static_cast<FrameNode*>(node)->shown;
    EXPECT_EQ(shown, (std::vector<std::string>{"a.png", "b.png", "c.png", "a.png", "b.png", "c.png"}));
    AnimationCache::instance().removeAnimation("walk");
    EXPECT_EQ(AnimationCache::instance().getAnimation("walk"), nullptr);
    // A failed cache lookup gives null, and building the action from null gives null again, so
    // callers have to check before running it.
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

// The reference is needed because the node has no parent to keep it alive while frames pass. The
// first second must not use up the move: it starts from the beginning once the node is in the
// scene.
TEST_F(Actions, ActionsOfANodeOutsideTheSceneWaitUntilItEnters) {
    RefPtr<Node> loose(Node::create());
    loose->runAction(MoveBy::create(0.1f, Vec2(5, 0)));
    driver.advance(1);
    EXPECT_EQ(loose->getPosition(), Vec2());
    driver.runningScene()->getMainLayer()->addChild(loose.get());
    driver.advance(1);
    EXPECT_EQ(loose->getPosition(), Vec2(5, 0));
}
