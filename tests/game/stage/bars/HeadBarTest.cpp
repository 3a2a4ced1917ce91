/*
 * Checks the head bar: its pictures and title, the level gauge, the rolling point labels and the
 * buttons. Balances are changed through pointChange, which stores them at once and lets the labels
 * 11000 and 11001 follow over time, so the tests step the driver and watch text and sounds. The
 * case of two overlapping changes runs on both the stage and the map through the shared
 * OverlayOpener interface. Button tests check the state during the press and again after the
 * action.
 */
#include <algorithm>
#include <set>

#include "BarsFixture.h"
#include "MapWorld.h"
#include "engine/testing/NodeInfo.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/map/MapLayer.h"
#include "game/map/Progression.h"
#include "game/stage/GameLayer.h"
#include "game/ui/CounterBar.h"

namespace {

// Counts since the last clearSounds, so a test has to clear the list before the change it
// measures.
int ticks(const engine::testing::Driver& driver) {
    const auto& sounds = driver.sounds();
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), "effect:button32.mp3"));
}

TEST_F(BarsTest, HeadBarLaysItsCountersTitleAndButtonsWithoutMissingPictures) {
    // A row without a frame has its depth checked but neither picture nor position; the gauge fill
    // 10102/10110 uses this.
    struct Row {
        const char* path;
        const char* frame;
        engine::Vec2 at;
        int z;
    };
    const Row rows[] = {
        {"10100", "counter_pt1.png", {44, 548}, 1200},  {"10101", "counter_pt2.png", {142, 548}, 1200},
        {"10102", "counter_lv.png", {237, 544}, 1200},  {"10103", "level_egg.png", {293, 538}, 1201},
        {"10105", "title_stage.png", {40, 508}, 1200},  {"905/906", "icon_time.png", {297, 488}, 0},
        {"915/916", "icon_mission.png", {252, 488}, 0}, {"10102/10110", nullptr, {}, 199},
    };
    settings::clearArea_no.store(1);
    ASSERT_NE(openStage(), nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        auto info = world.driver().info(row.path);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->localZ, row.z);
        if (!row.frame) continue;
        EXPECT_EQ(info->frame.value_or(""), row.frame);
        EXPECT_EQ(info->worldPosition, row.at);
    }
    EXPECT_EQ(world.driver().info("905")->localZ, 1);
    EXPECT_EQ(world.driver().info("915")->localZ, 1);
    EXPECT_FALSE(world.driver().find("925")) << "no pellet before area 2 opens";
    EXPECT_EQ(text("11005"), "原っぱ1");
    EXPECT_EQ(world.driver().info("11005")->worldPosition, engine::Vec2(44, 508));
    // The message is evaluated only if the check fails, and then logLines holds at least one line,
    // so front() is valid.
    EXPECT_FALSE(logged("missing")) << logLines.front();
}

// Stage 6 is titled 5 because one row up to it is a gate. The pellet button at x 207 continues the
// 45 point spacing of the buttons at 297 and 252.
TEST_F(BarsTest, PelletButtonOnceAreaTwoIsOpenAndTheTitleCountsOnlyPlayableStages) {
    settings::clearArea_no.store(2);
    ASSERT_NE(openStage(1, 6), nullptr);
    auto pellet = world.driver().info("925/926");
    ASSERT_TRUE(pellet);
    EXPECT_EQ(pellet->frame.value_or(""), "icon_pelet.png");
    EXPECT_EQ(pellet->worldPosition, engine::Vec2(207, 488));
    EXPECT_EQ(text("11005"), "原っぱ5") << "the gate row does not count";
}

TEST_F(BarsTest, LevelGaugeFollowsTheCatchesOfTheLevel) {
    struct Case {
        const char* name;
        int level;
        int caughtWithin;  // birds caught since reaching the level
        const char* within;
        const char* need;
        float scale;
        // Offset from the level counter at x 237: -7 for the one-digit numbers here, -13 for those
        // with two or three digits.
        float withinDx;
    };
    // The fill is the count divided by the need, 12 / 100 = 0.12 at level 26, and is capped at 1:
    // 6 of 4 gives 1, not 1.5. A need of 0 also shows a full gauge, so no division by zero reaches
    // the scale. Level 30 shows 150 of 150 without a catch made inside it.
    const Case cases[] = {
        {"level 1", 1, 1, "1", "/3 羽", 1.0f / 3, -7},
        {"level 26", 26, 12, "12", "/100 羽", 0.12f, -13},
        {"level 30 is full", 30, 0, "150", "/150 羽", 1.0f, -13},
        {"a level without a row", 5, 2, "2", "/0 羽", 1.0f, -7},
        {"beyond the need below 30", 2, 6, "6", "/4 羽", 1.0f, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.exec("DELETE FROM bird_data");
        // Asked with zero catches, Progression::at reports how far short of the level that is, as
        // a negative number. Negated, it is the number of birds leading up to the level, so adding
        // 12 at level 26 shows as 12.
        int before = -Progression::at(c.level, 0).within;
        storeCatches(before + c.caughtWithin);
        world.exec("DELETE FROM level_about WHERE level=5");
        settings::level_no.store(c.level);
        ASSERT_NE(openStage(), nullptr);
        EXPECT_EQ(text("11002"), c.within);
        EXPECT_EQ(text("11003"), c.need);
        EXPECT_EQ(text("11004"), std::to_string(c.level));
        EXPECT_NEAR(world.driver().info("10102/10110")->scaleX, c.scale, 0.001f);
        EXPECT_FLOAT_EQ(world.driver().info("11002")->worldPosition.x, 237 + c.withinDx);
        EXPECT_FLOAT_EQ(world.driver().info("11003")->worldPosition.x, 237 + c.withinDx + 1);
        // Matters most for level 2 with 6 of 4 birds: opening the stage shows the surplus but must
        // not raise the stored level.
        EXPECT_EQ(settings::level_no.get(), c.level) << "the stage never walks the level";
    }
}

TEST_F(BarsTest, PointChangeStoresRollsEvenStepsAndTicksAfterItsDelay) {
    settings::silverCoin.store(0);
    settings::goldCoin.store(4);
    GameLayer* stage = openStage();
    ASSERT_NE(stage, nullptr);
    world.driver().clearSounds();
    stage->pointChange(250, 1, true, 0.3f);
    // The balances are final as soon as the call returns; the delay of 0.3 s holds back the labels
    // and the sounds, not the stored values.
    EXPECT_EQ(settings::silverCoin.get(), 250);
    EXPECT_EQ(settings::goldCoin.get(), 1);
    // Keeps a value only when it differs from the previous one, giving the sequence of distinct
    // numbers the label went through.
    std::vector<long> shown;
    for (int frame = 0; frame < 60; ++frame) {
        world.driver().frames(1);
        long value = std::stol(text("11000"));
        if (shown.empty() || shown.back() != value) shown.push_back(value);
        // The first tick is due 0.1 s after the 0.3 s delay. The two checks, after 21 and 28
        // frames, lie on either side of that moment.
        if (frame == 20) {
            EXPECT_EQ(ticks(world.driver()), 0) << "no tick before the delay and 0.1 s";
        }
        if (frame == 27) {
            EXPECT_EQ(ticks(world.driver()), 2) << "the first tick of each label";
        }
    }
    EXPECT_EQ(shown.front(), 0);
    EXPECT_EQ(shown.back(), 250);
    // Leaves out the first and last entries, since the start and the target are balances and need
    // not be even. Writing the bound as i + 1 also avoids an unsigned underflow on an empty list.
    for (size_t i = 1; i + 1 < shown.size(); ++i) {
        EXPECT_EQ(shown[i] % 2, 0) << shown[i];
        EXPECT_GT(shown[i], shown[i - 1]);
    }
    EXPECT_EQ(text("11001"), "1");
    world.driver().advance(1);
    // The change of 250 ticks five times, while the egg count going from 4 to 1 ticks three times,
    // once for each unit.
    EXPECT_EQ(ticks(world.driver()), 5 + 3);

    stage->pointChange(0, 1, true, 0);
    // Follows the smallest number shown, so the check below proves both that 0 is reached and that
    // no step overshoots it.
    long lowest = 250;
    for (int frame = 0; frame < 60; ++frame) {
        world.driver().frames(1);
        lowest = std::min(lowest, std::stol(text("11000")));
    }
    EXPECT_EQ(lowest, 0) << "rolling down stops at 0, never below";

    world.driver().clearSounds();
    stage->pointChange(0, 1, true, 0);
    world.driver().advance(1);
    EXPECT_EQ(ticks(world.driver()), 0) << "unchanged balances neither roll nor tick";
}

// Two changes: +100 delayed 0.8 s, then +50 delayed 0.2 s. The late roll of the first must not
// end on its own, older target.
void expectNewestChangeWins(engine::testing::Driver& driver, OverlayOpener& opener) {
    driver.clearSounds();
    // Passing the current egg count leaves that label still, so the ticks counted below come from
    // the feather label alone.
    int eggs = settings::goldCoin.get();
    opener.pointChange(100, eggs, true, 0.8f);
    opener.pointChange(150, eggs, true, 0.2f);
    driver.advance(2);
    EXPECT_EQ(driver.info("11000")->text.value_or(""), "150");
    EXPECT_EQ(settings::silverCoin.get(), 150);
    // Being overtaken changes the first roll's target but does not cancel its sounds: five ticks
    // for each of the two changes.
    EXPECT_EQ(ticks(driver), 5 + 5) << "each change still ticks";
}

TEST_F(BarsTest, ALateRollEndsOnTheNewestBalanceOnTheStage) {
    settings::silverCoin.store(0);
    GameLayer* stage = openStage();
    ASSERT_NE(stage, nullptr);
    expectNewestChangeWins(world.driver(), *stage);
    ASSERT_NE(stage->counterBar(), nullptr);
}

using MapHead = MapWorld;

// Repeats the overlapping changes on the map screen, whose feather label is reached by the same
// tag 11000.
TEST_F(MapHead, ALateRollEndsOnTheNewestBalanceOnTheMap) {
    settings::silverCoin.store(0);
    open();
    ASSERT_NE(map(), nullptr);
    expectNewestChangeWins(driver(), *map());
    EXPECT_NE(map()->counterBar(), nullptr);
}

TEST_F(BarsTest, HeadButtonsAreDisabledForTheirPressAndThePlusButtonsOpenTheShopPages) {
    GameLayer* stage = openStage();
    ASSERT_NE(stage, nullptr);
    for (const char* path : {"905/906", "915/916"}) {
        SCOPED_TRACE(path);
        world.driver().clearSounds();
        ASSERT_TRUE(world.driver().tapNode(path));
        EXPECT_EQ(world.driver().sounds(), std::vector<std::string>{"effect:button55.mp3"});
        EXPECT_FALSE(enabled(path));
        world.driver().advance(0.3);
        // Still disabled 0.3 s after the tap and usable again by 0.5 s, which keeps a second tap
        // from landing during the press.
        EXPECT_FALSE(enabled(path));
        world.driver().advance(0.2);
        EXPECT_TRUE(enabled(path));
        // The clock's popup would swallow the next button's tap.
        stage->removeChildByTag(GameLayer::kModalTag);
    }
    for (int plus : {CounterBar::kFeatherPlusTag, CounterBar::kEggPlusTag}) {
        SCOPED_TRACE(plus);
        calls.clear();
        engine::Node* item = nullptr;
        // The same tag may also occur under the menu bar, so matches whose parent is that bar are
        // passed over.
        for (engine::Node* node : world.driver().findAll("*/" + std::to_string(plus)))
            if (node->getParent()->getTag() != GameLayer::kMenuBarTag) item = node;
        ASSERT_NE(item, nullptr);
        // The tag alone does not single out the item, so it is tapped at the centre of its box on
        // screen instead of by path.
        auto at = engine::testing::NodeInfo::of(item).worldBoundingBox;
        world.driver().tap({at.getMidX(), at.getMidY()});
        world.driver().advance(0.3);
        EXPECT_TRUE(calls.empty());
        EXPECT_FALSE(engine::testing::NodeInfo::of(item).enabled.value_or(true));
        world.driver().advance(0.2);
        EXPECT_TRUE(engine::testing::NodeInfo::of(item).enabled.value_or(false));
        EXPECT_EQ(calls, std::vector<std::string>{plus == 1 ? "shop feathers" : "shop eggs"});
        auto shop = world.driver().info("987");
        ASSERT_TRUE(shop);
        EXPECT_EQ(shop->localZ, 1987);
        EXPECT_EQ(shop->opacity, 80);
        // Takes the shop away so that it does not cover the next plus button.
        stage->removeChildByTag(GameLayer::kShopTag);
    }
}

}  // namespace
