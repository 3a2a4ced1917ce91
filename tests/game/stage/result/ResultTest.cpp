/*
 * Follows the result of a sprung trap: held birds are paid and recorded, the rest leave, ground
 * objects are picked up, and stars, clearing, levels and the next area follow. A typical test
 * opens a stage with openWith, marks birds with hold, enters the result with settle and then reads
 * settings, table rows and nodes. A release may settle only once, so some tests enter the result
 * several times by hand. The waits matter, because popups come one after another and some changes
 * are made only when their OK is tapped.
 */
#include "ResultFixture.h"
#include "engine/core/Node.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/stage/Birds.h"
#include "game/stage/GameLayer.h"

namespace {

const engine::Vec2 kAtFood(160, 160);

// Birds stand 5 apart on one line from x = 100, so 14 of them reach x = 165.
ResultTest::Flock flockOf(int kind, int n) {
    ResultTest::Flock flock;
    for (int i = 0; i < n; ++i) flock.push_back({kind, {100.0f + 5.0f * static_cast<float>(i), 160}});
    return flock;
}

}  // namespace

TEST_F(ResultTest, NothingCaughtFailsCountsUpToFourAndStillPicksUpObjects) {
    // One object of each type, to be picked up although no bird is caught. Type 1 pays one
    // feather, 2000 to 2001, and type 2 one egg.
    Util::insertObjData(1, 1, 1, 120, 160, 10, 1, 0);
    Util::insertObjData(2, 1, 1, 200, 160, 10, 1, 0);
    settings::silverCoin.store(2000);
    settings::failCount.store(3);
    // The fixture marks this page as seen; here it has to appear, so the flag is taken back.
    settings::isFirstFailView.store(false);
    openWith({{1, kAtFood}, {2, {60, 300}}});
    ASSERT_NE(stage, nullptr);
    // Shows that the object was on the ground to begin with, without which the later zero would
    // mean nothing.
    ASSERT_EQ(stage->groundObjectCount(1), 1);
    settle();
    EXPECT_EQ(count("SELECT count(*) FROM bird_data WHERE isAlive=1"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM bird_data WHERE isSuccess=1"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM object_data WHERE isValid=1"), 0);
    EXPECT_EQ(stage->groundObjectCount(1) + stage->groundObjectCount(2), 0);
    EXPECT_EQ(settings::failCount.get(), 4);
    EXPECT_TRUE(settings::isFirstFailView.get());
    EXPECT_EQ(world.driver().findAll("2001").size(), 1u);
    EXPECT_EQ(settings::silverCoin.get(), 2001);
    EXPECT_EQ(settings::goldCoin.get(), 1);
    // The panel's rows in order: birds caught, feathers and eggs. The last two come from the
    // objects alone.
    EXPECT_EQ(text("1290/2100/2201"), "0");
    EXPECT_EQ(text("1290/2100/2202"), "1");
    EXPECT_EQ(text("1290/2100/2203"), "1");
    EXPECT_EQ(text("11000"), "2001");

    // A fifth failure keeps the count at 4.
    stage->popTrapSelect();
    world.driver().advance(1);
    EXPECT_EQ(settings::failCount.get(), 4);
}

TEST_F(ResultTest, ThirteenCaughtFlyIntoTwoRowsAndEveryBirdLeaves) {
    // Fourteen birds with thirteen held: the one left over must leave as well, but must not be
    // stored as a success.
    openWith(flockOf(1, 14));
    ASSERT_NE(stage, nullptr);
    std::vector<int> tags;
    for (int t = 1; t <= 13; ++t) tags.push_back(t);
    hold(tags);
    float half = stage->field()->getContentSize().height / 2;
    settle();
    EXPECT_EQ(count("SELECT count(*) FROM bird_data WHERE isAlive=1"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM bird_data WHERE isSuccess=1"), 13);
    struct Place {
        int tag;
        float x;
        float y;
    };
    // Columns are 36 apart from x = 70. Birds 1 to 6 fill the upper row up to 70 + 180 = 250, and
    // 7 to 12 the lower one. Bird 13 does not start a third row but carries on in the lower one at
    // 70 + 216 = 286.
    for (const Place& p : {Place{1, 70, half + 50}, Place{6, 70 + 36 * 5, half + 50}, Place{7, 70, half + 14},
                           Place{12, 70 + 36 * 5, half + 14}, Place{13, 70 + 36 * 6, half + 14}}) {
        Birds* b = stage->bird(p.tag);
        ASSERT_NE(b, nullptr) << p.tag;
        EXPECT_FLOAT_EQ(b->getPositionX(), p.x) << p.tag;
        EXPECT_FLOAT_EQ(b->getPositionY(), p.y) << p.tag;
        EXPECT_FLOAT_EQ(b->getScale(), 0.4f) << p.tag;
    }
    EXPECT_EQ(text("1290/2100/2201"), "13");
}

TEST_F(ResultTest, TheResultRunsOncePerReleaseWhateverEntersIt) {
    openWith(flockOf(1, 2));
    ASSERT_NE(stage, nullptr);
    hold({1});
    settings::silverCoin.store(100);
    // Entered by hand and not through settle, so that the second call follows with no time in
    // between. A third comes after the result has run its course.
    stage->setTrapSprung(true);
    stage->trapResultView();
    stage->trapResultView();
    world.driver().advance(10);
    stage->trapResultView();
    world.driver().advance(2);
    EXPECT_EQ(stage->resultsSettled(), 1);
    EXPECT_EQ(count("SELECT count(*) FROM bird_data WHERE isSuccess=1"), 1);
    int paid = Util::toInt(Util::getAbout(1)[2]);
    // One bird's price, paid once despite three entries.
    EXPECT_EQ(settings::silverCoin.get(), 100 + paid);
    // Not sprung: nothing.
    stage->trapRearmed();
    stage->trapResultView();
    // Re-arming clears the sprung state, so this entry is ignored and the number of settled
    // results stays at 1.
    EXPECT_EQ(stage->resultsSettled(), 1);
}

TEST_F(ResultTest, TheTreeFailLessonHandsBackOnce) {
    // The fixture marks the lesson as seen, so it is made due again here.
    settings::isTreeFailView.store(false);
    settings::failCount.store(2);
    openWith(flockOf(1, 1));
    ASSERT_NE(stage, nullptr);
    stage->setTrapSprung(true);
    stage->trapResultView();
    // The first entry goes to the lesson: the flag is set but nothing is settled yet.
    EXPECT_EQ(stage->resultsSettled(), 0);
    EXPECT_TRUE(settings::isTreeFailView.get());
    // The lesson brings the player back: this time the result settles, once.
    stage->trapResultView();
    // Repeated at once, to show that coming back from the lesson does not open the way for two
    // results.
    stage->trapResultView();
    world.driver().advance(6);
    EXPECT_EQ(stage->resultsSettled(), 1);
    EXPECT_EQ(count("SELECT count(*) FROM bird_data WHERE isAlive=1"), 0);
}

TEST_F(ResultTest, TheHourglassHolderIsOfferedItOnceThenSettles) {
    // Gives the item that readOwnsRewindHourglass looks for, which the assertion below confirms.
    Util::regItemData(3, 3);
    openWith(flockOf(1, 1));
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(GameLayer::readOwnsRewindHourglass());
    stage->setTrapSprung(true);
    stage->trapResultView();
    EXPECT_EQ(stage->resultsSettled(), 0);
    // While the offer is open the bird must still be alive, as nothing has been settled.
    EXPECT_EQ(count("SELECT count(*) FROM bird_data WHERE isAlive=1"), 1);
    // The offer is made once for a release, so entering again goes on to the result.
    stage->trapResultView();
    world.driver().advance(6);
    EXPECT_EQ(stage->resultsSettled(), 1);
}

TEST_F(ResultTest, EventBirdIsPaidButLeftOutOfTheRecords) {
    openWith({{1, kAtFood}, {89, {170, 160}}});
    ASSERT_NE(stage, nullptr);
    // Without its pictures the event bird is not placed, and there would be nothing to test.
    if (!stage->bird(2)) GTEST_SKIP() << "no pictures for the event bird";
    hold({1, 2});
    settings::silverCoin.store(0);
    settle();
    int one = Util::toInt(Util::getAbout(1)[2]);
    int event = Util::toInt(Util::getAbout(89)[2]);
    EXPECT_EQ(settings::silverCoin.get(), one + event);
    EXPECT_TRUE(settings::isCatchEventBird.get());
    TextRows rows = Util::getStageData(1);
    ASSERT_FALSE(rows.empty());
    // Column 7 holds the feather record and column 9 the bird record. The balance got both prices,
    // but the records count only the ordinary bird.
    EXPECT_EQ(Util::toInt(rows[0][7]), one);
    EXPECT_EQ(Util::toInt(rows[0][9]), 1);
}

TEST_F(ResultTest, RecordsOnlyRiseAndANewStarPlays) {
    // The stage is not opened through openWith, because the old records have to be written between
    // preparing and opening it.
    world.prepareStage(1, 1, 1, 1);
    world.exec("UPDATE stage_data SET moneySum=500, birdKinds=0, birdSum=1 WHERE area_no=1 AND stage_no=1");
    for (int i = 0; i < 3; ++i) world.addBird(1, 1, 1, 150 + 5 * i, 160);
    stage = world.open(1, 1);
    ASSERT_NE(stage, nullptr);
    hold({1, 2, 3});
    // Drops the sounds made so far, so that the star effect counted below belongs to this result.
    world.driver().clearSounds();
    settle();
    TextRows rows = Util::getStageData(1);
    ASSERT_FALSE(rows.empty());
    // The better old feather record of 500 stays, while kinds rise from 0 to 1 and birds from 1 to
    // 3.
    EXPECT_EQ(Util::toInt(rows[0][7]), 500);
    EXPECT_EQ(Util::toInt(rows[0][8]), 1);
    EXPECT_EQ(Util::toInt(rows[0][9]), 3);
    // Stage 1-1's stars: 20 feathers (held), 2 kinds (not), 2 birds (new).
    EXPECT_EQ(effects("button26.mp3"), 1);
}

TEST_F(ResultTest, TappingAStarShowsWhatItAsksAndTheRecord) {
    openWith(flockOf(1, 3));
    ASSERT_NE(stage, nullptr);
    hold({1, 2, 3});
    settle();
    // Stage 1-1's third star: 2 birds from one trap; three were caught.
    ASSERT_TRUE(world.driver().tapNode("1290/2100/3700/3"));
    EXPECT_EQ(text("1290/2100/3710"), "罠1回で鳥2羽以上捕獲する\n[あなたの記録] 3");
    ASSERT_TRUE(world.driver().tapNode("1290/2100/3700/1"));
    EXPECT_EQ(text("1290/2100/3710"),
              "罠1回でハネ20枚以上獲得する\n[あなたの記録] " + std::to_string(stage->lastFeathers()));
    // The second tap replaces the explanation; a second label must not be laid over the first.
    EXPECT_EQ(world.driver().findAll("1290/2100/3710").size(), 1u);
}

TEST_F(ResultTest, TheStageClearsByItsTermsAndACleardStageIsNotTestedAgain) {
    openWith(flockOf(1, 1));
    ASSERT_NE(stage, nullptr);
    hold({1});
    settle();
    EXPECT_TRUE(stage->isStageCleared());
    TextRows rows = Util::getStageData(1);
    // Column 6 is the stage's cleared mark.
    EXPECT_EQ(rows[0][6], "1");
    // OK of the clear popup.
    EXPECT_TRUE(world.driver().tapNode("1290/**/3400/3401"));
    world.driver().advance(1);
    EXPECT_TRUE(settings::isCatchBird.get());
    // Clearing stage 1 does not yet clear the area.
    EXPECT_FALSE(settings::clear_(1).get());
}

// The panel keeps showing the birds caught: they and their values stay above it once the popups over
// it (the new kinds, the clear stamp) have gone.
TEST_F(ResultTest, TheCaughtBirdsStayOnThePanelAfterItsPopups) {
    openWith(flockOf(1, 1));
    ASSERT_NE(stage, nullptr);
    hold({1});
    // Recognised by its text two levels below the panel's root, as the path gives no fixed tag for
    // it.
    auto newKindsShown = [&] {
        for (engine::Node* node : world.driver().findAll("1290/*/*"))
            if (engine::testing::NodeInfo::of(node).text.value_or("") == "新種を捕獲しました！") return true;
        return false;
    };
    settle(0.1);
    // Waits for the popup and not for a fixed time. It must then go by itself within 2.6 seconds,
    // with no tap.
    ASSERT_TRUE(world.driver().advanceUntil(newKindsShown, 10));
    EXPECT_TRUE(world.driver().advanceUntil([&] { return !newKindsShown(); }, 2.6));
    ASSERT_TRUE(world.driver().advanceUntil([&] { return world.driver().find("1290/*/3400/3401"); }, 5));
    EXPECT_TRUE(world.driver().tapNode("1290/*/3400/3401"));
    world.driver().advance(1);
    EXPECT_FALSE(world.driver().find("1290/*/3400/3401"));
    Birds* caught = birdAt(stage, 1);
    ASSERT_NE(caught, nullptr);
    // Two conditions together: a positive order lifts the bird above the panel, and its position
    // must still lie inside the panel's box.
    EXPECT_GT(caught->getGlobalZOrder(), 0);
    auto panel = world.driver().info("1290/2100");
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->worldBoundingBox.containsPoint(engine::testing::NodeInfo::of(caught).worldPosition));
}

TEST_F(ResultTest, StageThreeRegistersTheManyBirdsEvent) {
    openWith({{2, kAtFood}, {5, {170, 160}}}, 1, 1, 1, 3);
    ASSERT_NE(stage, nullptr);
    hold({1, 2});
    settle();
    EXPECT_TRUE(stage->isStageCleared());
    EXPECT_TRUE(settings::isManyBirdTutorialView.get());
    TextRow event = Util::getEventData(1);
    EXPECT_EQ(event[0], "6");
    EXPECT_EQ(event[1], "1");
}

TEST_F(ResultTest, TheLastStageOpensTheNextAreaOnlyAtItsOk) {
    openWith({{7, kAtFood}}, 1, 1, 1, 11);
    ASSERT_NE(stage, nullptr);
    // If the bird could not be placed there is nothing to catch, so the test is skipped.
    if (!stage->bird(1)) GTEST_SKIP() << "kind 7 not seated";
    hold({1});
    settle(4);
    // The stage's result has run for four seconds, but its OK has not been tapped, so the area
    // must still be closed.
    EXPECT_FALSE(settings::clear_(1).get());
    world.driver().advance(4);
    ASSERT_TRUE(world.driver().tapNode("1290/**/3400/3401"));
    world.driver().advance(1);
    EXPECT_TRUE(settings::clear_(1).get());
}

TEST_F(ResultTest, ThePayOutIsOneStoreAndGroundObjectsArePaidOnce) {
    Util::insertObjData(1, 1, 1, 120, 160, 10, 1, 0);
    openWith(flockOf(1, 2));
    ASSERT_NE(stage, nullptr);
    hold({1});
    settings::silverCoin.store(1000);
    settle(4);
    // A credit landing during the rows survives the pay-out.
    settings::silverCoin.store(settings::silverCoin.get() + 200);
    world.driver().advance(6);
    int one = Util::toInt(Util::getAbout(1)[2]);
    // The starting 1000, the credit of 200, one bird's price and 1 for the object on the ground.
    // Writing back a total worked out before the credit would lose the 200.
    EXPECT_EQ(settings::silverCoin.get(), 1000 + 200 + one + 1);
    // Stay with the same trap and catch nothing: the feather is not paid again.
    stage->popTrapSelect();
    // Called directly to arm the same trap for a second release. That one has no held bird, so the
    // balance must not move.
    stage->pushSameTrapBtn(nullptr);
    world.driver().advance(1);
    settle();
    EXPECT_EQ(settings::silverCoin.get(), 1000 + 200 + one + 1);
}

// One row of the level table: the level and stored catches before a result that adds one bird,
// then the level expected after it.
struct LevelCase {
    int level;
    int caughtBefore;
    int expected;
    // The head bar's progress label and gauge fill afterwards.
    const char* within;
    float fill;
};

class LevelResult : public ResultTest, public ::testing::WithParamInterface<LevelCase> {};

// Level 1 needs 3 birds, level 2 four more; one result rises one level at most; level 30 stays, its
// gauge full.
TEST_P(LevelResult, LevelRisesByOneAtMost) {
    const LevelCase& c = GetParam();
    settings::level_no.store(c.level);
    // The query yields its first row whatever the limit, so with 0 it would still add a bird;
    // hence the test.
    if (c.caughtBefore > 0)
        world.exec(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(c.caughtBefore) +
            ") INSERT INTO bird_data (date, arrival, type, area_no, stage_no, pos_x, pos_y, body_size, "
            "past_minute, add_minute, isAlive, isSuccess) SELECT '', '', 1, 1, 2, 0, 0, 1, 0, 0, 0, 1 FROM "
            "n");
    // Already cleared, so the clear popup stays out of the way of the level-up popup.
    openWith(flockOf(1, 1), 1, 1, 1, 1, true);
    ASSERT_NE(stage, nullptr);
    hold({1});
    settle(8);
    EXPECT_EQ(settings::level_no.get(), c.expected);
    // The level-up popup must be there exactly when the level rose.
    EXPECT_EQ(world.driver().find("1650") != nullptr, c.expected > c.level);
    EXPECT_EQ(text("11004"), std::to_string(c.expected));
    EXPECT_EQ(text("11002"), c.within);
    auto gauge = world.driver().info("10102/10110");
    ASSERT_TRUE(gauge);
    EXPECT_NEAR(gauge->scaleX, c.fill, 0.01);
}

// The result adds one bird. From 0 that makes 1 of 3, a third of the gauge. From 2 it makes 3,
// which gives level 2 with 0 towards the next. From 40 it makes 41; less the 3 for level 1 that
// leaves 38, far more than the four level 2 asks, yet the level stops at 2 with a full gauge.
INSTANTIATE_TEST_SUITE_P(Levels, LevelResult,
                         ::testing::Values(LevelCase{1, 0, 1, "1", 1 / 3.0f}, LevelCase{1, 2, 2, "0", 0},
                                           LevelCase{1, 40, 2, "38", 1}, LevelCase{30, 5000, 30, "150", 1}));
