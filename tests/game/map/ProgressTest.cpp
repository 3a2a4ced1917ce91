/*
 * Checks how the map carries a player forward: a stage clear unlocks the next stage, an area's
 * last stage opens the next area, and stars and caught birds turn into medals, levels and coins.
 * The scene tests first write settings and database rows, then open the map or an area view,
 * because the view picks up the stored state while it is built and starts its animations from
 * there. After that the driver moves the time on in small steps, often to just before and just
 * after the moment a change is due. Nodes are reached by tag paths, with 10000 for the area view,
 * 994 for the area map and 1700 for the node that blocks the map. Ladder and number rolling rules
 * are checked on static functions with no scene at all.
 */
#include <algorithm>
#include <filesystem>

#include "MapWorld.h"
#include "engine/gfx/TextureCache.h"
#include "engine/svc/Clock.h"
#include "engine/testing/NodeInfo.h"
#include "engine/ui/MessageBox.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/map/MapLayer.h"
#include "game/map/Progression.h"
#include "game/stage/Birds.h"
#include "game/ui/CounterBar.h"

namespace {

// The button carries the stage number plus 800 and its icon child the plain stage number, so stage
// 2 gives "10000/802/2".
std::string icon(int stage) {
    return "10000/" + std::to_string(stage + 800) + "/" + std::to_string(stage);
}

std::string frameOf(engine::testing::Driver& driver, const std::string& path) {
    auto info = driver.info(path);
    return info ? info->frame.value_or("") : "<none>";
}

// The stage number is the second column; rows too short to have one are passed over.
bool hasRow(int area, int stage) {
    for (const auto& row : Util::getStageData(area)) {
        if (row.size() > 1 && Util::toInt(row[1]) == stage) return true;
    }
    return false;
}

// Marks the stages before `stage` as cleared and shown, and `stage` as cleared with its animation
// pending.
void pendingClear(int area, int stage) {
    // The earlier stages get cACtion set, which marks their clear animation as shown. Without it
    // they would be pending too, and the view would not have just the one clear to play.
    for (int s = 1; s < stage; ++s) {
        Util::regStageData(area, s);
        Util::clearStage(area, s);
        settings::cACtion(area, s).set(true);
    }
    // cACtion is left alone for this stage; cleared without that flag is what makes the view play
    // the animation.
    Util::regStageData(area, stage);
    Util::clearStage(area, stage);
    settings::flush();
}

// The birds are taken to get the numbers 1, 2, 3 and so on, which holds for a fresh database. Call
// it once per test and before other catches, or delBird gets the wrong numbers.
void catchBirds(int count) {
    for (int i = 0; i < count; ++i) {
        Util::regData(Util::nowDateStr(), 1, 1, 1, 10, 10, 1);
        Util::delBird(i + 1, 1);
    }
}

}  // namespace

using StageClear = MapWorld;

// Follows one clear along its timeline: the icon changes at about 1 s, the three dots light one
// after another up to about 2.6 s, and the next stage opens at 3 s, when the block goes.
TEST_F(StageClear, OrdinaryClearLightsIconAndDotsThenUnlocksTheNextStageAtThreeSeconds) {
    pendingClear(1, 2);
    openArea(1);
    EXPECT_TRUE(hasRow(1, 3));  // at once
    // The flag is already set when the animation starts, so the same clear does not count as
    // pending again if the view is left halfway.
    EXPECT_TRUE(settings::cACtion(1, 2).get());
    // 1700 blocks the map while the clear plays.
    EXPECT_TRUE(driver().find("1700"));
    driver().advance(0.9);
    EXPECT_EQ(frameOf(driver(), icon(2)), "stageicon_unlock.png");
    driver().advance(0.2);
    EXPECT_EQ(frameOf(driver(), icon(2)), "stageicon_clear.png");
    EXPECT_TRUE(played("se_maoudamashii_system41.mp3"));
    // The first pass starts at 1.1 s. A dot must still be dark when its turn begins and lit half a
    // second later, so the passes end at 1.6, 2.1 and 2.6 s, which proves the dots do not light
    // together.
    for (int j = 0; j < 3; ++j) {
        std::string dot = "10000/" + std::to_string(1010 + j);
        EXPECT_EQ(frameOf(driver(), dot), "stage_step1.png") << j;
        driver().advance(0.5);
        EXPECT_EQ(frameOf(driver(), dot), "stage_step2.png") << j;
    }
    EXPECT_TRUE(played("cursor1.mp3"));
    driver().advance(0.3);  // 2.9 s
    EXPECT_EQ(frameOf(driver(), icon(3)), "stageicon_lock.png");
    EXPECT_TRUE(driver().find("1700"));
    // This crosses the three second mark, from 2.9 to 3.1 s.
    driver().advance(0.2);
    EXPECT_EQ(frameOf(driver(), icon(3)), "stageicon_unlock.png");
    EXPECT_TRUE(driver().info("10000/803")->enabled.value_or(false));
    EXPECT_EQ(driver().info(icon(3))->color, engine::Color3B::WHITE);
    EXPECT_EQ(driver().info("10000/303")->color, engine::Color3B::WHITE);
    EXPECT_FALSE(driver().find("1700"));
    EXPECT_TRUE(played("button68.mp3"));
    EXPECT_TRUE(calls.empty() || std::count(calls.begin(), calls.end(), "review") == 0);
}

// The recorded calls pile up over the whole test, so each count below covers all the area views
// opened so far.
TEST_F(StageClear, TutorialAfterStageThreeOfAreaOneAndReviewAtStageFourOfLaterAreas) {
    pendingClear(1, 3);
    openArea(1);
    driver().advance(3.1);
    EXPECT_EQ(countCalls("tutorial 50"), 1);

    pendingClear(1, 4);
    openArea(1);
    driver().advance(3.1);
    EXPECT_EQ(countCalls("review"), 0);

    // Stage 4 of area 2 is a gate: it fades, lights the dots that lead past it and asks for a review.
    pendingClear(2, 4);
    openArea(2);
    // Read before any time passes, while the fade is still running on the gate's icon.
    auto tags = driver().info(icon(4))->actionTags;
    EXPECT_NE(std::find(tags.begin(), tags.end(), MapLayer::kFadeAction), tags.end());
    EXPECT_TRUE(played("one11.mp3"));
    driver().advance(1.6);
    EXPECT_EQ(frameOf(driver(), "10000/1020"), "stage_step2.png");
    driver().advance(1.5);
    EXPECT_EQ(frameOf(driver(), icon(5)), "stageicon_unlock.png");
    EXPECT_EQ(countCalls("review"), 1);

    // With isReview set, stage 8 must not ask again; the count stays at the 1 that stage 4 left.
    settings::isReview.store(true);
    pendingClear(2, 8);
    openArea(2);
    driver().advance(3.1);
    EXPECT_EQ(countCalls("review"), 1);
}

// The area's completion is stored as soon as the view opens, while the popup waits until 2 s and
// the switch of area_no until 3 s. The popup has two pages, so its OK button is tapped twice.
TEST_F(StageClear, LastStageCompletesTheAreaWithItsPopupsAndOpensTheNext) {
    pendingClear(1, 11);
    settings::clear_(1).store(true);
    openArea(1);
    // The area flag is used up and the next area is marked for opening before any animation has
    // run, so neither depends on the player watching to the end.
    EXPECT_FALSE(settings::clear_(1).get());
    EXPECT_TRUE(settings::openArea_(2).get());
    driver().advance(1.9);
    EXPECT_FALSE(driver().find("1700/2100"));
    driver().advance(0.2);
    ASSERT_TRUE(driver().find("1700/2100"));
    EXPECT_TRUE(played("one16.mp3"));
    // Still the old area: the popup is up, but area_no moves on only at three seconds.
    EXPECT_EQ(settings::area_no.get(), 1);
    driver().advance(1.0);  // 3.1 s
    EXPECT_EQ(settings::area_no.get(), 2);
    EXPECT_EQ(countCalls("tutorial 28"), 1);
    EXPECT_TRUE(driver().find("1700"));  // the popup keeps the map blocked

    // The popup came at 2 s, so its button answers from 4 s; this step reaches 4.3 s.
    driver().advance(1.2);  // the OK button answers 2 s after the popup
    ASSERT_TRUE(driver().tapNode("1700/2100/3400/3401"));
    driver().advance(0.5);
    // The first tap turned the popup to its second page, so the block is still there and a second
    // tap is needed.
    EXPECT_EQ(frameOf(driver(), "1700/2100"), "popupA.png");
    driver().advance(0.6);
    ASSERT_TRUE(driver().tapNode("1700/2100/3400/3401"));
    driver().advance(0.5);
    EXPECT_FALSE(driver().find("1700"));
}

// Here one tap on OK frees the map, where area 1 takes two, since the page for the new area is
// left out. Area 6 is still marked for opening.
TEST_F(StageClear, AreaFiveCompletesWithoutANewAreaPopup) {
    pendingClear(5, 9);
    settings::clear_(5).store(true);
    openArea(5);
    driver().advance(3.1);
    EXPECT_EQ(countCalls("tutorial 41"), 1);
    EXPECT_TRUE(settings::openArea_(6).get());
    driver().advance(1.0);
    ASSERT_TRUE(driver().tapNode("1700/2100/3400/3401"));
    driver().advance(0.5);
    EXPECT_FALSE(driver().find("1700"));
}

TEST_F(StageClear, LastStageClearedWithoutTheAreaFlagStillCompletesTheArea) {
    // The app closed before the clear popup was confirmed: isClear is stored, clear_1 never was.
    pendingClear(1, 11);
    // clear_(1) keeps its fresh value here, so the completion has to come from the pending clear
    // of the area's last stage.
    openArea(1);
    EXPECT_TRUE(settings::openArea_(2).get());
    driver().advance(3.1);
    EXPECT_EQ(settings::area_no.get(), 2);
    EXPECT_TRUE(driver().find("1700/2100"));
}

// Stage 2 has no stage after it and no last mark, so there is neither a stage to unlock nor an
// area to complete. The block must still be lifted at 3 s, or the player would be stuck on the
// map.
TEST_F(StageClear, PendingClearWithNothingToUnlockFreesTheMapAtThreeSeconds) {
    // Bad data: the final row is not marked as the last stage.
    replaceStages(1, {stageLine(1, 1, 3, "0", 55, 194), stageLine(1, 2, 3, "0", 108, 290)});
    pendingClear(1, 2);
    openArea(1);
    driver().advance(2.9);
    EXPECT_TRUE(driver().find("1700"));
    driver().advance(0.2);
    EXPECT_FALSE(driver().find("1700"));
    EXPECT_FALSE(settings::openArea_(2).get());
}

using AreaOpening = MapWorld;

// openArea_ is a request that the area map carries out: it records the area, drops the request and
// adds the first stage's row, then lets the lock fade. The button works once the fade is over.
TEST_F(AreaOpening, LockFadesAndTheAreaIsRecordedWithItsFirstStage) {
    settings::openArea_(2).store(true);
    open();
    // Before any time passes the lock is still drawn and the button is off, although the request
    // is already stored.
    EXPECT_TRUE(driver().find("994/102"));
    EXPECT_FALSE(driver().info("994/802")->enabled.value_or(true));
    driver().advance(0.5);
    // Recorded within half a second, well before the lock has faded, so leaving during the fade
    // does not lose the area.
    EXPECT_EQ(settings::clearArea_no.get(), 2);
    EXPECT_FALSE(settings::openArea_(2).get());
    EXPECT_TRUE(hasRow(2, 1));
    EXPECT_TRUE(played("one11.mp3"));
    driver().advance(1.0);
    EXPECT_EQ(driver().info("994/102")->opacity, 0);
    EXPECT_TRUE(driver().info("994/802")->enabled.value_or(false));
    EXPECT_EQ(driver().info("994/802/2")->color, engine::Color3B::WHITE);
    EXPECT_TRUE(played("button26.mp3"));
}

// The request must stay stored until the lock's page is really shown. Both ways of missing it are
// tried: a call while an area view is up, and a page turn before the opening starts.
TEST_F(AreaOpening, WaitsForTheAreaMapAndSurvivesAPageTurn) {
    settings::openArea_(2).store(true);
    openArea(1);
    map()->execOpenArea(2);  // no area map shown: nothing happens
    EXPECT_EQ(settings::clearArea_no.get(), 1);
    EXPECT_TRUE(settings::openArea_(2).get());

    // Place 0 makes the next scene start on the area map instead of the area view opened above.
    settings::lastView_place.store(0);
    open();
    ASSERT_TRUE(driver().tapNode("994/4011/4001"));  // to page 2 before the opening runs
    driver().advance(1.5);
    EXPECT_EQ(map()->currentPage(), 2);
    EXPECT_EQ(settings::clearArea_no.get(), 1);
    EXPECT_TRUE(settings::openArea_(2).get());
    // Back on page 1, the kept request is carried out as if the page had just been opened.
    ASSERT_TRUE(driver().tapNode("994/4010/4000"));
    driver().advance(0.5);
    EXPECT_EQ(settings::clearArea_no.get(), 2);
}

// Area 7 gets no lock sound; its number is recorded and the request dropped. What shows for it is
// the nextarea.png picture in the view of area 6.
TEST_F(AreaOpening, AreaSevenOnlyRecordsAndMarksTheLastStageOfAreaSix) {
    settings::clearArea_no.store(6);
    settings::openArea_(7).store(true);
    // The map starts on page 2, so one turn leads to page 3, where the request is carried out.
    settings::lastView_map.store(2);
    open();
    ASSERT_TRUE(driver().tapNode("994/4011/4001"));
    driver().advance(0.5);
    EXPECT_EQ(settings::clearArea_no.get(), 7);
    EXPECT_FALSE(settings::openArea_(7).get());
    EXPECT_FALSE(played("one11.mp3"));

    openArea(6);
    bool marked = false;
    // The picture is looked for by its frame among all direct children, so the test does not
    // depend on its tag.
    for (engine::Node* node : driver().findAll("10000/*")) {
        marked = marked || engine::testing::NodeInfo::of(node).frame.value_or("") == "nextarea.png";
    }
    EXPECT_TRUE(marked);
}

using AreaMap = MapWorld;

// Locks are tagged with the area number plus 100 and buttons with the area number plus 800. Even
// with clearArea_no at 0, area 1 has no lock and can be entered.
TEST_F(AreaMap, NewPlayerSeesAreaOneOpenAndTheRestLocked) {
    settings::clearArea_no.store(0);
    open();
    EXPECT_FALSE(driver().find("994/101"));
    EXPECT_TRUE(driver().info("994/801")->enabled.value_or(false));
    for (int area = 2; area <= 4; ++area) {
        EXPECT_TRUE(driver().find("994/" + std::to_string(area + 100))) << area;
        EXPECT_FALSE(driver().info("994/" + std::to_string(area + 800))->enabled.value_or(true)) << area;
    }
    EXPECT_EQ(settings::lastView_place.get(), 0);
    EXPECT_EQ(settings::lastView_map.get(), 1);
}

TEST_F(AreaMap, OpeningTheMapReadsTheSparklesBeforeAnyAreaView) {
    auto& textures = engine::TextureCache::instance();
    // The texture cache is shared by the whole process, so an earlier test may have filled it.
    // Both pictures are dropped first, or the check could pass without the map loading them.
    for (const char* name : {"particle_sparkle.png", "particle_dot.png"}) textures.removeTextureForKey(name);
    open();
    for (const char* name : {"particle_sparkle.png", "particle_dot.png"})
        EXPECT_TRUE(textures.getTextureForKey(name)) << name;
}

TEST_F(AreaMap, DoubleTapOnAnAreaBuildsOneAreaView) {
    open();
    ASSERT_TRUE(driver().tapNode("994/801/1"));
    // Tapped by position with no wait after the first tap, as a quick second touch would be.
    driver().tap(driver().info("994/801/1")->worldPosition);
    driver().advance(1.0);
    int backgrounds = 0;
    // A path lookup gives one node even if two backgrounds share a tag, so the children are
    // counted.
    for (engine::Node* child : map()->getChildren())
        backgrounds += child->getTag() == MapLayer::kBackgroundTag;
    EXPECT_EQ(backgrounds, 1);
    EXPECT_EQ(frameOf(driver(), "10000"), "bg_stageselect01.png");
    EXPECT_FALSE(driver().find("994"));
}

TEST_F(AreaMap, BackButtonReturnsToTheStoredPage) {
    // Stored before the area view opens; the back button has to return to this page, not to the
    // page that holds area 1.
    settings::lastView_map.store(2);
    openArea(1);
    ASSERT_TRUE(driver().tapNode("3400/3401"));
    driver().advance(0.5);
    EXPECT_TRUE(driver().find("994"));
    EXPECT_EQ(map()->currentPage(), 2);
    EXPECT_FALSE(driver().find("3400"));
    EXPECT_FALSE(driver().find("10105"));
}

// Medals run 0 for none, 3, 2 and then 1 for the best, with limits at ratios 0.5, 0.8 and 1.0. A
// result of 0 means nothing new. From none, even a full ratio gives 3, while from 3 a full ratio
// goes straight to 1 without passing 2.
TEST(MedalLadder, OneStepPerBuild) {
    struct Case {
        int medal;
        double ratio;
        int next;
    };
    for (const Case& c :
         {Case{0, 0.49, 0}, Case{0, 0.5, 3}, Case{0, 1.0, 3}, Case{3, 0.79, 0}, Case{3, 0.8, 2},
          Case{2, 0.9, 0}, Case{3, 1.0, 1}, Case{2, 1.0, 1}, Case{1, 1.0, 0}}) {
        EXPECT_EQ(Progression::nextMedal(c.medal, c.ratio), c.next) << c.medal << " " << c.ratio;
    }
    EXPECT_EQ(Progression::medalReward(3), 3);
    EXPECT_EQ(Progression::medalReward(2), 5);
    EXPECT_EQ(Progression::medalReward(1), 10);
}

using Medal = MapWorld;

// One stage with full stars climbs one medal per opening: first medal 3 for 3 coins, then medal 1
// for 10 more, which makes 13.
TEST_F(Medal, FullStarsFromNoneGiveBronzeThenGoldAndTheFirstClosePointsToTheMedalPage) {
    replaceStages(1, {stageLine(1, 1, 3, "1", 55, 194)});
    // The records 99, 9 and 9 all lie above the row's star targets 20, 2 and 2.
    unlock(1, 1, false, 99, 9, 9);
    settings::goldCoin.store(0);
    openArea(1);
    EXPECT_EQ(settings::area_star_level(1).get(), 3);
    EXPECT_EQ(settings::goldCoin.get(), 3);
    driver().advance(1.4);  // the counter rolls 0.8 s after the award
    EXPECT_EQ(driver().info("11001")->text.value_or(""), "3");
    ASSERT_TRUE(driver().tapNode("1999/**/3501"));
    driver().advance(0.4);
    EXPECT_FALSE(driver().find("1999"));
    EXPECT_EQ(countCalls("tutorial 31"), 1);

    openArea(1);
    EXPECT_EQ(settings::area_star_level(1).get(), 1);
    EXPECT_EQ(settings::goldCoin.get(), 13);
    driver().advance(0.5);
    ASSERT_TRUE(driver().tapNode("1999/**/3501"));
    // Closing the second award does not point to the medal page again, so the count stays at 1.
    driver().advance(0.4);
    EXPECT_EQ(countCalls("tutorial 31"), 1);

    openArea(1);  // gold: no check any more
    EXPECT_FALSE(driver().find("1999"));
}

using Level = MapWorld;

// With 20 birds the walk passes level 4 at 12 and stops at level 5, which starts at 18. That
// leaves 20 - 18 = 2 birds of the 8 needed for the next level, so the gauge stands at 2/8. One
// popup pays 6 coins for the two levels.
TEST_F(Level, TwoLevelsAtOnceShowOnePopupWithBothRewards) {
    settings::level_no.store(3);
    settings::goldCoin.store(0);
    catchBirds(20);  // level 3 starts at 7 birds, 4 at 12, 5 at 18
    open();
    EXPECT_EQ(settings::level_no.get(), 5);
    ASSERT_TRUE(driver().find("1650"));
    EXPECT_EQ(driver().info("11004")->text.value_or(""), "5");
    EXPECT_EQ(driver().info("11002")->text.value_or(""), "2");
    EXPECT_EQ(driver().info("11003")->text.value_or(""), "/8 羽");
    EXPECT_FLOAT_EQ(driver().info("10102/10110")->scaleX, 2.0f / 8);
    ASSERT_TRUE(driver().tapNode("1650/2100/3400/3401"));
    EXPECT_EQ(settings::goldCoin.get(), 6);
    driver().advance(0.5);
    EXPECT_FALSE(driver().find("1650"));
}

// Level 30 is the top. A player already there sees no popup, and one who reaches it from 28 still
// gets the popup.
TEST_F(Level, TopLevelShowsNoPopupAndAFullGauge) {
    settings::level_no.store(30);
    catchBirds(40);
    // With one bird per level, 40 birds would carry the walk from 28 far past 30 if nothing held
    // it there.
    exec("UPDATE level_about SET exp=1");
    open();
    EXPECT_EQ(settings::level_no.get(), 30);
    EXPECT_FALSE(driver().find("1650"));
    EXPECT_FLOAT_EQ(driver().info("10102/10110")->scaleX, 1.0f);

    settings::level_no.store(28);
    open();
    EXPECT_EQ(settings::level_no.get(), 30);  // capped however many birds are caught
    EXPECT_TRUE(driver().find("1650"));
}

// On reaching the top the counter shows the last step as filled, 1 of 1, instead of the birds left
// over.
TEST_F(Level, TheBuildThatReachesTheTopLevelShowsTheCounterFull) {
    settings::level_no.store(29);
    catchBirds(40);
    exec("UPDATE level_about SET exp=1");
    open();
    ASSERT_EQ(settings::level_no.get(), 30);
    EXPECT_EQ(driver().info("11002")->text.value_or(""), "1");
    EXPECT_EQ(driver().info("11003")->text.value_or(""), "/1 羽");
    EXPECT_FLOAT_EQ(driver().info("10102/10110")->scaleX, 1.0f);
    // For a look at the head bar: <build>/map-shots/level30.png.
    const std::string shots = std::string(BIRDS_BUILD_DIR) + "/map-shots/";
    // The folder has to exist before the picture is written; an existing one is no error.
    std::filesystem::create_directories(shots);
    EXPECT_TRUE(driver().screenshot(shots + "level30.png"));
}

// A level without a row has no known cost, so the walk must end there. Treating the missing cost
// as zero would lift the player to the top with any number of birds.
TEST_F(Level, MissingLevelRowsStopTheWalkInsteadOfJumpingToTheTop) {
    catchBirds(20);
    exec("DELETE FROM level_about");
    open();
    EXPECT_EQ(settings::level_no.get(), 1);
    EXPECT_FALSE(driver().find("1650"));
    EXPECT_FLOAT_EQ(driver().info("10102/10110")->scaleX, 1.0f);

    exec("DELETE FROM level_about WHERE level=4");
    // Called directly with its start level and bird count; it hands back the start level when it
    // cannot take a step.
    EXPECT_EQ(Progression::walk(3, 20).level, 3);  // no table at all
}

// The row of level 3 is there, so its step to 4 is taken. The row of level 4 is not, so the walk
// ends at 4, although 20 birds would otherwise reach level 5. The gauge is then drawn full, as
// there is no cost to divide by.
TEST_F(Level, WalkStopsAtALevelTheTableDoesNotDescribe) {
    exec("DELETE FROM level_about WHERE level=4");
    catchBirds(20);
    settings::level_no.store(3);
    open();
    EXPECT_EQ(settings::level_no.get(), 4);
    EXPECT_FLOAT_EQ(driver().info("10102/10110")->scaleX, 1.0f);
}

// The list leaves out the start value and ends on the target. From 0 to 1000 it takes 100 steps of
// 10; from 5 to 2 it moves by one; with no change it holds just the value itself.
TEST(NumberRoll, BigChangesRollInAHundredStepsAndNeverShowBelowZero) {
    std::vector<long> values = CounterBar::rollValues(0, 1000);
    ASSERT_EQ(values.size(), 100u);
    EXPECT_EQ(values[0], 10);
    EXPECT_EQ(values.back(), 1000);
    EXPECT_EQ(CounterBar::rollValues(5, 2), (std::vector<long>{4, 3, 2}));
    EXPECT_EQ(CounterBar::rollValues(3, 3), (std::vector<long>{3}));
}

using HeadBar = MapWorld;

// pointChange takes new totals, not differences, and stores them before the numbers have rolled.
// Silver grows by 1000, which is held to 5 ticks, and gold by 3, which gives 3 ticks.
TEST_F(HeadBar, PointChangeStoresAndTicksOncePerUnitUpToFive) {
    settings::silverCoin.store(100);
    settings::goldCoin.store(2);
    open();
    // Drops the sounds made while opening, so the count below covers the change alone.
    driver().clearSounds();
    map()->pointChange(1100, 5, true, 0.2f);
    EXPECT_EQ(settings::silverCoin.get(), 1100);
    EXPECT_EQ(settings::goldCoin.get(), 5);
    driver().advance(1.5);
    EXPECT_EQ(driver().info("11000")->text.value_or(""), "1100");
    EXPECT_EQ(driver().info("11001")->text.value_or(""), "5");
    const auto& sounds = driver().sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "effect:button32.mp3"), 5 + 3);
}

TEST_F(AreaMap, EventBirdSitsBesideItsAreaAndItsPageShowsOnce) {
    // The event starts at 08:00 on the day the test clock is fixed to, four hours before kStart.
    settings::lastEventRegDate.set("2016-09-06 08:00:00");
    settings::event_appear_time.set(9);
    settings::event_area_no.set(1);
    settings::event_stage_no.set(2);
    settings::event_bird_type.set(1);
    settings::flush();
    open();
    int kind = 0;
    for (engine::Node* node : driver().findAll("994/*")) {
        // The event bird is picked out by its scale of 0.34, since other nodes on the map may be
        // birds too; changing that scale means changing it here as well.
        if (auto* bird = dynamic_cast<Birds*>(node); bird && bird->getScale() == 0.34f) kind = bird->kind;
    }
    EXPECT_EQ(kind, 90);
    EXPECT_EQ(countCalls("tutorial 52"), 1);
    open();
    // Opening the map a second time must not show the page again.
    EXPECT_EQ(countCalls("tutorial 52"), 1);

    // The area view puts the gold sparkle on the event bird's stage.
    unlock(1, 2);
    openArea(1);
    EXPECT_TRUE(driver().find("10000/302/*"));
}

TEST_F(AreaMap, SocialButtonAsksTheHostToOpenThePage) {
    std::vector<std::string> titles;
    // The hook refers to the local list, so it must not stay set after this test. Returning true
    // reports the message as handled.
    engine::setMessageBoxHook([&titles](const std::string&, const std::string& title) {
        titles.push_back(title);
        return true;
    });
    open();
    ASSERT_TRUE(driver().tapNode("994/*/*"));
    engine::setMessageBoxHook(nullptr);
    EXPECT_EQ(titles, std::vector<std::string>{"notice_url"});
}

// Calls are counted from one opening: a key other than Back leaves the dialog count at 0, and
// building the scene asks for the menu bar a single time.
TEST_F(AreaMap, OnlyTheBackKeyAsksForTheExitDialogAndTheMenuBarIsBuiltOnce) {
    open();
    driver().key(engine::KeyCode::None);
    EXPECT_EQ(countCalls("exit dialog"), 0);
    driver().key(engine::KeyCode::Back);
    EXPECT_EQ(countCalls("exit dialog"), 1);
    EXPECT_EQ(countCalls("menu bar"), 1);
}
