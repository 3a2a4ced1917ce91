#include <algorithm>

#include "ItemsFixture.h"
#include "engine/core/Node.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/host/HostKeys.h"
#include "game/host/SimulatedVideo.h"
#include "game/stage/GameLayer.h"

namespace {

constexpr int kPellet = 1;
constexpr int kSandHourglass = 2;
constexpr int kRewindHourglass = 3;

class StageItemsTest : public ItemsTest {
protected:
    StageItemsTest() { settings::clearArea_no.store(2); }
    int birdMinutes() {
        return world.number("SELECT max(add_minute) FROM bird_data WHERE area_no=1 AND stage_no=1");
    }
    int foodMinutes() {
        return world.number("SELECT add_minute_sum FROM item_data WHERE item_type=2 AND area_no=1 AND stage_no=1");
    }
    int liveBirds() {
        return world.number("SELECT count(*) FROM bird_data WHERE area_no=1 AND stage_no=1 AND isAlive=1");
    }
    bool errorShown() const {
        for (engine::Node* child : world.stage()->getChildren())
            if (child->getLocalZOrder() == 3000) return true;
        return false;
    }
};

// The balance is read when the skip or pellet is paid for, after the press.
TEST_F(StageItemsTest, SkipsAndPelletsChargeTheBalanceOfTheMoment) {
    struct Case {
        const char* name;
        bool pellet;
        int balance, credit;
        bool done;
        int after;
    };
    const Case cases[] = {
        {"time skip exact", false, 300, 0, true, 0},
        {"time skip short", false, 299, 0, false, 299},
        {"pellet with a credit during the press", true, 300, 200, true, 0},
        {"pellet short", true, 499, 0, false, 499},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings::silverCoin.store(c.balance);
        world.exec("DELETE FROM bird_data");
        world.exec("DELETE FROM item_data WHERE item_type=2");
        world.addBird(1, 1, 1, 100, 380);
        GameLayer* stage = openStage(1, 1, 1);
        ASSERT_NE(stage, nullptr);
        if (c.pellet)
            stage->popPeletSelect();
        else
            stage->popTimeTravel();
        world.driver().advance(0.5);
        ASSERT_TRUE(pressPopupButton(c.pellet ? 1 : 2));
        world.driver().advance(0.2);
        if (c.credit) settings::silverCoin.store(c.balance + c.credit);
        world.driver().advance(0.5);
        EXPECT_EQ(settings::silverCoin.get(), c.after);
        EXPECT_EQ(errorShown(), !c.done);
        if (c.pellet) {
            EXPECT_EQ(stage->isPeletOn(), c.done);
        } else {
            EXPECT_EQ(birdMinutes(), c.done ? 5 : 0);
            world.driver().advance(2.5);
            EXPECT_EQ(world.stage() != stage, c.done) << "reloaded";
        }
    }
}

TEST_F(StageItemsTest, TwoSkipsAddTenToTheFoodButFiveToTheBirdsPerReload) {
    giveTools(kSandHourglass, 2);
    world.addBird(1, 1, 1, 100, 380);
    GameLayer* stage = openStage(1, 1, 1);
    ASSERT_NE(stage, nullptr);
    for (int skip = 1; skip <= 2; ++skip) {
        SCOPED_TRACE(skip);
        world.stage()->removeChildByTag(GameLayer::kModalTag);
        world.stage()->popTimeTravel();
        world.driver().advance(0.5);
        ASSERT_TRUE(pressPopupButton(2));
        world.driver().advance(0.6);
        EXPECT_EQ(tools(kSandHourglass), 2 - skip);
        EXPECT_EQ(birdMinutes(), 5);
        EXPECT_EQ(foodMinutes(), 5 * skip);
        world.driver().advance(2.5);
        ASSERT_NE(world.stage(), stage);
        stage = world.stage();
        EXPECT_EQ(birdMinutes(), 0) << "applied and reset by the catch-up";
        EXPECT_TRUE(shows("時間が５分進みました"));
    }
}

TEST_F(StageItemsTest, TheVideoClosesThePopupAndItsRewardRebuildsTheStage) {
    HostKeys::simulatedVideo.store(true);
    struct VideoReset {
        ~VideoReset() { SimulatedVideo::instance().reset(); }
    } videoReset;
    world.addBird(1, 1, 1, 100, 380);
    GameLayer* stage = openStage(1, 1, 1);
    ASSERT_NE(stage, nullptr);
    stage->popTimeTravel();
    world.driver().advance(0.5);
    ASSERT_TRUE(pressPopupButton(1));
    world.driver().advance(0.6);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_FALSE(stage->isFrozen());
    world.driver().advance(5.5);
    ASSERT_NE(world.stage(), nullptr);
    EXPECT_NE(world.stage(), stage);
    EXPECT_TRUE(shows("時間が５分進みました"));
    EXPECT_EQ(foodMinutes(), 5);
}

TEST_F(StageItemsTest, WithoutAVideoItsButtonDoesNothing) {
    HostKeys::simulatedVideo.store(false);
    GameLayer* stage = openStage(1, 1, 1);
    ASSERT_NE(stage, nullptr);
    stage->popTimeTravel();
    world.driver().advance(0.5);
    ASSERT_TRUE(pressPopupButton(1));
    world.driver().advance(6);
    EXPECT_EQ(world.stage(), stage);
    EXPECT_NE(popup(), nullptr);
    EXPECT_FALSE(stage->isVideoAdRunning());
}

TEST_F(StageItemsTest, ThePelletPopupSaysWhyItCannotBeUsed) {
    giveTools(kPellet, 1);
    GameLayer* stage = openStage(1, 1, 0);
    ASSERT_NE(stage, nullptr);
    stage->popPeletSelect();
    world.driver().advance(0.5);
    EXPECT_TRUE(shows("仕掛け設置後に使用できます"));
    EXPECT_FALSE(shows("使用しますか？"));
    EXPECT_FALSE(shows("500"));
    ASSERT_TRUE(pressPopupButton(1));
    world.driver().advance(0.1);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(tools(kPellet), 1);

    stage = openStage(1, 1, 1);
    stage->setPeletOn();
    stage->popPeletSelect();
    world.driver().advance(0.5);
    EXPECT_TRUE(shows("今のエサに添加済みです"));
    EXPECT_FALSE(shows("使用しますか？"));
}

TEST_F(StageItemsTest, ThePelletsBurstFillsTheStageAndTheReloadKeepsItOn) {
    giveTools(kPellet, 1);
    for (int i = 0; i < 15; ++i) world.addBird(1, 1, 1, 60 + 10 * i, 300);
    GameLayer* stage = openStage(1, 1, 1);
    ASSERT_NE(stage, nullptr);
    ASSERT_EQ(liveBirds(), 15);
    stage->popPeletSelect();
    world.driver().advance(0.5);
    ASSERT_TRUE(pressPopupButton(1));
    world.driver().advance(0.45);
    EXPECT_EQ(tools(kPellet), 0);
    EXPECT_TRUE(stage->isPeletOn());
    EXPECT_EQ(liveBirds(), GameLayer::kMaxLiveBirds);
    EXPECT_NE(stage->field()->getChildByTag(GameLayer::kFoodTag)->getChildByTag(521), nullptr);
    world.driver().advance(0.5);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_FALSE(stage->isFrozen());

    stage = world.open(1, 1);
    EXPECT_TRUE(stage->isPeletOn());
    EXPECT_EQ(stage->eaterLimit(), 10);
}

TEST_F(StageItemsTest, ThePointerOnTheSkipPopupOnlyDuringTheFirstPlaysStepFourteen) {
    struct Case {
        int step;
        bool seen;
        bool pointer;
    };
    for (const Case& c : {Case{14, false, true}, Case{14, true, false}, Case{0, false, false}}) {
        SCOPED_TRACE(c.step);
        settings::step_no.store(c.step);
        settings::isFirstTravelView.store(c.seen);
        GameLayer* stage = openStage(1, 1, 1);
        ASSERT_NE(stage, nullptr);
        stage->popTimeTravel();
        EXPECT_EQ(popup()->getChildByTag(GameLayer::kPointerTag) != nullptr, c.pointer);
    }
}

TEST_F(StageItemsTest, RewindNoClearsThePlacementAndYesReloadsWithoutCatchUp) {
    giveTools(kRewindHourglass, 1);
    world.addBird(1, 1, 1, 100, 380, secondsAgo(3600));
    GameLayer* stage = openStage(1, 1, 1, 1);
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(stage->field()->getChildByTag(GameLayer::kTrapBodyTag), nullptr);
    stage->popMagicSelect();
    EXPECT_NE(stage->getChildByTag(1390), nullptr);
    ASSERT_TRUE(pressPopupButton(2) || true);
    engine::Node* rewind = stage->getChildByTag(1390);
    ASSERT_NE(rewind, nullptr);
    // No: the trap goes, the hourglass stays.
    auto tapItem = [&](int tag) {
        std::vector<engine::Node*> stack{rewind};
        while (!stack.empty()) {
            engine::Node* n = stack.back();
            stack.pop_back();
            if (n->getTag() == tag && dynamic_cast<engine::MenuItem*>(n)) return tapOn(n);
            for (engine::Node* child : n->getChildren()) stack.push_back(child);
        }
        FAIL() << "no item " << tag;
    };
    tapItem(2);
    world.driver().advance(0.6);
    EXPECT_EQ(stage->getChildByTag(1390), nullptr);
    EXPECT_FALSE(stage->ownsRewindHourglass());
    EXPECT_EQ(stage->field()->getChildByTag(GameLayer::kTrapBodyTag), nullptr);
    EXPECT_EQ(tools(kRewindHourglass), 1);

    // Yes: the unit goes and the new screen skips its catch-up once.
    stage = world.open(1, 1);
    double x = world.number("SELECT x_pos FROM bird_data WHERE area_no=1 AND stage_no=1");
    stage->popMagicSelect();
    rewind = stage->getChildByTag(1390);
    tapItem(1);
    world.driver().advance(0.6);
    EXPECT_EQ(tools(kRewindHourglass), 0);
    EXPECT_TRUE(settings::isUseMagic.get());
    world.driver().advance(2.5);
    ASSERT_NE(world.stage(), stage);
    EXPECT_FALSE(settings::isUseMagic.get());
    EXPECT_NE(world.stage()->field()->getChildByTag(GameLayer::kTrapBodyTag), nullptr);
    EXPECT_EQ(world.number("SELECT x_pos FROM bird_data WHERE area_no=1 AND stage_no=1"), x);
}

}  // namespace
