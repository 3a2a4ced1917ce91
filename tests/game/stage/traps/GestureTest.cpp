#include <string>

#include "TrapFixture.h"
#include "engine/gfx/Sprite.h"
#include "engine/testing/Driver.h"
#include "game/data/SettingsKeys.h"
#include "game/stage/GameLayer.h"

namespace {

struct Touch {
    int trap;
    engine::Vec2 down;
    engine::Vec2 up;
    bool springs;
};

// Each row on a fresh stage: one touch, then whether a release ran.
TEST_F(TrapStage, EachTrapSpringsOnlyByItsOwnGesture) {
    const Touch cases[] = {
        // Pull the trigger of traps 1..4 to the right by more than 30 points.
        {1, {290, 154}, {320, 154}, false},
        {1, {290, 154}, {320.01f, 154}, true},
        {4, {290, 154}, {330, 154}, true},
        // A touch begun on the prop and swept back across x 160 above y 400 springs no type-1 trap.
        {1, {213, 226}, {100, 450}, false},
        {3, {213, 226}, {100, 450}, false},
        // Swipes across x 160 above y 400: traps 5..9 and 17..18.
        {5, {150, 450}, {170, 450}, true},
        {6, {170, 450}, {150, 401}, true},
        {5, {150, 450}, {170, 400}, false},
        {5, {160, 450}, {170, 450}, false},
        {5, {0, 450}, {170, 450}, false},
        {7, {150, 450}, {170, 450}, true},
        {9, {170, 450}, {150, 450}, true},
        {17, {150, 450}, {170, 450}, true},
        {18, {150, 450}, {170, 401}, true},
        // Swipes across x 240 above y 380: traps 10..12 only.
        {10, {230, 450}, {250, 381}, true},
        {11, {250, 450}, {230, 450}, true},
        {10, {230, 450}, {250, 380}, false},
        {12, {240, 450}, {250, 450}, false},
        {10, {150, 450}, {170, 450}, false},
        // A swipe is no gesture for the traps that are tapped or pulled.
        {15, {150, 450}, {170, 450}, false},
        {19, {150, 450}, {170, 450}, false},
        {2, {150, 450}, {170, 450}, false},
    };
    for (const Touch& c : cases) {
        StageWorld fresh;
        fresh.prepareStage(1, 1, 1, c.trap);
        GameLayer* s = fresh.open(1, 1);
        ASSERT_NE(s, nullptr);
        fresh.driver().advance(0.5);
        fresh.driver().touchDown(c.down);
        fresh.driver().frames(1);
        fresh.driver().touchUp(c.up);
        fresh.driver().frames(1);
        EXPECT_EQ(s->isTrapSprung(), c.springs) << "trap " << c.trap << " from " << c.down.x << ","
                                                << c.down.y << " to " << c.up.x << "," << c.up.y;
    }
}

TEST_F(TrapStage, TappedAndDroppedTrapsSpringOnTheirParts) {
    for (int trap : {15, 16, 19, 20}) {
        StageWorld fresh;
        // The spring box's first-use page would swallow the tap.
        settings::isFirstTrap6View.store(true);
        fresh.prepareStage(1, 1, 1, trap);
        GameLayer* s = fresh.open(1, 1);
        ASSERT_NE(s, nullptr);
        fresh.driver().advance(0.5);
        fresh.driver().tap({20, 500});
        EXPECT_FALSE(s->isTrapSprung()) << trap;
        ASSERT_TRUE(fresh.driver().tapNode(trap <= 16 ? "10000/505" : "10000/532")) << trap;
        EXPECT_TRUE(s->isTrapSprung()) << trap;
    }
}

// One release per touch and none while sprung: a second gesture, and the load check of a tipped tray,
// start no second timeline and no second handover.
TEST_F(TrapStage, ASprungTrapNeverSpringsAgain) {
    for (int trap : {1, 5, 10, 13, 15, 17, 19}) {
        StageWorld fresh;
        // The first-use pages of the seesaw and the spring box would swallow the gestures.
        settings::isFirstTrap6View.store(true);
        settings::isViewFirstTrap_5.store(true);
        fresh.prepareStage(1, 1, 1, trap);
        stage = fresh.open(1, 1);
        ASSERT_NE(stage, nullptr);
        fresh.driver().advance(0.5);
        auto spring = [&] { makeGesture(fresh, stage, trap); };
        spring();
        ASSERT_TRUE(stage->isTrapSprung()) << trap;
        spring();
        stage->doTrap_5();
        fresh.driver().advance(8);
        EXPECT_EQ(stage->trapHandovers(), 1) << trap;
    }
}

// A release of another type than the one standing does nothing.
TEST_F(TrapStage, AReleaseOfAnotherTypeDoesNothing) {
    ASSERT_NE(openTrap(1), nullptr);
    stage->doTrap_2();
    stage->doTrap_5();
    stage->doTrap_8();
    EXPECT_FALSE(stage->isTrapSprung());
    stage->doTrap_1();
    EXPECT_TRUE(released());
}

}  // namespace

namespace {

// The crane slides 120 points a second while a button is held, never past the screen's edge, and its
// catch zones follow it when the button is let go.
TEST_F(TrapStage, TheCraneSlidesWhileAButtonIsHeld) {
    ASSERT_NE(openTrap(19), nullptr);
    world.driver().advance(0.5);
    auto* claw = stage->field()->getChildByTag(500);
    ASSERT_NE(claw, nullptr);
    float start = claw->getPositionX();
    world.driver().touchDown({160, 300});
    world.driver().advance(0.5);
    EXPECT_NEAR(claw->getPositionX() - start, 60, 2.1);
    EXPECT_FLOAT_EQ(stage->field()->getChildByTag(510)->getPositionX(), 160);
    world.driver().touchUp({160, 300});
    world.driver().frames(1);
    float moved = claw->getPositionX();
    world.driver().advance(0.5);
    EXPECT_FLOAT_EQ(claw->getPositionX(), moved);
    for (int zone : {510, 511}) EXPECT_FLOAT_EQ(stage->field()->getChildByTag(zone)->getPositionX(), moved);
    world.driver().touchDown({84, 300});
    world.driver().advance(5);
    world.driver().touchUp({84, 300});
    EXPECT_FLOAT_EQ(claw->getPositionX(), claw->getContentSize().width / 2);
    EXPECT_FALSE(stage->isTrapSprung());
}

}  // namespace
