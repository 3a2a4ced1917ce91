#include <map>
#include <set>

#include "StageFixture.h"
#include "game/data/RandomSource.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/stage/Birds.h"
#include "game/stage/GameLayer.h"

namespace {

// Counts the draws of each bound while drawing like a seeded source.
struct CountingDraws {
    std::shared_ptr<std::map<int, int>> counts = std::make_shared<std::map<int, int>>();
    RandomSource::Hook hook() {
        auto inner = RandomSource::seeded(3);
        auto tally = counts;
        return [inner, tally](double bound) {
            ++(*tally)[static_cast<int>(bound)];
            return inner(bound);
        };
    }
};

struct Outcome {
    std::vector<std::vector<int>> positions;
    int arrivalAttempts = 0;
};

// Stage 1-1 with food, four birds last seen `away` seconds ago (or at `date`), opened now.
Outcome openAfter(double away, const char* date = nullptr) {
    StageWorld world;
    world.prepareStage(1, 1, 1);
    std::string seen = date ? date : secondsAgo(away);
    for (int i = 0; i < 4; ++i) world.addBird(1, 1, i % 2 + 1, 60 + 40 * i, 260, seen);
    CountingDraws draws;
    RandomSource::setRandomHook(draws.hook());
    world.open(1, 1);
    Outcome outcome;
    for (int no = 1; no <= 4; ++no) {
        std::string where = " FROM bird_data WHERE no=" + std::to_string(no);
        outcome.positions.push_back(
            {world.number("SELECT pos_x" + where), world.number("SELECT pos_y" + where)});
    }
    // Every arrival attempt draws rnd(50) once; so does every feather draw, which alone draws rnd(300).
    outcome.arrivalAttempts = (*draws.counts)[50] - (*draws.counts)[300];
    return outcome;
}

TEST(CatchUp, AbsenceIsCappedAtEightHours) {
    Outcome eightHours = openAfter(8 * 3600);
    Outcome threeDays = openAfter(3 * 24 * 3600);
    EXPECT_EQ(eightHours.positions, threeDays.positions);
    EXPECT_EQ(eightHours.arrivalAttempts, 480);
    EXPECT_EQ(threeDays.arrivalAttempts, 480);
}

TEST(CatchUp, ABackwardClockCatchesUpNothingAndAnUnreadableDateStaysCapped) {
    EXPECT_EQ(openAfter(-3600).arrivalAttempts, 0);
    // An unreadable date reads as long ago: the span is capped, never garbage.
    EXPECT_EQ(openAfter(0, "not a date").arrivalAttempts, 480);
}

TEST(CatchUp, APelletOnTheFoodBringsABirdEveryMinuteAwayUpToTwenty) {
    for (bool pellet : {false, true}) {
        StageWorld world;
        world.prepareStage(1, 1, 1, 1);  // with a trap set, the crowd is kept rather than reseated
        if (pellet) Util::setPelet(1, 1);
        for (int i = 0; i < 4; ++i) world.addBird(1, 1, 1, 60 + 40 * i, 260, secondsAgo(30 * 60));
        // No rnd(50) draw is 0: only the pellet brings birds.
        RandomSource::setRandomHook([](double bound) { return bound == 50 ? 1 : 0; });
        GameLayer* stage = world.open(1, 1);
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(stage->isPeletOn(), pellet);
        EXPECT_EQ(world.number("SELECT count(*) FROM bird_data WHERE isAlive=1"),
                  pellet ? GameLayer::kMaxLiveBirds : 4);
    }
}

TEST(CatchUp, SkippedMinutesAreAddedOnceAndThenReset) {
    StageWorld world;
    world.prepareStage(1, 1, 1);
    world.addBird(1, 1, 1, 100, 380, StageWorld::kStart, 5);
    world.addBird(1, 1, 1, 140, 380, StageWorld::kStart, 0);
    world.open(1, 1);
    // Elapsed 0 minutes: only the bird with skipped minutes moved, and the minutes are gone.
    EXPECT_NE(world.number("SELECT pos_y FROM bird_data WHERE no=1"), 380);
    EXPECT_EQ(world.number("SELECT pos_y FROM bird_data WHERE no=2"), 380);
    EXPECT_EQ(world.number("SELECT sum(add_minute) FROM bird_data"), 0);
}

TEST(CatchUp, TheRewindHourglassSkipsItOnceWhateverTheFoodUnits) {
    StageWorld world;
    world.prepareStage(1, 1, 1);
    world.addBird(1, 1, 1, 100, 380, secondsAgo(600));
    settings::isUseMagic.store(true);
    world.open(1, 1);
    EXPECT_EQ(world.number("SELECT pos_y FROM bird_data WHERE no=1"), 380);
    EXPECT_FALSE(settings::isUseMagic.get());

    // A stage without any food unit clears the flag too, so the next stage with food catches up.
    world.prepareStage(1, 2, 0);
    settings::isUseMagic.store(true);
    world.open(1, 2);
    EXPECT_FALSE(settings::isUseMagic.get());
    world.open(1, 1);
    // Stored anew: the date is now.
    EXPECT_EQ(world.number(std::string("SELECT count(*) FROM bird_data WHERE no=1 AND date='") +
                           StageWorld::kStart + "'"),
              1);
}

TEST(CatchUp, DriftFollowsCautionAndFood) {
    struct Case {
        int kind;
        int food;
        int expectedY;
    };
    // One minute away, drift factor 1.0: a bird at y 400 sinks by its rate (liked food) and rises back by
    // it when the food is disliked (staying at or above 250).
    const Case cases[] = {
        {13, 1, 300},  // caution 1: 100 per minute
        {3, 1, 350},   // caution 2: 50
        {1, 1, 380},   // caution 3: 20
        {4, 1, 385},   // caution 4: 15
        {12, 3, 390},  // caution 5: 10
        {2, 1, 400},   // caution 2, dislikes food 1: 400 - 50 + 50
    };
    for (const Case& c : cases) {
        StageWorld world;
        world.prepareStage(1, 1, c.food);
        world.addBird(1, 1, c.kind, 100, 400, secondsAgo(60));
        RandomSource::setRandomHook(RandomSource::scripted({2}));
        world.open(1, 1);
        EXPECT_EQ(world.number("SELECT pos_y FROM bird_data WHERE no=1"), c.expectedY) << "kind " << c.kind;
    }
}

TEST(CatchUp, TheClearTargetIsNotLeftAboveTwoNinety) {
    for (bool target : {false, true}) {
        StageWorld world;
        world.exec(std::string("UPDATE stage_about SET isLastStage='") + (target ? "1" : "0") +
                   "', clear_terms2='1' WHERE area_no=1 AND stage_no=1");
        world.prepareStage(1, 1, 1, 1);
        world.addBird(1, 1, 1, 100, 400, secondsAgo(60));
        RandomSource::setRandomHook(RandomSource::scripted({2}));
        world.open(1, 1);
        int y = world.number("SELECT pos_y FROM bird_data WHERE no=1");
        // One minute at caution 3: 400 - 20 = 380, which only the target kind leaves for a middle place.
        if (target)
            EXPECT_LE(y, 280);
        else
            EXPECT_EQ(y, 380);
    }
}

TEST(CatchUp, BirdsByTheScreenEdgesComeBackOnAMinuteAwayFarOnesOnlyAfterFive) {
    const std::set<int> field = {30, 60, 90, 120, 150, 180, 210, 240, 270};
    struct Case {
        int x;
        double away;
        std::set<int> expected;
    };
    // Walks carry birds past the edges; the catch-up sets anything within -50 … 350 back on the field,
    // while birds further out stay out for the first five minutes.
    const Case cases[] = {
        {325, 60, field},          {-26, 60, field},  {350, 60, field},
        {-50, 60, field},          {325, 30, {325}},  {400, 120, {320, 350, 380}},
        {-80, 120, {0, -30, -60}}, {400, 300, field}, {-80, 300, field},
    };
    for (const Case& c : cases) {
        StageWorld world;
        world.prepareStage(1, 1, 1);
        world.addBird(1, 1, 1, c.x, 260, secondsAgo(c.away));
        world.open(1, 1);
        int x = world.number("SELECT pos_x FROM bird_data WHERE no=1");
        EXPECT_TRUE(c.expected.count(x)) << "from x " << c.x << " after " << c.away << " s: " << x;
    }
}

TEST(CatchUp, ABirdAtOneEightyCountsAsLowAndStartsNervous) {
    StageWorld world;
    world.prepareStage(1, 1, 1);
    world.addBird(1, 1, 1, 100, 180);
    world.addBird(1, 1, 1, 140, 181);
    GameLayer* stage = world.open(1, 1);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(birdAt(stage, 1)->lookUpCount, 5);
    EXPECT_EQ(birdAt(stage, 2)->lookUpCount, 0);
}

TEST(CatchUp, TrapBodiesSendBirdsAsideButNeverToThreeHundred) {
    for (int trap : {13, 14, 15, 16}) {
        StageWorld world;
        world.prepareStage(1, 1, 1, trap);
        GameLayer* stage = world.open(1, 1);
        ASSERT_NE(stage, nullptr);
        for (int i = 0; i < 200; ++i) {
            engine::Vec2 p = stage->retPosTrap(160, 190);
            EXPECT_TRUE(p.x == 20 || p.x == 40 || p.x == 60 || p.x == 260 || p.x == 280) << p.x;
            EXPECT_EQ(p.y, 190);
        }
        EXPECT_EQ(stage->retPosTrap(300, 190).x, 300);
        EXPECT_EQ(stage->retPosTrap(160, 250).x, 160);
    }
}

TEST(CatchUp, NightForestPerchesFallBackToTheLastDrawWhenAllAreTaken) {
    StageWorld world;
    world.prepareStage(6, 1, 1);
    GameLayer* stage = world.open(6, 1);
    ASSERT_NE(stage, nullptr);
    // Zone 8 has five perches; draw them all, then a sixth place.
    std::vector<int> draws;
    for (int round = 0; round < 6 * 28; ++round) draws.push_back(round % 5);
    RandomSource::setPickHook(RandomSource::scripted(draws));
    for (int i = 0; i < 5; ++i) stage->birdPosition(8);
    size_t marked = stage->perchMap().size();
    engine::Vec2 sixth = stage->birdPosition(8);
    EXPECT_EQ(stage->perchMap().size(), marked);
    // The sixth call draws values 5 ... 32 of the script; its last, 32 % 5 = 2, is perch 23 + 2.
    EXPECT_EQ(sixth.x, 157);
    EXPECT_EQ(sixth.y, 332);
}

TEST(CatchUp, NightForestOpensWithTreesAndPerchedBirds) {
    StageWorld world;
    world.prepareStage(6, 1, 8);
    GameLayer* stage = world.open(6, 1);
    ASSERT_NE(stage, nullptr);
    for (int i = 0; i < 4; ++i) {
        auto tree = world.driver().info("10000/" + std::to_string(980 + i));
        ASSERT_TRUE(tree) << i;
        EXPECT_EQ(tree->localZ, (i + 25) * 2);
    }
    ASSERT_FALSE(stage->birdList().empty());
    for (size_t i = 0; i < stage->birdList().size(); ++i) {
        Birds* bird = birdAt(stage, static_cast<int>(i) + 1);
        ASSERT_NE(bird, nullptr);
        EXPECT_TRUE(bird->inTree);
        EXPECT_TRUE(bird->standing);
        EXPECT_EQ(stage->perchMap().count(static_cast<int>(bird->getPositionX())), 1u);
    }
}

TEST(CatchUp, SettingUpSeatsNothingForAnEmptyKindList) {
    StageWorld world;
    world.prepareStage(1, 5, 1);  // a gate stage: no kinds, no seats
    GameLayer* stage = world.open(1, 5);
    ASSERT_NE(stage, nullptr);
    stage->setPeletOn();
    stage->birdComeUpdate(30);
    EXPECT_TRUE(stage->birdList().empty());
    EXPECT_EQ(world.number("SELECT count(*) FROM bird_data"), 0);
}

TEST(CatchUp, AreaSevenOpensAsSix) {
    StageWorld world;
    world.prepareStage(6, 1, 0);
    GameLayer* stage = world.open(7, 1);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->areaNo(), 6);
    EXPECT_EQ(settings::area_no.get(), 6);
}

}  // namespace

namespace {

TEST(CatchUpNightForest, TheLowestRowReadsAsLevelEightFromThreeTwentyToThreeFifty) {
    struct Case {
        int y;
        int choice;  // rnd(5) of the random choice, when there is one
        int lowestY, highestY;
    };
    // Five minutes away (fewer than ten): only a level-8 bird makes the random choice; choice 1 sends it up
    // to row 7 (y 354 ... 372), choice 0 leaves it. A level-6 bird stays where it is.
    const Case cases[] = {
        {330, 1, 354, 372}, {350, 1, 354, 372}, {320, 0, 320, 320}, {300, 1, 300, 300}, {400, 1, 400, 400},
    };
    for (const Case& c : cases) {
        StageWorld world;
        world.prepareStage(6, 1, 8, 1);
        world.addBird(6, 1, 27, 100, c.y, secondsAgo(5 * 60));
        RandomSource::setRandomHook(RandomSource::scripted({2, c.choice}));
        world.open(6, 1);
        int y = world.number("SELECT pos_y FROM bird_data WHERE no=1");
        EXPECT_GE(y, c.lowestY) << c.y;
        EXPECT_LE(y, c.highestY) << c.y;
    }
}

}  // namespace
