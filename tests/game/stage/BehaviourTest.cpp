/*
 * Puts birds in known states, calls one behaviour method at a time and checks flags, stored
 * positions and counts. Birds are written as rows before the stage opens and are then reached by
 * tag, the first one under 1. Where pauseBirds(false) is called, it keeps the stage from acting by
 * itself, and scripted draws fix the chance in a step. Walks and flights still need the driver to
 * advance, whereas the target of a walk is in bird_data at once. The tests cover eating, walking,
 * tree hops, the raised food on a trap, startling and speech bubbles.
 */
#include "StageFixture.h"
#include "engine/gfx/Sprite.h"
#include "game/data/RandomSource.h"
#include "game/data/Util.h"
#include "game/stage/BirdPlaces.h"
#include "game/stage/Birds.h"
#include "game/stage/GameLayer.h"

namespace {

// Stage 1-1 with food 1 (liked by kind 1, disliked by kind 2) and the given birds, seen just now.
class Behaviour : public StageTest {
protected:
    // A trap number keeps a crowd from being reseated.
    GameLayer* openWith(const std::vector<std::pair<int, engine::Vec2>>& birds, int trap = 1) {
        // The rows must exist before open, which builds the birds from them.
        world.prepareStage(1, 1, 1, trap);
        for (const auto& [kind, at] : birds)
            world.addBird(1, 1, kind, static_cast<int>(at.x), static_cast<int>(at.y));
        stage = world.open(1, 1);
        return stage;
    }
    // Reads the row, not the sprite: a walk writes its target here when it is chosen, so tests can
    // check it without advancing time.
    engine::Vec2 stored(int no) {
        std::string where = " FROM bird_data WHERE no=" + std::to_string(no);
        return {static_cast<float>(world.number("SELECT pos_x" + where)),
                static_cast<float>(world.number("SELECT pos_y" + where))};
    }
    GameLayer* stage = nullptr;
};

TEST_F(Behaviour, NeverMoreThanFiveEatTheGroundFood) {
    std::vector<std::pair<int, engine::Vec2>> birds;
    for (int i = 0; i < 8; ++i) birds.push_back({1, {40.0f + 30 * i, 170}});
    ASSERT_NE(openWith(birds), nullptr);
    auto countEating = [&] {
        int eating = 0;
        for (int tag = 1; tag <= 8; ++tag)
            if (birdAt(stage, tag) && birdAt(stage, tag)->eating) ++eating;
        return eating;
    };
    // Eight birds set off in the same half second; five find room at the food.
    stage->pauseBirds(false);
    for (int tag = 1; tag <= 8; ++tag) stage->birdEatStart(tag);
    world.driver().advance(3);
    EXPECT_EQ(countEating(), 5);
    EXPECT_EQ(stage->birdsEatingNow(), 5);

    // The stage now runs by itself for 3600 frames; the count and the flags must agree after each
    // one.
    stage->pauseBirds(true);
    for (int frame = 0; frame < 60 * 60; ++frame) {
        world.driver().frames(1);
        ASSERT_EQ(countEating(), stage->birdsEatingNow());
        ASSERT_LE(stage->birdsEatingNow(), 5);
    }
}

TEST_F(Behaviour, ABirdThatLookedUpEatsAgainOnlyWhileFewerThanFourEat) {
    for (int othersEating : {3, 4}) {
        StageWorld fresh;
        fresh.prepareStage(1, 1, 1, 1);
        for (int i = 0; i < 5; ++i) fresh.addBird(1, 1, 1, 60 + 40 * i, 160);
        GameLayer* s = fresh.open(1, 1);
        ASSERT_NE(s, nullptr);
        s->pauseBirds(false);
        // With three others tags 2 to 4 eat, with four tags 2 to 5; bird 1 is the one that looked
        // up.
        for (int tag = 2; tag <= 1 + othersEating; ++tag) s->birdStatusChange(tag, Birds::kEat);
        Birds* bird = birdAt(s, 1);
        // This flag and kTurn together put bird 1 in the state of having looked up from the food.
        // birdEatStatusChange then either makes it eat or, when there is no room, also clears
        // atFood.
        bird->atFood = true;
        s->birdStatusChange(1, Birds::kTurn);
        RandomSource::setRandomHook(RandomSource::scripted({0}));
        s->birdEatStatusChange(1);
        EXPECT_EQ(bird->eating, othersEating == 3) << othersEating;
        EXPECT_EQ(bird->atFood, othersEating == 3) << othersEating;
        EXPECT_FALSE(bird->lookingUp);
    }
}

TEST_F(Behaviour, LikersAboveTheFoodNeverWalkUpDislikersBelow250NeverWalkDown) {
    ASSERT_NE(openWith({{1, {150, 200}}, {2, {150, 200}}}), nullptr);
    stage->pauseBirds(false);
    // The draws are not scripted here, so the walk is repeated 60 times from the same spot.
    for (int i = 0; i < 60; ++i) {
        for (int tag : {1, 2}) {
            Birds* bird = birdAt(stage, tag);
            // A walk still running would carry the bird away from the starting place.
            bird->stopAllActions();
            bird->setPosition(150, 200);
            stage->birdRunaway(tag);
        }
        // Bird 1 likes food 1 and may only stay level or go down; bird 2 dislikes it and, being
        // below 250, may only stay level or go up.
        EXPECT_LE(stored(1).y, 200);
        EXPECT_GE(stored(2).y, 200);
    }
}

TEST_F(Behaviour, ABirdAtThreeSixtyMayWalkEitherWayBeyondItAlwaysLeft) {
    ASSERT_NE(openWith({{2, {200, 300}}}), nullptr);
    stage->pauseBirds(false);
    struct Case {
        float x;
        int sideDraw;  // rnd(2) of the direction, where it is drawn
        bool right;
    };
    // The edge is inclusive: at 360 the draw decides, while at 360.5 the draw of 0 that meant
    // right still gives left.
    for (const Case& c : {Case{360, 0, true}, Case{360, 1, false}, Case{360.5f, 0, false}}) {
        Birds* bird = birdAt(stage, 1);
        bird->stopAllActions();
        bird->setPosition(c.x, 300);
        // n = 5; then the side draw (skipped beyond 360, so it becomes the vertical n); then no vertical
        // move.
        RandomSource::setRandomHook(RandomSource::scripted({5, c.sideDraw, 0, 0, 0}));
        stage->birdRunaway(1);
        EXPECT_EQ(stored(1).x > c.x, c.right) << c.x << " " << c.sideDraw;
    }
}

TEST(TreeHops, ACautionOneBirdAlwaysHopsACautionFiveOneHalfOfTheTime) {
    for (int caution : {1, 5}) {
        StageWorld world;
        // The caution is changed in the table before the stage opens, so one kind of bird, 27,
        // serves both cases.
        world.exec("UPDATE bird_about SET caution='" + std::to_string(caution) + "' WHERE bNo=27");
        world.prepareStage(6, 1, 8, 1);
        world.addBird(6, 1, 27, 167, 425);
        GameLayer* stage = world.open(6, 1);
        ASSERT_NE(stage, nullptr);
        stage->pauseBirds(false);
        Birds* bird = birdAt(stage, 1);
        int hops = 0;
        const int tries = 400;
        // Each try puts the bird back at its starting place with flying cleared, since a hop
        // leaves that flag set.
        for (int i = 0; i < tries; ++i) {
            bird->stopAllActions();
            bird->setPosition(167, 425);
            bird->flying = false;
            bird->jumping = true;
            stage->birdJumpToTree(1);
            if (bird->flying) ++hops;
        }
        // Food 8 is liked, so a row-5 bird always aims one row down.
        if (caution == 1)
            EXPECT_EQ(hops, tries);
        else
            EXPECT_NEAR(hops, tries / 2, tries / 8);
    }
}

TEST_F(Behaviour, AWalkAcrossAnObstacleIsCancelled) {
    ASSERT_NE(openWith({{1, {100, 170}}}), nullptr);
    stage->pauseBirds(false);
    // Walk right 200 and up 90 (scaled): h = 9 * 20 + 20, not negated; v = 9 * 10, not negated.
    RandomSource::setRandomHook(RandomSource::scripted({9, 0, 9, 0}));
    stage->birdRunaway(1);
    engine::Vec2 free = stored(1);
    EXPECT_GT(free.x, 200);
    EXPECT_GT(free.y, 200);

    birdAt(stage, 1)->stopAllActions();
    birdAt(stage, 1)->setPosition(100, 170);
    auto* stone = engine::Sprite::createSolid(engine::Size(40, 30), engine::Color3B(90, 90, 90));
    stone->setPosition(160, 190);
    stage->field()->addChild(stone, 40, GameLayer::kObstacleTag);
    // The same script again gives the same walk, so only the stone can explain the different
    // result.
    RandomSource::setRandomHook(RandomSource::scripted({9, 0, 9, 0}));
    stage->birdRunaway(1);
    EXPECT_EQ(stored(1), engine::Vec2(100, 170));
}

TEST(RaisedFood, ThreeSmallBirdsOrOneBigSpringTheTrayFiveWithTrapFourteen) {
    struct Case {
        int trap;
        std::vector<int> kinds;
        bool springs;
        int onFood;
    };
    // Four birds on trap 13 still spring it, so three is a minimum, not an exact number. One bird
    // of kind 11 is enough by itself, and trap 14 holds with four small ones and gives way at
    // five.
    const Case cases[] = {
        {13, {1, 1, 1}, true, 3},    {13, {1, 1}, false, 2},         {13, {11}, true, 1},
        {13, {1, 1, 1, 1}, true, 3}, {14, {1, 1, 1, 1, 1}, true, 5}, {14, {1, 1, 1, 1}, false, 4},
    };
    for (const Case& c : cases) {
        StageWorld world;
        world.prepareStage(1, 1, 1, c.trap);
        for (int kind : c.kinds) world.addBird(1, 1, kind, 160, 200);
        GameLayer* stage = world.open(1, 1);
        ASSERT_NE(stage, nullptr);
        stage->pauseBirds(false);
        // Laying the food on the standing tray raised it.
        EXPECT_TRUE(stage->isRaisedFood());
        EXPECT_EQ(stage->birdsOnRaisedFood(), c.onFood) << c.trap << " " << c.kinds.size();
        EXPECT_EQ(stage->raisedFoodOverloaded(), c.springs) << c.trap << " " << c.kinds.size();
    }
}

// Stage 1-1 with food 1 and trap 13 whose tray (the body the trap work builds) at y 230 carries the food.
GameLayer* openOnTray(StageWorld& world, const std::vector<engine::Vec2>& birds) {
    world.prepareStage(1, 1, 1, 13);
    for (const engine::Vec2& at : birds)
        world.addBird(1, 1, 1, static_cast<int>(at.x), static_cast<int>(at.y));
    GameLayer* stage = world.open(1, 1);
    if (!stage) return nullptr;
    stage->pauseBirds(false);
    auto* tray = engine::Sprite::createSolid(engine::Size(120, 20), engine::Color3B(200, 200, 200));
    tray->setPosition(160, 230);
    // The tray goes into the field under the trap's tag before foodPosChange(true) lifts the food
    // onto it.
    stage->field()->addChild(tray, 100, GameLayer::kTrapBodyTag);
    stage->foodPosChange(true);
    return stage;
}

TEST(RaisedFood, BirdsOnItAreDrawnWithTheLiftedFood) {
    StageWorld world;
    GameLayer* stage = openOnTray(world, {{160, 200}});
    ASSERT_NE(stage, nullptr);
    Birds* bird = birdAt(stage, 1);
    ASSERT_TRUE(bird->onRaisedFood);
    // Three seconds let the bird come to rest, since its drawing order is compared with the one
    // for its final position.
    world.driver().advance(3);
    ASSERT_FALSE(bird->flying);
    stage->birdScaleAdjust(1);
    // 200 is added to the order that the bird's height alone would give.
    EXPECT_EQ(bird->zorder, BirdPlaces::depth(bird->getPositionY()).zorder + 200);
    EXPECT_FLOAT_EQ(bird->scale, 0.68f);
    stage->birdZorderAdjust(1);
    EXPECT_GT(bird->getLocalZOrder(), 150);
}

TEST(RaisedFood, ABirdStartledOnItsWayThereLandsWithoutWeighingOnIt) {
    for (bool startle : {false, true}) {
        StageWorld world;
        GameLayer* stage = openOnTray(world, {{60, 300}});
        ASSERT_NE(stage, nullptr) << startle;
        Birds* bird = birdAt(stage, 1);
        // At this place the bird is not bound for the tray by itself; the flags below put it in
        // flight towards the raised food.
        ASSERT_FALSE(bird->toRaisedFood);
        bird->stopAllActions();
        bird->setPosition(60, 600);
        bird->flying = true;
        bird->toRaisedFood = true;
        stage->birdFlyReturn(1);
        world.driver().advance(0.5);
        // The startle comes half a second into the flight, before the landing that would make the
        // bird count as load.
        if (startle) stage->birdWarnaway(250);
        world.driver().advance(5);
        EXPECT_EQ(bird->onRaisedFood, !startle);
        EXPECT_EQ(stage->raisedFoodLoad(), startle ? 0 : 1);
    }
}

TEST(SpeechBubbles, OneHeartTwoWithThePelletOneDislikeForADisliker) {
    struct Case {
        int kind;
        bool pellet;
        const char* picture;
        bool second;
    };
    for (const Case& c : {Case{1, false, "heart.png", false}, Case{1, true, "heart.png", true},
                          Case{2, true, "dislike.png", false}}) {
        StageWorld world;
        world.prepareStage(1, 1, 1, 1);
        world.addBird(1, 1, c.kind, 100, 200);
        GameLayer* stage = world.open(1, 1);
        ASSERT_NE(stage, nullptr);
        stage->pauseBirds(false);
        if (c.pellet) stage->setPeletOn();
        Birds* bird = birdAt(stage, 1);
        stage->setFukidashi(1);
        auto first = world.driver().info("10000/1/10501");
        ASSERT_TRUE(first) << c.kind << c.pellet;
        EXPECT_EQ(first->frame.value_or(""), c.picture);
        // The first bubble lies one above the bird, the second at the bird's own order and so
        // beneath the first.
        EXPECT_EQ(first->localZ, bird->zorder + 1);
        EXPECT_FALSE(world.driver().info("10000/1/11501"));
        // The second heart is not there at once but comes within a tenth of a second; after
        // delFukidashi the test allows the same time for it to go.
        world.driver().advance(0.1);
        auto second = world.driver().info("10000/1/11501");
        EXPECT_EQ(second.has_value(), c.second) << c.kind << c.pellet;
        if (second) {
            EXPECT_EQ(second->localZ, bird->zorder);
        }
        stage->delFukidashi(1);
        EXPECT_FALSE(world.driver().info("10000/1/10501"));
        world.driver().advance(0.1);
        EXPECT_FALSE(world.driver().info("10000/1/11501"));
    }
}

TEST_F(Behaviour, AStartledBirdComesBackAHundredLower) {
    ASSERT_NE(openWith({{1, {100, 250}}}), nullptr);
    stage->pauseBirds(false);
    Birds* bird = birdAt(stage, 1);
    float landing[2];
    for (bool startled : {true, false}) {
        bird->stopAllActions();
        bird->setPosition(100, 700);
        bird->flying = true;
        bird->startled = startled;
        // Both returns get the same picks, so the 100 between 340 and 240 comes from startled
        // alone.
        RandomSource::setPickHook(RandomSource::scripted({4, 4}));
        stage->birdFlyReturn(1);
        landing[startled ? 0 : 1] = stored(1).y;
    }
    EXPECT_EQ(landing[0], 240);
    EXPECT_EQ(landing[1], 340);
}

TEST_F(Behaviour, AStartleOnTheWayToTheFoodLeavesNoEaterBehind) {
    ASSERT_NE(openWith({{1, {100, 170}}}), nullptr);
    stage->pauseBirds(false);
    Birds* bird = birdAt(stage, 1);
    bird->standing = true;
    stage->birdEatStart(1);
    // The flag is already set when the bird sets off, before it eats; the startle a second later
    // must keep it from ending up as an eater.
    ASSERT_TRUE(bird->atFood);
    world.driver().advance(1);
    stage->birdWarnaway(250);
    world.driver().advance(5);
    EXPECT_FALSE(bird->eating);
    EXPECT_EQ(stage->birdsEatingNow(), 0);

    // Re-armed while walking to the food: the new bird of the same tag does not start eating.
    birdAt(stage, 1)->stopAllActions();
    birdAt(stage, 1)->setPosition(100, 170);
    birdAt(stage, 1)->flying = false;
    stage->birdEatStart(1);
    stage->initStatusSet();
    stage->initBirdSet();
    world.driver().advance(5);
    ASSERT_NE(birdAt(stage, 1), nullptr);
    EXPECT_FALSE(birdAt(stage, 1)->eating);
    EXPECT_EQ(stage->birdsEatingNow(), 0);
}

TEST_F(Behaviour, TheEaterCountFollowsTheFlagAndNeverGoesNegative) {
    ASSERT_NE(openWith({{1, {100, 170}}}), nullptr);
    stage->pauseBirds(false);
    // The second kEat must not add to the count, nor the second kEatOff take it from 0 to -1.
    stage->birdStatusChange(1, Birds::kEat);
    stage->birdStatusChange(1, Birds::kEat);
    EXPECT_EQ(stage->birdsEatingNow(), 1);
    stage->birdStatusChange(1, Birds::kEatOff);
    stage->birdStatusChange(1, Birds::kEatOff);
    EXPECT_EQ(stage->birdsEatingNow(), 0);
}

TEST_F(Behaviour, FeathersAndEggsAreCountedFromTheirRowsWhateverTheirTags) {
    world.prepareStage(1, 1, 1);
    // The x places run from 20 to 299 and then repeat, so the 281st feather shares the place of
    // the first and both must be counted.
    for (int i = 0; i < 520; ++i) Util::insertObjData(1, 1, 1, 20 + i % 280, 160, 50, 0.6, 0);
    for (int i = 0; i < 3; ++i) Util::insertObjData(2, 1, 1, 100, 170, 50, 0.6, 1);
    stage = world.open(1, 1);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->groundObjectCount(1), 520);
    EXPECT_EQ(stage->groundObjectCount(2), 3);
}

}  // namespace

namespace {

TEST(SpeechBubbles, OnlyOnAStageWithFood) {
    for (int food : {0, 1}) {
        StageWorld world;
        world.prepareStage(1, 1, food, 1);
        world.addBird(1, 1, 1, 100, 300);
        GameLayer* stage = world.open(1, 1);
        ASSERT_NE(stage, nullptr);
        Birds* bird = birdAt(stage, 1);
        bird->standing = true;
        // With every draw 0 the random choices are the same in both cases, and only the food
        // differs.
        RandomSource::setRandomHook([](double) { return 0; });
        stage->birdUpdate(0.5f);
        EXPECT_EQ(world.driver().info("10000/1/10501").has_value(), food != 0) << food;
    }
}

}  // namespace
