/*
 * Calls birdComeUpdate directly, with the draws scripted or the pellet on, and counts live rows in
 * bird_data to see whether a bird came. An argument of 0 only stores the bird, while 30 also puts
 * it on the stage, flying and still invisible. A last test samples birdPosition for four zones and
 * checks the range of the places it returns.
 */
#include <algorithm>

#include "StageFixture.h"
#include "game/data/RandomSource.h"
#include "game/data/Util.h"
#include "game/stage/Birds.h"
#include "game/stage/GameLayer.h"

namespace {

int liveBirds(StageWorld& world) {
    return world.number("SELECT count(*) FROM bird_data WHERE area_no=1 AND stage_no=1 AND isAlive=1");
}

class Arrival : public StageTest {
protected:
    GameLayer* openWithFood(int food = 1) {
        world.prepareStage(1, 1, food);
        GameLayer* stage = world.open(1, 1);
        // The count is taken after a second of running, so birds the stage itself seated on
        // opening are part of the base.
        world.driver().advance(1);
        before = liveBirds(world);
        return stage;
    }
    int before = 0;
};

TEST_F(Arrival, OneTickInFiftyBringsABirdUnlessThePelletIsOn) {
    GameLayer* stage = openWithFood();
    ASSERT_NE(stage, nullptr);
    RandomSource::setRandomHook(RandomSource::scripted({1}));
    stage->birdComeUpdate(30);
    EXPECT_EQ(liveBirds(world), before);
    RandomSource::setRandomHook(RandomSource::scripted({0}));
    stage->birdComeUpdate(30);
    EXPECT_EQ(liveBirds(world), before + 1);
    // With the pellet on even a draw of 49, the far end of rnd(50), brings a bird.
    stage->setPeletOn();
    RandomSource::setRandomHook(RandomSource::scripted({49}));
    stage->birdComeUpdate(30);
    EXPECT_EQ(liveBirds(world), before + 2);
}

TEST(ArrivalGate, NoneWhileFrozenWithoutFoodOrWithATrapSprung) {
    struct Case {
        const char* name;
        int food;
        bool frozen;
        bool sprung;
    };
    for (const Case& c : {Case{"frozen", 1, true, false}, Case{"no food", 0, false, false},
                          Case{"trap sprung", 1, false, true}}) {
        StageWorld fresh;
        fresh.prepareStage(1, 1, c.food);
        GameLayer* stage = fresh.open(1, 1);
        ASSERT_NE(stage, nullptr) << c.name;
        int seated = fresh.number("SELECT count(*) FROM bird_data WHERE isAlive=1");
        // The argument runs backwards: pauseBirds(false) freezes the birds and true lets them go.
        stage->pauseBirds(!c.frozen);
        stage->setTrapSprung(c.sprung);
        // The pellet rules out the one-in-fifty chance, so only the gate can keep the birds away.
        stage->setPeletOn();
        for (int i = 0; i < 5; ++i) stage->birdComeUpdate(30);
        EXPECT_EQ(fresh.number("SELECT count(*) FROM bird_data WHERE isAlive=1"), seated) << c.name;
    }
}

TEST_F(Arrival, StopsAtTwentyLiveBirds) {
    GameLayer* stage = openWithFood();
    ASSERT_NE(stage, nullptr);
    stage->setPeletOn();
    // Forty ticks with the pellet would add forty birds, twice the limit.
    for (int i = 0; i < 40; ++i) stage->birdComeUpdate(30);
    EXPECT_EQ(liveBirds(world), GameLayer::kMaxLiveBirds);
}

TEST_F(Arrival, AQuietTickOnlyStoresALiveTickFliesInAfterShowingUpOffScreen) {
    GameLayer* stage = openWithFood();
    ASSERT_NE(stage, nullptr);
    size_t listed = stage->birdList().size();
    stage->setPeletOn();
    stage->birdComeUpdate(0);
    EXPECT_EQ(liveBirds(world), before + 1);
    EXPECT_EQ(stage->birdList().size(), listed);
    EXPECT_EQ(birdAt(stage, static_cast<int>(listed) + 1), nullptr);

    stage->birdComeUpdate(30);
    ASSERT_EQ(stage->birdList().size(), listed + 1);
    int tag = static_cast<int>(listed) + 1;
    Birds* bird = birdAt(stage, tag);
    ASSERT_NE(bird, nullptr);
    EXPECT_TRUE(bird->flying);
    EXPECT_EQ(bird->getOpacity(), 0);
    EXPECT_NE(bird->getActionByTag(tag + GameLayer::kFlyActionOffset), nullptr);
    // The newest list entry has to belong to the newest row, the one with the highest no.
    EXPECT_EQ(Util::toInt(stage->birdList().back()[0]), world.number("SELECT max(no) FROM bird_data"));
    // The bird is still unseen 2.4 s into its flight; by 2.6 s it must be fully opaque.
    world.driver().advance(2.4);
    EXPECT_EQ(bird->getOpacity(), 0);
    world.driver().advance(0.2);
    EXPECT_EQ(bird->getOpacity(), 255);
}

}  // namespace

namespace {

TEST_F(StageTest, GroundPlacesComeFromTheTablesOfTheirZone) {
    world.prepareStage(1, 1, 1);
    GameLayer* stage = world.open(1, 1);
    ASSERT_NE(stage, nullptr);
    struct Zone {
        int zone;
        float lowest, highest;
    };
    for (const Zone& z : {Zone{1, 155, 360}, Zone{2, 200, 280}, Zone{3, 160, 200}, Zone{7, 155, 360}}) {
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (int i = 0; i < 400; ++i) {
            engine::Vec2 p = stage->birdPosition(z.zone);
            // In these four zones the places lie on columns 30 apart, from 30 to 270.
            EXPECT_EQ(static_cast<int>(p.x) % 30, 0) << p.x;
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        EXPECT_EQ(minX, 30) << z.zone;
        EXPECT_EQ(maxX, 270) << z.zone;
        EXPECT_EQ(minY, z.lowest) << z.zone;
        EXPECT_EQ(maxY, z.highest) << z.zone;
    }
}

}  // namespace
