/*
 * Drives a stage's obstacle popups by touch: a tap on a stone or on grass opens a popup whose
 * button uses an owned tool or buys one. The tests then compare tools, balance, block_data rows
 * and the nodes on the field. Stones in area 5 go when a hammer is used, while grass in area 6
 * first gets a sickle laid that is then dragged across it. Game time moves by explicit advance
 * calls, so a check can fall in the middle of an animation. Settings and rows outlive a single
 * screen, which is why the table-driven tests reset them before opening the stage again.
 */
#include <algorithm>

#include "ItemsFixture.h"
#include "engine/core/Node.h"
#include "engine/gfx/Sprite.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/stage/GameLayer.h"

namespace {

constexpr int kSmallHammer = 5;
constexpr int kLargeHammer = 6;
constexpr int kSickle = 7;

class ObstacleTest : public ItemsTest {
protected:
    // Looked up by tag on each call, since the cut removes the sickle and a reopened stage lays a
    // new one. Null means that none lies on the field.
    engine::Node* sickle() const { return world.stage()->field()->getChildByTag(GameLayer::kSickleTag); }
    // Opens obstacle `index`'s popup by a touch and waits for its contents.
    void touchObstacle(int index) {
        // A failed assertion here returns from this helper alone and the calling test runs on, so
        // callers assert what they need next themselves.
        ASSERT_NE(obstacle(index), nullptr);
        tapOn(obstacle(index));
        world.driver().advance(0.5);
    }
};

TEST_F(ObstacleTest, EachStoneOffersTheHammerOfItsSize) {
    giveTools(kSmallHammer, 2);
    // Stage 5-3 has two stones: index 1 asks for the large hammer and index 0 for the small one.
    // Owning small hammers only lets one stage show both the offer to buy and the offer to use.
    ASSERT_NE(openStage(5, 3), nullptr);
    touchObstacle(1);
    ASSERT_NE(popup(), nullptr);
    EXPECT_TRUE(shows("大ハンマー"));
    EXPECT_TRUE(shows("0"));
    EXPECT_TRUE(shows("1000")) << "no large hammer owned: offered for its price";
    EXPECT_TRUE(world.stage()->isFrozen());
    // Button 2 leaves without using a tool. The wait covers the closing, after which the stage
    // must be unfrozen or the next touch would prove nothing.
    ASSERT_TRUE(pressPopupButton(2));
    world.driver().advance(0.6);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_FALSE(world.stage()->isFrozen());

    touchObstacle(0);
    EXPECT_TRUE(shows("小ハンマー"));
    // The 2 is the number of small hammers given above; nothing was spent by closing the first
    // popup.
    EXPECT_TRUE(shows("2"));
    EXPECT_TRUE(shows("使用しますか？"));
}

TEST_F(ObstacleTest, BreakingOneOfTwoStonesRecordsOnlyItsNumberAndTheOwnedHammerPageOnStageOne) {
    giveTools(kLargeHammer, 1);
    ASSERT_NE(openStage(5, 3), nullptr);
    touchObstacle(1);
    ASSERT_TRUE(pressPopupButton(1));
    // The tool and the row are checked now, when the stone may still be fading. Its node is
    // checked only after three more seconds.
    world.driver().advance(1.05);
    EXPECT_EQ(tools(kLargeHammer), 0);
    // The table counts obstacles from 1, so index 1 is stored as turn 2.
    EXPECT_EQ(world.number("SELECT block_turn FROM block_data WHERE area_no=5 AND stage_no=3"), 2);
    world.driver().advance(3);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(obstacle(1), nullptr);
    EXPECT_NE(obstacle(0), nullptr);
    EXPECT_FALSE(settings::isHammerDo.get()) << "page 46 only on a stage numbered 1";
    // Counted and not merely searched for, so that a strike played twice fails as well.
    EXPECT_TRUE(std::count(world.driver().sounds().begin(), world.driver().sounds().end(),
                           "effect:striking.mp3") == 1);
}

TEST_F(ObstacleTest, PageFortySixComesForAnOwnedHammerOnStageOneOnly) {
    struct Case {
        const char* name;
        bool owned;
        bool page;
    };
    for (const Case& c : {Case{"owned", true, true}, Case{"bought", false, false}}) {
        SCOPED_TRACE(c.name);
        // What the first case leaves would spoil the second: a set flag looks like a shown page,
        // and a stored row keeps the stone off the reopened stage.
        settings::isHammerDo.store(false);
        settings::silverCoin.store(600);
        world.exec("DELETE FROM block_data");
        if (c.owned) giveTools(kSmallHammer, 1);
        ASSERT_NE(openStage(5, 1), nullptr);
        touchObstacle(0);
        ASSERT_TRUE(pressPopupButton(1));
        world.driver().advance(3.5);
        EXPECT_EQ(obstacle(0), nullptr);
        EXPECT_EQ(settings::isHammerDo.get(), c.page);
        EXPECT_EQ(world.stage()->getChildByTag(GameLayer::kTutorialTag) != nullptr, c.page);
        // The owned hammer costs nothing; the bought one takes 500 of the 600 and leaves 100.
        EXPECT_EQ(settings::silverCoin.get(), c.owned ? 600 : 100);
    }
}

// The balance is read when it is charged, after the press; a short one changes nothing.
TEST_F(ObstacleTest, BoughtToolsChargeTheBalanceOfTheMoment) {
    struct Case {
        const char* name;
        int area, stage, balance, credit;
        bool done;
        int after;
    };
    // The small hammer costs 500 and the sickle 300, so 499 and 299 are one short while 500 and
    // 300 leave zero. In the credit case 300 is too little at the press, but 300 + 200 = 500 is
    // there at the charge, so the purchase goes through and leaves 0.
    const Case cases[] = {
        {"small hammer short", 5, 1, 499, 0, false, 499},     {"small hammer exact", 5, 1, 500, 0, true, 0},
        {"credit during the press", 5, 1, 300, 200, true, 0}, {"sickle exact", 6, 1, 300, 0, true, 0},
        {"sickle short", 6, 1, 299, 0, false, 299},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings::silverCoin.store(c.balance);
        world.exec("DELETE FROM block_data");
        // A sickle bought in an earlier case would otherwise be laid again when 6-1 opens, and the
        // short case would find one.
        settings::kama_(6, 1).store(false);
        ASSERT_NE(openStage(c.area, c.stage), nullptr);
        touchObstacle(0);
        ASSERT_TRUE(pressPopupButton(1));
        world.driver().advance(0.2);
        // Lands 0.2 seconds after the press and before the charge, which must therefore not work
        // from a balance remembered at the press.
        if (c.credit) settings::silverCoin.store(c.balance + c.credit);
        world.driver().advance(2.0);
        EXPECT_EQ(settings::silverCoin.get(), c.after);
        // Buying a sickle cuts nothing yet: it is laid on the field and flagged for that stage. A
        // bought hammer breaks its stone straight away and leaves a row.
        if (c.area == 6) {
            EXPECT_EQ(sickle() != nullptr, c.done);
            EXPECT_EQ(settings::kama_(6, 1).get(), c.done);
        } else {
            EXPECT_EQ(removedObstacles(5, 1), c.done ? 1 : 0);
        }
        // A refused purchase keeps the popup open; a completed one closes it.
        EXPECT_EQ(world.stage()->getChildByTag(GameLayer::kModalTag) == nullptr, c.done);
        if (c.done) continue;
        // Only the short cases get here. The second press must be accepted and must again leave
        // the balance alone.
        ASSERT_TRUE(pressPopupButton(1)) << "the button works again";
        world.driver().advance(1.0);
        EXPECT_EQ(settings::silverCoin.get(), c.after);
    }
}

TEST_F(ObstacleTest, AStoneBeingRemovedOpensNothing) {
    giveTools(kSmallHammer, 2);
    ASSERT_NE(openStage(5, 1), nullptr);
    // An owned hammer on a stage numbered 1 would bring up page 46 and get in the way of the
    // second tap, so the page is marked as seen.
    settings::isHammerDo.store(true);
    touchObstacle(0);
    ASSERT_TRUE(pressPopupButton(1));
    // At 1.3 seconds the popup has closed but the stone still stands, which is the gap in which a
    // second tap could spend the other hammer.
    world.driver().advance(1.3);
    ASSERT_EQ(popup(), nullptr);
    ASSERT_NE(obstacle(0), nullptr) << "still fading";
    tapOn(obstacle(0));
    world.driver().advance(0.5);
    EXPECT_EQ(popup(), nullptr);
    world.driver().advance(2);
    // One of two hammers is left and one row exists, so the second tap cost nothing.
    EXPECT_EQ(tools(kSmallHammer), 1);
    EXPECT_EQ(removedObstacles(5, 1), 1);
}

TEST_F(ObstacleTest, NoPopupWhileAnotherModalIsOpen) {
    giveTools(kSmallHammer, 1);
    GameLayer* stage = openStage(5, 1);
    ASSERT_NE(stage, nullptr);
    auto* other = engine::Node::create();
    // The modal tag alone marks a popup as open, so a bare node is enough to block another.
    stage->addChild(other, 1, GameLayer::kModalTag);
    // Called directly, so the refusal is tested in popBlockSelect itself and not in the touch
    // handling before it.
    stage->popBlockSelect(0);
    world.driver().advance(0.5);
    EXPECT_EQ(stage->getChildByTag(GameLayer::kModalTag), other);
    const auto& children = stage->getChildren();
    // A lookup by tag yields one node and could hide a second modal, hence the count.
    EXPECT_EQ(std::count_if(children.begin(), children.end(),
                            [](engine::Node* n) { return n->getTag() == GameLayer::kModalTag; }),
              1);
}

TEST_F(ObstacleTest, UnusableEntriesAreNotDrawnAndOpenNothing) {
    // Without y values the stone of 5-1 has no position; it must be skipped with a log line.
    world.exec("UPDATE block_about SET block_y_arr='' WHERE area_no=5 AND stage_no=1");
    GameLayer* stage = openStage(5, 1);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(obstacle(0), nullptr);
    EXPECT_TRUE(logged("not drawn"));
    // Nothing is drawn that could be tapped, so the indexes are passed directly: 0 has no usable
    // position and 7 is far beyond the stones used here.
    stage->popBlockSelect(0);
    stage->popBlockSelect(7);
    world.driver().advance(0.5);
    EXPECT_EQ(popup(), nullptr);
}

TEST_F(ObstacleTest, TheSickleCutsAllGrassOnlyAtTheSpanEndAndComesBackWhenLetGo) {
    giveTools(kSickle, 1);
    settings::do_kama.store(false);
    ASSERT_NE(openStage(6, 2), nullptr);
    touchObstacle(1);
    ASSERT_TRUE(pressPopupButton(1));
    world.driver().advance(1.2);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(tools(kSickle), 0);
    ASSERT_NE(sickle(), nullptr);
    EXPECT_EQ(sickle()->getPosition(), engine::Vec2(30, 120));
    // The flag stands for a sickle laid but not yet used. The tool is already spent, so this flag
    // is what lets a new screen lay it again.
    EXPECT_TRUE(settings::kama_(6, 2).get());
    EXPECT_NE(world.stage()->field()->getChildByTag(555), nullptr) << "the hint while do_kama is false";

    // A ready sickle is laid again by a new screen.
    ASSERT_NE(world.open(6, 2), nullptr);
    ASSERT_NE(sickle(), nullptr);
    auto& driver = world.driver();
    engine::Vec2 start = onScreen(sickle());
    engine::Vec2 fieldOrigin = world.stage()->field()->convertToWorldSpace(engine::Vec2());
    // Turns an x on the field into a screen point at the sickle's starting height, because touches
    // are given in screen coordinates.
    auto at = [&](float x) { return engine::Vec2(x + fieldOrigin.x, start.y); };

    // Leftwards never cuts; letting go lays the sickle back.
    driver.touchDown(start);
    EXPECT_FLOAT_EQ(sickle()->getRotation(), -80);
    driver.touchMove(at(200));
    driver.touchMove(at(100));
    // At 200 the sickle sits 90 ahead of the finger, at 290. The move back to 100 does not pull it
    // along.
    EXPECT_EQ(sickle()->getPositionX(), 290);
    driver.touchUp(at(100));
    EXPECT_EQ(sickle()->getPosition(), engine::Vec2(30, 120));
    EXPECT_FLOAT_EQ(sickle()->getRotation(), 0);

    driver.touchDown(start);
    driver.touchMove(at(304));
    ASSERT_NE(sickle(), nullptr) << "short of 215 + 90";
    // The cut comes exactly at 305: at 304 the sickle was still there, and here it is gone before
    // the finger lifts.
    driver.touchMove(at(305));
    EXPECT_EQ(sickle(), nullptr);
    // The finger lifts after its sickle has been removed, so the release must cope with having
    // nothing to lay back.
    driver.touchUp(at(305));
    // One stroke records both patches at once; their nodes need the following 1.2 seconds to
    // disappear.
    EXPECT_EQ(removedObstacles(6, 2), 2);
    EXPECT_FALSE(settings::kama_(6, 2).get());
    EXPECT_TRUE(settings::do_kama.get());
    driver.advance(1.2);
    EXPECT_EQ(obstacle(0), nullptr);
    EXPECT_EQ(obstacle(1), nullptr);
    EXPECT_FALSE(settings::isGrassCut.get()) << "page 57 only on stage 1";
}

TEST_F(ObstacleTest, CutGrassOnStageOneShowsPageFiftySevenOnce) {
    giveTools(kSickle, 1);
    settings::isGrassCut.store(false);
    GameLayer* stage = openStage(6, 1);
    ASSERT_NE(stage, nullptr);
    touchObstacle(0);
    ASSERT_TRUE(pressPopupButton(1));
    world.driver().advance(1.2);
    // Called directly to skip the drag, which the test before this one covers.
    stage->doGrassCut();
    EXPECT_TRUE(settings::isGrassCut.get());
    EXPECT_NE(stage->getChildByTag(GameLayer::kTutorialTag), nullptr) << "page 57";
    // A tap on grass being cut opens nothing.
    ASSERT_NE(obstacle(0), nullptr);
    stage->popGrassSelect(0);
    world.driver().advance(0.5);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(removedObstacles(6, 1), 1);
}

}  // namespace
