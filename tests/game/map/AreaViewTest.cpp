/*
 * Checks how the map screen draws one area: tests write stage rows, settings and clock times, open
 * the screen and read the node tree. Nodes are found by tag paths below the background 10000,
 * where a stage's plate is 300 plus its number and its menu is 800 plus the number, with the icon
 * inside. State has to be in place before openArea, because the checks read what that opening
 * drew; tests that change state afterwards open the area again. Time limits are reached by fixing
 * or advancing the clock.
 */
#include <algorithm>

#include "MapWorld.h"
#include "engine/gfx/Label.h"
#include "engine/svc/Clock.h"
#include "game/data/RandomSource.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/map/MapLayer.h"

namespace {

// The text of the first label directly under the node.
std::string labelUnder(engine::testing::Driver& driver, const std::string& path) {
    for (engine::Node* node : driver.findAll(path + "/*")) {
        auto info = engine::testing::NodeInfo::of(node);
        if (info.text) return *info.text;
    }
    return "";
}

// The node must exist. The tags are copied out because the info is a temporary that ends with that
// statement.
bool wobbles(engine::testing::Driver& driver, const std::string& path) {
    auto tags = driver.info(path)->actionTags;
    return std::find(tags.begin(), tags.end(), MapLayer::kWobbleAction) != tags.end();
}

// Stage 6 gives 10000/806/6: background, the stage's menu, then the icon in it.
std::string icon(int stage) {
    return "10000/" + std::to_string(stage + 800) + "/" + std::to_string(stage);
}

}  // namespace

using AreaView = MapWorld;

// A cleared stage gets the clear picture only once its cACtion flag is true. Stage 1 starts with
// the flag; stages 2 and 3 are cleared without it and still show the unlocked picture. Stage 5 is
// the gate and 11 the last stage.
TEST_F(AreaView, StageIconsShowLockedUnlockedPendingClearedGateAndLastStates) {
    unlock(1, 1, true);
    settings::cACtion(1, 1).store(true);
    unlock(1, 2, true);
    unlock(1, 3, true);
    unlock(1, 4);
    openArea(1);
    // Stage 2 and 3 are both pending; the later one is animated, the earlier waits for the next build.
    EXPECT_TRUE(settings::cACtion(1, 3).get());
    EXPECT_FALSE(settings::cACtion(1, 2).get());
    struct Case {
        int stage;
        const char* picture;
        bool enabled;
    };
    for (const Case& c : {Case{1, "stageicon_clear.png", true}, Case{2, "stageicon_unlock.png", true},
                          Case{3, "stageicon_unlock.png", true}, Case{4, "stageicon_unlock.png", true},
                          Case{5, "gate.png", false}, Case{6, "stageicon_lock.png", false},
                          Case{11, "laststageicon_lock.png", false}}) {
        auto item = driver().info(icon(c.stage));
        ASSERT_TRUE(item) << c.stage;
        EXPECT_EQ(item->frame.value_or(""), c.picture) << c.stage;
        EXPECT_EQ(driver().info("10000/" + std::to_string(c.stage + 800))->enabled.value_or(false), c.enabled)
            << c.stage;
    }
    // The locked icon and its plate are grey; the gate shows no plate.
    EXPECT_EQ(driver().info(icon(6))->color, engine::Color3B::GRAY);
    EXPECT_EQ(driver().info("10000/306")->color, engine::Color3B::GRAY);
    EXPECT_FALSE(driver().info("10000/305")->visible);
    // Ordinals skip the gate: stage 6 is the fifth ordinary stage.
    EXPECT_EQ(labelUnder(driver(), icon(6)), "5");
}

TEST_F(AreaView, LastStageUnlockedAndClearedUseTheLastStagePictures) {
    for (int s = 1; s <= 10; ++s) {
        unlock(1, s, true);
        settings::cACtion(1, s).set(true);
    }
    unlock(1, 11);
    openArea(1);
    EXPECT_EQ(driver().info(icon(11))->frame.value_or(""), "laststageicon_unlock.png");
    Util::clearStage(1, 11);
    settings::cACtion(1, 11).store(true);
    openArea(1);
    EXPECT_EQ(driver().info(icon(11))->frame.value_or(""), "laststageicon_clear.png");
    // A cleared gate's menu is hidden and disabled.
    EXPECT_FALSE(driver().info("10000/805")->visible);
}

TEST_F(AreaView, StarMarksFollowRecordsAndTheAchievedCountDrivesTheMedalCheck) {
    // Four ordinary stages with targets 20 feathers, 2 kinds, 2 birds, and one gate.
    replaceStages(1, {stageLine(1, 1, 3, "0", 55, 194), stageLine(1, 2, 3, "0", 108, 290),
                      stageLine(1, 3, 0, "0", 161, 380, "gate,,3,star"), stageLine(1, 4, 3, "0", 214, 300),
                      stageLine(1, 5, 3, "1", 267, 210)});
    settings::cACtion(1, 1).set(true);
    settings::cACtion(1, 2).set(true);
    unlock(1, 1, true, 20, 2, 1);  // 2 stars: money and kinds reach, birds do not
    unlock(1, 2, true, 30, 5, 5);  // 3 stars
    openArea(1);
    // Stage 1 gives 2 stars and stage 2 gives 3. The gate adds none, so 4 ordinary stages times 3
    // make 12 the full count.
    EXPECT_EQ(map()->achievedStars(), 5);
    EXPECT_EQ(driver().info(icon(1) + "/4200")->frame.value_or(""), "stageicon_star1.png");
    EXPECT_EQ(driver().info(icon(1) + "/4201")->frame.value_or(""), "stageicon_star1.png");
    EXPECT_EQ(driver().info(icon(1) + "/4202")->frame.value_or(""), "stageicon_star2.png");
    // 5 of 12: no medal.
    EXPECT_EQ(settings::area_star_level(1).get(), 0);
    EXPECT_FALSE(driver().find("1999"));

    // Only the bird target is met, and it counts although the stage is not cleared. 6 of 12 stars
    // is enough for the medal, and the reward is added to the coins already held: 4 and 3 make 7.
    unlock(1, 4, false, 0, 0, 2);  // a sixth star
    settings::goldCoin.store(4);
    openArea(1);
    EXPECT_EQ(map()->achievedStars(), 6);
    EXPECT_EQ(settings::area_star_level(1).get(), 3);
    EXPECT_EQ(settings::goldCoin.get(), 7);
    EXPECT_TRUE(driver().find("1999"));
    // Locked stages show no stars.
    EXPECT_FALSE(driver().find(icon(5) + "/4200"));
}

// The area opens 23:59:30 after the food was put out, and the label drops the seconds. Another
// 60.5 seconds make 24:00:30, so the refresh finds the day over, empties the food in the database
// and removes the label and the wobble.
TEST_F(AreaView, FoodTimerCountsUpThenEmptiesTheFoodAfterADay) {
    // 23 h 59 min 30 s before the start.
    engine::Clock::instance().fixAtLocal("2016-09-05 12:00:30");
    unlock(1, 1);
    Util::updateStageData(1, 1, 2, 1);  // trap 2
    Util::updateStageData(1, 1, 3, 2);  // food 3, put out now
    engine::Clock::instance().fixAtLocal(kStart);
    openArea(1);
    EXPECT_EQ(driver().info(icon(1) + "/1")->text.value_or(""), "23:59");
    EXPECT_EQ(driver().info(icon(1) + "/451")->frame.value_or(""), "stageicon_food.png");
    EXPECT_TRUE(wobbles(driver(), icon(1)));
    ASSERT_EQ(map()->foodTimers().size(), 1u);

    driver().advance(60.5);  // the refresh after a minute
    EXPECT_EQ(driver().info(icon(1) + "/451")->frame.value_or(""), "stageicon_nofood.png");
    EXPECT_FALSE(driver().find(icon(1) + "/1"));
    EXPECT_FALSE(wobbles(driver(), icon(1)));
    EXPECT_EQ(number("SELECT food_no FROM stage_data WHERE area_no=1 AND stage_no=1"), 0);
    // The timer entry outlives the food it counted; it is gone by the later check, 70.6 seconds
    // after opening.
    EXPECT_EQ(map()->foodTimers().size(), 1u);
    driver().advance(10.1);
    EXPECT_TRUE(map()->foodTimers().empty());
}

// The food on stage 3 runs out when the current area is already 2, so the refresh must write to
// the area the food belongs to and not to the one in area_no.
TEST_F(AreaView, FoodExpiringAfterTheAreaCompletedEmptiesThisAreasFood) {
    engine::Clock::instance().fixAtLocal("2016-09-05 12:00:30");
    for (int s = 1; s <= 11; ++s) {
        unlock(1, s, true);
        // Stages 1 to 10 have been shown as cleared while 11 is still pending, so opening the area
        // has the last clear to handle and goes on to area 2.
        settings::cACtion(1, s).set(s < 11);
    }
    Util::updateStageData(1, 3, 2, 1);
    Util::updateStageData(1, 3, 3, 2);
    settings::clear_(1).store(true);
    engine::Clock::instance().fixAtLocal(kStart);
    openArea(1);
    driver().advance(60.5);
    ASSERT_EQ(settings::area_no.get(), 2);
    EXPECT_EQ(number("SELECT food_no FROM stage_data WHERE area_no=1 AND stage_no=3"), 0);
}

// From 13:30:30 to noon the next day is 22:29:30, and 90 minutes more make 23:59:30. The advance
// then passes the day, which shows that skipped time counts toward the expiry and not just toward
// the label.
TEST_F(AreaView, TimeSkipOnTheFoodBringsTheEndForward) {
    engine::Clock::instance().fixAtLocal("2016-09-05 13:30:30");
    unlock(1, 1);
    Util::updateStageData(1, 1, 2, 1);
    Util::updateStageData(1, 1, 3, 2);
    Util::regItemData(2, 3);
    Util::updateItemData(1, 1, 2, 3);
    Util::updateFoodTravel(1, 1, 90);
    engine::Clock::instance().fixAtLocal(kStart);
    openArea(1);
    // 22 h 29 min real plus 90 skipped minutes.
    EXPECT_EQ(driver().info(icon(1) + "/1")->text.value_or(""), "23:59");
    driver().advance(60.5);
    EXPECT_EQ(number("SELECT food_no FROM stage_data WHERE area_no=1 AND stage_no=1"), 0);
}

TEST_F(AreaView, TrapWithoutFoodShowsTheEmptyMarkAndNoTimer) {
    unlock(1, 1);
    Util::updateStageData(1, 1, 2, 1);
    openArea(1);
    EXPECT_EQ(driver().info(icon(1) + "/451")->frame.value_or(""), "stageicon_nofood.png");
    EXPECT_FALSE(driver().find(icon(1) + "/1"));
    EXPECT_TRUE(map()->foodTimers().empty());
}

// The food's time lies two hours after the opening, so the elapsed time is negative; it must read
// as zero.
TEST_F(AreaView, FoodPutOutAfterTheClockWasSetBackReadsZero) {
    engine::Clock::instance().fixAtLocal("2016-09-06 14:00:00");
    unlock(1, 1);
    Util::updateStageData(1, 1, 2, 1);
    Util::updateStageData(1, 1, 3, 2);
    engine::Clock::instance().fixAtLocal(kStart);
    openArea(1);
    EXPECT_EQ(driver().info(icon(1) + "/1")->text.value_or(""), "00:00");
}

// The first entry of getEventData is the event stage's number as text, empty while there is no
// event. Unlocking four stages does not start one; the flag of stage 3 does.
TEST_F(AreaView, EventStageAppearsAfterStageThreeAndIsRedrawnAfterAnHour) {
    for (int s = 1; s <= 4; ++s) unlock(1, s);
    openArea(1);
    EXPECT_TRUE(Util::getEventData(1)[0].empty());

    settings::cACtion(1, 3).store(true);
    openArea(1);
    EXPECT_EQ(Util::getEventData(1)[0], "6");
    EXPECT_TRUE(driver().find("10000/306/*"));  // the crowd particle on stage 6's plate
    EXPECT_FALSE(driver().find("10000/301/*"));

    settings::cACtion(1, 6).store(true);
    // The two advances add up to 3599 and then 3601 seconds, one on each side of the hour.
    driver().advanceClock(3599);
    openArea(1);
    EXPECT_EQ(Util::getEventData(1)[0], "6");  // kept within the hour

    driver().advanceClock(2);
    RandomSource::setRandomHook(RandomSource::scripted({0}));
    openArea(1);
    // Candidates skip gates (5, 9) and the last stage (11): the first is stage 1.
    EXPECT_EQ(Util::getEventData(1)[0], "1");
    EXPECT_TRUE(driver().find("10000/301/*"));

    driver().advanceClock(3600);
    // The candidates are 1, 2, 3, 4, 6, 7, 8 and 10, so index 7 is the last of the eight, stage
    // 10.
    RandomSource::setRandomHook(RandomSource::scripted({7}));
    openArea(1);
    EXPECT_EQ(Util::getEventData(1)[0], "10");
}

// Dots are tagged by row, counted from 0, and not by stage: 1000 plus ten times the row plus 0 to
// 2. Row 3 gives 1030 to 1032, and row 10, the last stage, would start at 1100.
TEST_F(AreaView, ClosedGateKeepsTheDotsPastItDarkEvenAfterAClearedStage) {
    for (int s = 1; s <= 4; ++s) {
        unlock(1, s, true);
        settings::cACtion(1, s).set(true);
    }
    settings::flush();
    openArea(1);
    // Row 2 (stage 3) is cleared: lit dots. Row 3 (stage 4) leads past the closed gate: dark.
    EXPECT_EQ(driver().info("10000/1020")->frame.value_or(""), "stage_step2.png");
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(driver().info("10000/" + std::to_string(1030 + j))->frame.value_or(""), "stage_step1.png");
    }
    // Stage 4's dots lead to stage 6 (the gate is skipped): a third of the way is (35, -10).
    auto dot = driver().info("10000/1030");
    // Stage 4 stands at 214, 300. Its dots start from 17 below that point, so the first one is at
    // 249, 273.
    EXPECT_FLOAT_EQ(dot->position.x, 214 + 35);
    EXPECT_FLOAT_EQ(dot->position.y, 300 - 17 - 10);
    // The last stage draws no dots.
    EXPECT_FALSE(driver().find("10000/1100"));
}

// Records have to be matched by stage number: without stage 3, stage 4 moves up a row, and a
// lookup by row would give it another stage's stars.
TEST_F(AreaView, BadRowsNeitherCrashNorShiftOtherStagesRecords) {
    // A gate first (no row before it), a stage missing from the middle, the last row not marked last.
    replaceStages(1, {stageLine(1, 1, 0, "0", 55, 194, "gate,,3,star"), stageLine(1, 2, 3, "0", 108, 290),
                      stageLine(1, 4, 3, "0", 161, 380), stageLine(1, 5, 3, "0", 214, 300)});
    unlock(1, 4, false, 99, 9, 9);
    openArea(1);
    // Stage 4's records stay with stage 4 although it is the third row.
    EXPECT_EQ(driver().info(icon(4) + "/4200")->frame.value_or(""), "stageicon_star1.png");
    EXPECT_EQ(driver().info(icon(2))->frame.value_or(""), "stageicon_lock.png");
    // Row 3 is the final row though it is not marked last; no row follows for its dots to lead to.
    EXPECT_FALSE(driver().find("10000/1030"));
}

TEST_F(AreaView, DragClampsTheBackgroundAndTheInitialScrollFollowsTheLastStage) {
    unlock(1, 1);
    settings::stage_no.store(1);
    openArea(1);
    EXPECT_FLOAT_EQ(driver().info("10000")->position.x, 320);  // pos_x 55: clamped to the left end
    // The background's x stays between 0 and 320. The drags give 320 - 100 = 220, then 220 - 500
    // held at 0, then 300, then 600 held at 320.
    driver().drag({200, 300}, {100, 300}, 0.3);
    EXPECT_FLOAT_EQ(driver().info("10000")->position.x, 220);
    driver().drag({100, 300}, {-400, 300}, 0.3);
    EXPECT_FLOAT_EQ(driver().info("10000")->position.x, 0);
    driver().drag({10, 300}, {310, 300}, 0.3);
    EXPECT_FLOAT_EQ(driver().info("10000")->position.x, 300);
    driver().drag({10, 300}, {310, 300}, 0.3);
    EXPECT_FLOAT_EQ(driver().info("10000")->position.x, 320);

    replaceStages(1, {stageLine(1, 1, 3, "0", 160, 194), stageLine(1, 2, 3, "0", 480, 290)});
    settings::stage_no.store(1);
    openArea(1);
    // Both offsets fit 320 minus the stage's x: 160 for x 160 and -160 for x 480. The background's
    // x is 160 more than the offset, which lands on the two ends.
    EXPECT_FLOAT_EQ(driver().info("10000")->position.x, 320);
    EXPECT_FLOAT_EQ(map()->scrollOffset(), 160);
    settings::stage_no.store(2);
    openArea(1);
    EXPECT_FLOAT_EQ(driver().info("10000")->position.x, 0);
    EXPECT_FLOAT_EQ(map()->scrollOffset(), -160);
}

TEST_F(AreaView, ManyBirdsPageShowsOnceAfterStageThreeIsCleared) {
    settings::cACtion(1, 3).store(true);
    openArea(1);
    openArea(1);
    EXPECT_EQ(countCalls("tutorial 51"), 1);
    EXPECT_TRUE(settings::isManyBirdTutorialView.get());
}

TEST_F(AreaView, StoredViewOutsideTheAreasOpensTheAreaMap) {
    for (int place : {-3, 9}) {
        settings::lastView_place.store(place);
        // Calls open directly, because openArea would overwrite the stored view under test.
        open();
        EXPECT_TRUE(driver().find("994")) << place;
        EXPECT_EQ(settings::lastView_place.get(), 0);
    }
    // 7 is brought back to area 6, while 9 above falls back to the area map.
    settings::lastView_place.store(7);
    open();
    EXPECT_EQ(settings::lastView_place.get(), 6);
    EXPECT_EQ(settings::area_no.get(), 6);
    EXPECT_FALSE(driver().find("994"));
}

// A stage at x 480 makes the view start at the right end, which leaves a way to slide. The slide
// has to last longer than 0.5 seconds and be over by 1.1.
TEST_F(AreaView, ManyBirdsGuideSlidesTheBackgroundToItsLeftEnd) {
    replaceStages(1, {stageLine(1, 1, 3, "0", 480, 194)});
    settings::stage_no.store(1);
    openArea(1);
    EXPECT_FLOAT_EQ(driver().info("10000")->position.x, 0);
    map()->tutorialView(51);
    driver().advance(0.5);
    EXPECT_GT(driver().info("10000")->position.x, 0);
    EXPECT_LT(driver().info("10000")->position.x, 320);
    driver().advance(0.6);
    EXPECT_FLOAT_EQ(driver().info("10000")->position.x, 320);
    // Closing pages end without another page; other pages go to the overlay.
    map()->tutorialView(52);
    map()->tutorialView(53);
    EXPECT_EQ(countCalls("tutorial 52"), 0);
    EXPECT_EQ(countCalls("tutorial 53"), 1);
    map()->tutorialView(8);
    EXPECT_TRUE(driver().find("10000/888"));
}

// Dates are compared with the fixed start, noon on 2016-09-06: the 7th is still ahead and holds
// the invitation back, the 5th has passed, and an empty date means no wait.
TEST_F(AreaView, ShareInvitationOnlyWhenEligibleAndNotWaiting) {
    struct Case {
        int area;
        int stage;
        std::string waitUntil;
        bool invited;
    };
    const Case cases[] = {
        {1, 3, "", false},  // area 1 up to stage 3
        {1, 4, "", true},
        {2, 1, "", true},
        {2, 1, "2016-09-07 12:00:00", false},  // still waiting
        {2, 1, "2016-09-05 12:00:00", true},
        {2, 0, "", false},  // never entered a stage
    };
    for (const Case& c : cases) {
        calls.clear();
        Util::regStageData(c.area, 1);
        settings::lastShareDate.set(c.waitUntil);
        settings::stage_no.set(c.stage);
        openArea(c.area);
        EXPECT_EQ(countCalls("share"), c.invited ? 1 : 0) << c.area << "-" << c.stage << " " << c.waitUntil;
    }
}

TEST_F(AreaView, UpAndDownScrollTheViewWithinItsLimits) {
    openArea(1);
    auto x = [&] { return driver().info("10000")->position.x; };
    const float start = x();
    driver().key(engine::KeyCode::Up);
    EXPECT_FLOAT_EQ(x(), std::clamp(start - MapLayer::kScrollStep, 0.0f, 320.0f));
    // Twenty presses cover the whole range only while kScrollStep is at least 16, since 20 times
    // 16 is 320.
    for (int i = 0; i < 20; ++i) driver().key(engine::KeyCode::Up);
    EXPECT_FLOAT_EQ(x(), 0) << "stops at the end of the view";
    driver().key(engine::KeyCode::Down);
    EXPECT_FLOAT_EQ(x(), MapLayer::kScrollStep);
    for (int i = 0; i < 20; ++i) driver().key(engine::KeyCode::Down);
    EXPECT_FLOAT_EQ(x(), 320);
}
