#include <string>
#include <vector>

#include "TrapFixture.h"
#include "engine/testing/Driver.h"
#include "game/data/RandomSource.h"
#include "game/stage/Birds.h"
#include "game/stage/GameLayer.h"
#include "game/stage/TrapCapture.h"

namespace {

class Escape : public TrapStage {
protected:
    void TearDown() override { RandomSource::resetHooks(); }
};

// Breaking free by power against the trap's weight, with scripted draws (0: the draw hits).
TEST_F(Escape, PowerAgainstWeightDecidesWhoBreaksFree) {
    struct Case {
        int type;
        int power;
        float weight;
        int draw;
        bool breaks;
    };
    const Case cases[] = {
        {1, 1, 1.0f, 0, false}, {1, 2, 1.0f, 0, false}, {1, 3, 1.5f, 0, true},  {1, 3, 1.5f, 1, false},
        {1, 3, 1.6f, 0, false}, {1, 4, 1.5f, 0, true},  {1, 4, 1.5f, 1, false}, {1, 4, 2.0f, 0, true},
        {1, 4, 2.5f, 0, true},  {1, 4, 2.5f, 1, false}, {1, 4, 2.6f, 0, false}, {1, 5, 2.0f, 9, true},
        {1, 5, 3.0f, 0, true},  {1, 5, 3.0f, 1, false}, {1, 5, 3.2f, 0, false}, {3, 3, 2.0f, 0, true},
        {3, 3, 2.1f, 0, false}, {3, 4, 2.0f, 0, true},  {3, 4, 2.0f, 1, false}, {3, 4, 2.5f, 0, true},
        {3, 4, 2.5f, 4, false}, {3, 4, 2.6f, 0, false}, {3, 5, 2.0f, 9, true},  {3, 5, 2.5f, 0, true},
        {3, 5, 2.5f, 1, false}, {3, 5, 2.6f, 0, false},
    };
    for (const Case& c : cases) {
        RandomSource::setRandomHook(RandomSource::scripted({c.draw}));
        EXPECT_EQ(TrapCapture::breaksFree(c.type, c.power, c.weight), c.breaks)
            << "type " << c.type << " power " << c.power << " weight " << c.weight << " draw " << c.draw;
    }
}

// Trap 19 drops three small birds never, four small or one big with a small one always; trap 20 keeps
// everything.
TEST_F(Escape, TheCraneLetsGoOfTooManyBirds) {
    int big = 0;
    for (int kind = 1; kind <= 32 && big == 0; ++kind)
        if (Birds::isBig(kind) && Birds::hasFrames(kind)) big = kind;
    ASSERT_NE(big, 0);
    struct Case {
        int trap;
        std::vector<int> kinds;
        bool letGo;
    };
    const Case cases[] = {{19, {1, 1, 1}, false},
                          {19, {1, 1, 1, 1}, true},
                          {19, {big, 1}, true},
                          {20, {1, 1, 1, 1}, false},
                          {20, {big, 1}, false}};
    for (const Case& c : cases) {
        StageWorld fresh;
        fresh.prepareStage(1, 1, 1, c.trap);
        for (int kind : c.kinds) fresh.addBird(1, 1, kind, 160, 160);
        GameLayer* s = fresh.open(1, 1);
        ASSERT_NE(s, nullptr);
        // Kind 1 has power 1: only the count decides. The birds keep still.
        s->pauseBirds(false);
        s->doTrap_8();
        fresh.driver().advance(1.0);
        int held = 0;
        for (size_t t = 1; t <= c.kinds.size(); ++t) held += birdAt(s, static_cast<int>(t))->held ? 1 : 0;
        ASSERT_EQ(held, static_cast<int>(c.kinds.size())) << "trap " << c.trap << " with " << c.kinds.size();
        fresh.driver().advance(1.2);
        held = 0;
        for (size_t t = 1; t <= c.kinds.size(); ++t) held += birdAt(s, static_cast<int>(t))->held ? 1 : 0;
        EXPECT_EQ(held, c.letGo ? 0 : static_cast<int>(c.kinds.size()))
            << "trap " << c.trap << " with " << c.kinds.size();
    }
}

// Knocked-down birds wake with a chance of 1 in 5 and fly off.
TEST_F(Escape, AwakeBirdsWakesOneInFive) {
    ASSERT_NE(openTrap(5, {{1, {100, 170}}, {1, {200, 170}}}), nullptr);
    stage->pauseBirds(false);
    for (int t : {1, 2}) {
        birdAt(stage, t)->held = true;
        stage->birdStatusChange(t, Birds::kDown);
    }
    // Bird 1 wakes at once, bird 2 sleeps on.
    RandomSource::setRandomHook(RandomSource::scripted({0, 0, 1}));
    stage->awakeBirds();
    world.driver().advance(0.1);
    EXPECT_FALSE(birdAt(stage, 1)->held);
    EXPECT_TRUE(birdAt(stage, 1)->flying);
    EXPECT_TRUE(birdAt(stage, 2)->held);
    EXPECT_TRUE(birdAt(stage, 2)->down);
}

// A type-1 bird that broke free walks to x 280 (a hopping kind hops on the spot) and takes off.
TEST_F(Escape, ABirdThatBrokeFreeWalksOffAndTakesOff) {
    // Kind 2 walks, kind 1 hops.
    ASSERT_NE(openTrap(1, {{2, {120, 170}}, {1, {140, 170}}}), nullptr);
    stage->pauseBirds(false);
    for (int t : {1, 2}) birdAt(stage, t)->held = true;
    RandomSource::setRandomHook(RandomSource::scripted({2, 2}));
    stage->escapleBird_1(1);
    stage->escapleBird_1(2);
    EXPECT_FALSE(birdAt(stage, 1)->held);
    EXPECT_TRUE(birdAt(stage, 1)->walking);
    EXPECT_TRUE(birdAt(stage, 1)->isFlippedX());
    world.driver().advance(0.3);
    EXPECT_GT(birdAt(stage, 1)->getPositionX(), 120);
    EXPECT_FLOAT_EQ(birdAt(stage, 2)->getPositionX(), 140);
    world.driver().advance(0.35);
    EXPECT_TRUE(birdAt(stage, 1)->flying);
    EXPECT_TRUE(birdAt(stage, 2)->flying);
}

// After a break the basket stands up again at 192 (trap 2) or 160, tilted 30 degrees, unless it lies
// within 6 points of that.
TEST_F(Escape, TheBasketStandsUpAgainAfterABreak) {
    struct Case {
        int trap;
        float startX;
        float expectX;
        bool moved;
    };
    const Case cases[] = {
        {2, 160, 192, true}, {1, 100, 160, true}, {1, 163, 163, false}, {2, 190, 190, false}};
    for (const Case& c : cases) {
        StageWorld fresh;
        fresh.prepareStage(1, 1, 1, c.trap);
        fresh.exec("UPDATE trap_about SET reduce_time=0.6, angle=0, start_x=" + std::to_string(c.startX) +
                   " WHERE no=" + std::to_string(c.trap));
        // A sparrow of power 5, eating so that no wave sends it off, breaks free of both baskets.
        fresh.addBird(1, 1, 1, 160, 160);
        fresh.exec("UPDATE bird_about SET power=5 WHERE bNo=1");
        GameLayer* s = fresh.open(1, 1);
        ASSERT_NE(s, nullptr);
        s->birdStatusChange(1, Birds::kEat);
        s->doTrap_1();
        fresh.driver().advance(0.4 + 0.8);
        fresh.driver().frames(1);
        auto* basket = s->field()->getChildByTag(500);
        ASSERT_NE(basket, nullptr);
        EXPECT_FALSE(birdAt(s, 1)->held) << c.trap << " from " << c.startX;
        EXPECT_NEAR(basket->getPositionX(), c.expectX, c.moved ? 1 : 3) << c.trap << " from " << c.startX;
        if (c.moved) {
            // Set down turned 30 degrees, it settles on the ground from there.
            EXPECT_LT(basket->getRotation(), -5) << c.trap;
        }
    }
}

}  // namespace
