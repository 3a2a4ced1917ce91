/*
 * Checks the time skip, the pellet and the rewind hourglass on a live stage: what each costs,
 * which popup it shows and what is left after the stage reloads. A test usually stores birds and
 * tools, opens the stage, calls the popup method, presses a button and then advances the driver in
 * steps. Those steps matter, since payment comes a moment after the press and the reload later
 * still. A reload makes a new stage object, so tests fetch world.stage() again and compare it with
 * the old pointer.
 */
#include <algorithm>

#include "ItemsFixture.h"
#include "engine/core/Node.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/MessageBox.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/host/HostCommands.h"
#include "game/host/HostKeys.h"
#include "game/host/SimulatedVideo.h"
#include "game/stage/GameLayer.h"

namespace {

constexpr int kPellet = 1;
constexpr int kSandHourglass = 2;
// These three are the item_no values under which the tools are stored.
constexpr int kRewindHourglass = 3;
// The rewind offer has a tag of its own, so popup() does not return it and its buttons are tapped
// by path instead.
constexpr int kRewindPopup = 1390;

class StageItemsTest : public ItemsTest {
protected:
    StageItemsTest() {
        settings::clearArea_no.store(2);
        // Past the pellet's first-use page, which lies over its first popup.
        settings::isFirstPeletView.store(true);
    }
    int birdMinutes() {
        // Minutes added by a skip but not yet applied to the birds. The catch-up after a reload
        // sets them back to 0, so a test must read them before that.
        return world.number("SELECT max(add_minute) FROM bird_data WHERE area_no=1 AND stage_no=1");
    }
    int foodMinutes() {
        // Unlike the birds' minutes, this sum survives the reload and keeps growing with each skip
        // on the same food.
        return world.number(
            "SELECT add_minute_sum FROM item_data WHERE item_type=2 AND area_no=1 AND stage_no=1");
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
    // The credit arrives after the press but before the payment. The last field is the balance
    // expected at the end.
    struct Case {
        const char* name;
        bool pellet;
        int balance, credit;
        bool done;
        int after;
    };
    // The rows sit on the edge of the prices, 300 for a skip and 500 for a pellet. In the third
    // row the player presses with 300, gets 200 while the press is still playing and then pays
    // 500, which leaves 0. Had the balance been read at the press, that purchase would fail.
    const Case cases[] = {
        {"time skip exact", false, 300, 0, true, 0},
        {"time skip short", false, 299, 0, false, 299},
        {"pellet with a credit during the press", true, 300, 200, true, 0},
        {"pellet short", true, 499, 0, false, 499},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings::silverCoin.store(c.balance);
        // All cases share one database, so birds and food of the previous case must go, or their
        // minutes would be counted here.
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
        // In the skip popup button 1 is the video, so paying is button 2; in the pellet popup
        // button 1 is the one that uses it.
        ASSERT_TRUE(pressPopupButton(c.pellet ? 1 : 2));
        // Stops between press and payment; a longer wait here would let the payment come before
        // the credit.
        world.driver().advance(0.2);
        if (c.credit) settings::silverCoin.store(c.balance + c.credit);
        world.driver().advance(0.5);
        EXPECT_EQ(settings::silverCoin.get(), c.after);
        EXPECT_EQ(errorShown(), !c.done);
        if (c.pellet) {
            EXPECT_EQ(stage->isPeletOn(), c.done);
        } else {
            // Read before the advance below, because a successful skip reloads the stage and
            // clears this value.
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
        // From the second round on, the notice of the previous skip is still open, and no item
        // popup opens over another modal. In the first round there is nothing to remove.
        world.stage()->removeChildByTag(GameLayer::kModalTag);
        world.stage()->popTimeTravel();
        world.driver().advance(0.5);
        ASSERT_TRUE(pressPopupButton(2));
        world.driver().advance(0.6);
        EXPECT_EQ(tools(kSandHourglass), 2 - skip);
        // Round one gives 5 for the birds and 5 for the food. Round two gives 5 and 10, since only
        // the birds' value was cleared in between.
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
    HostCommands::install();
    // A failed ASSERT returns from the test at once, so the clean-up sits in a destructor.
    // Otherwise the simulated video and the message box hook would carry over into later tests.
    struct VideoReset {
        ~VideoReset() {
            SimulatedVideo::instance().reset();
            engine::setMessageBoxHook(nullptr);
        }
    } videoReset;
    world.addBird(1, 1, 1, 100, 380);
    GameLayer* stage = openStage(1, 1, 1);
    ASSERT_NE(stage, nullptr);
    stage->popTimeTravel();
    world.driver().advance(0.5);
    ASSERT_TRUE(pressPopupButton(1));
    world.driver().advance(0.6);
    // The popup closes and the birds move again while the video is still running; the reward and
    // the reload follow only when it has ended.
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
    // About as long as the video test needs from press to reload, so a late reaction would show up
    // too.
    world.driver().advance(6);
    EXPECT_EQ(world.stage(), stage);
    EXPECT_NE(popup(), nullptr);
    EXPECT_FALSE(stage->isVideoAdRunning());
}

TEST_F(StageItemsTest, ThePelletPopupSaysWhyItCannotBeUsed) {
    giveTools(kPellet, 1);
    // No food is set, which is the first reason for refusal. Button 1 then merely closes the
    // popup, and the pellet is kept.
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
    // The second reason: food is there but already has a pellet in it.
    stage->setPeletOn();
    stage->popPeletSelect();
    world.driver().advance(0.5);
    EXPECT_TRUE(shows("今のエサに添加済みです"));
    EXPECT_FALSE(shows("使用しますか？"));
}

TEST_F(StageItemsTest, ThePelletsBurstFillsTheStageAndTheReloadKeepsItOn) {
    giveTools(kPellet, 1);
    for (int i = 0; i < 15; ++i) world.addBird(1, 1, 1, 60 + 10 * i, 300);
    // With a trap set, the stored crowd is kept rather than seated afresh.
    GameLayer* stage = openStage(1, 1, 1, 1);
    ASSERT_NE(stage, nullptr);
    // Makes sure that opening the stage kept all fifteen, so the rise to the limit below comes
    // from the pellet.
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

    // Opened through the world directly, because openStage() would prepare the stage anew and hide
    // whether the pellet was stored.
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
    // The pointer needs both conditions. The second case fails only on the seen flag and the third
    // only on the step.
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

TEST_F(StageItemsTest, TheHeadBarsClockAndPelletButtonsOpenTheirPopups) {
    GameLayer* stage = openStage(1, 1, 1);
    ASSERT_NE(stage, nullptr);
    struct Case {
        const char* button;
        const char* title;
    };
    for (const Case& c : {Case{"905/906", "時間を経過させる"}, Case{"925/926", "ひみつのペレット"}}) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(world.driver().tapNode(c.button));
        world.driver().advance(0.5);
        ASSERT_NE(popup(), nullptr);
        world.driver().advance(0.5);
        EXPECT_TRUE(shows(c.title));
        EXPECT_TRUE(stage->isFrozen());
        // The popup must be gone before the next button is tried, since a second one would not
        // open over it.
        stage->removeChildByTag(GameLayer::kModalTag);
    }
}

// No item popup opens over another one: a single "remove the modal" must find the right layer.
TEST_F(StageItemsTest, NoItemPopupOpensWhileAnotherModalIsOpen) {
    GameLayer* stage = openStage(1, 1, 1);
    ASSERT_NE(stage, nullptr);
    auto* other = engine::Node::create();
    // A bare node is enough, as it is the tag that marks a modal as open.
    stage->addChild(other, 100, GameLayer::kModalTag);
    stage->popTimeTravel();
    stage->popPeletSelect();
    int modals = 0;
    for (engine::Node* child : stage->getChildren()) modals += child->getTag() == GameLayer::kModalTag;
    EXPECT_EQ(modals, 1);
    EXPECT_EQ(popup(), other);
    // A refused popup must not hold the birds either, because no button would be there to release
    // them.
    EXPECT_FALSE(stage->isFrozen());
}

// The first pellet popup lies under page 27, whose gift gives three pellets and opens the popup anew.
TEST_F(StageItemsTest, PageTwentySevenComesOnceAndItsGiftReopensThePopup) {
    // Undoes the constructor's setting, so that this popup counts as the first one.
    settings::isFirstPeletView.store(false);
    GameLayer* stage = openStage(1, 1, 1);
    ASSERT_NE(stage, nullptr);
    stage->popPeletSelect();
    ASSERT_NE(stage->getChildByTag(GameLayer::kTutorialTag), nullptr) << "page 27";
    world.driver().advance(0.5);
    ASSERT_TRUE(world.driver().tapNode("2001/2000/3400/3401"));
    world.driver().advance(0.5);
    ASSERT_TRUE(world.driver().tapNode("2001/2000/3400/3401")) << "the gift of page 28";
    world.driver().advance(0.6);
    EXPECT_EQ(stage->getChildByTag(GameLayer::kTutorialTag), nullptr);
    EXPECT_EQ(tools(kPellet), 3);
    ASSERT_NE(popup(), nullptr);
    world.driver().advance(0.5);
    EXPECT_TRUE(shows("使用しますか？")) << "the popup opened again, with the pellets owned";
    EXPECT_TRUE(shows("3"));
    ASSERT_TRUE(pressPopupButton(2));
    world.driver().advance(0.2);
    EXPECT_EQ(popup(), nullptr);
    // Opens the popup once more to show that the page does not come back.
    stage->popPeletSelect();
    EXPECT_EQ(stage->getChildByTag(GameLayer::kTutorialTag), nullptr) << "once";
}

// During the first play the notice's OK shows page 15 as a text page: its gift is not given again.
TEST_F(StageItemsTest, PageFifteenAfterTheFirstSkipGivesNoSecondGift) {
    settings::step_no.store(14);
    settings::isFirstTravelView.store(true);
    // Starting with three makes a repeated gift visible: one is spent on the skip, so exactly two
    // must remain at the end.
    giveTools(kSandHourglass, 3);
    world.addBird(1, 1, 1, 100, 380);
    GameLayer* stage = openStage(1, 1, 1);
    ASSERT_NE(stage, nullptr);
    stage->popTimeTravel();
    world.driver().advance(0.5);
    ASSERT_TRUE(pressPopupButton(2));
    // Covers payment and reload in one go, so the notice is already open on the new stage.
    world.driver().advance(3.5);
    ASSERT_NE(world.stage(), stage);
    ASSERT_TRUE(shows("時間が５分進みました"));
    ASSERT_TRUE(pressPopupButton(1));
    world.driver().advance(0.5);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_TRUE(settings::isFirstTraveledView.get());
    ASSERT_NE(world.stage()->getChildByTag(GameLayer::kTutorialTag), nullptr) << "page 15";
    ASSERT_TRUE(world.driver().tapNode("2001/2000/3400/3401"));
    world.driver().advance(0.6);
    EXPECT_EQ(world.stage()->getChildByTag(GameLayer::kTutorialTag), nullptr) << "16 ends the chain";
    EXPECT_EQ(tools(kSandHourglass), 2);
}

// The result offers the hourglass; No settles exactly as without one.
TEST_F(StageItemsTest, RewindNoSettlesTheResultOnceAndKeepsTheHourglass) {
    giveTools(kRewindHourglass, 1);
    world.addBird(1, 1, 1, 100, 380);
    GameLayer* stage = openStage(1, 1, 1, 1);
    ASSERT_NE(stage, nullptr);
    // The trap is marked as sprung by hand and the result asked for directly, which spares the
    // test the drag and the fall.
    stage->setTrapSprung(true);
    stage->trapResultView();
    ASSERT_NE(stage->getChildByTag(kRewindPopup), nullptr);
    EXPECT_TRUE(shows("罠使用前に時間を戻しますか？", stage->getChildByTag(kRewindPopup)));
    ASSERT_TRUE(world.driver().tapNode("1390/**/1/2"));
    world.driver().advance(0.6);
    EXPECT_EQ(stage->getChildByTag(kRewindPopup), nullptr);
    // The trap is cleared soon after No, but the result takes longer to settle; hence the further
    // six seconds before it is counted.
    EXPECT_EQ(world.number("SELECT trap_no FROM stage_data WHERE area_no=1 AND stage_no=1"), 0);
    EXPECT_EQ(tools(kRewindHourglass), 1);
    world.driver().advance(6);
    EXPECT_EQ(stage->resultsSettled(), 1);
    EXPECT_EQ(stage->getChildByTag(kRewindPopup), nullptr) << "offered once";
    EXPECT_EQ(liveBirds(), 0);
}

// The tree-fail lesson's gift opens the popup itself; its No settles the result without a second offer.
TEST_F(StageItemsTest, TheLessonsHourglassIsOfferedOnceAndNoSettles) {
    settings::isTreeFailView.store(false);
    // Together with the unseen lesson this makes the result below lead to page 19 instead of
    // straight to the offer. No hourglass is handed out here, so the one counted later is the
    // lesson's gift.
    settings::failCount.store(2);
    world.addBird(1, 1, 1, 100, 380);
    GameLayer* stage = openStage(1, 1, 1, 1);
    ASSERT_NE(stage, nullptr);
    stage->setTrapSprung(true);
    stage->trapResultView();
    ASSERT_TRUE(world.driver().tapNode("2001/2000/3400/3401")) << "page 19";
    world.driver().advance(0.5);
    ASSERT_TRUE(world.driver().tapNode("2001/2000/3400/3401")) << "the gift of page 20";
    world.driver().advance(0.5);
    EXPECT_EQ(tools(kRewindHourglass), 1);
    ASSERT_TRUE(world.driver().tapNode("1390/**/1/2"));
    world.driver().advance(6);
    EXPECT_EQ(stage->resultsSettled(), 1);
    EXPECT_EQ(stage->getChildByTag(kRewindPopup), nullptr);
}

// Yes: the unit goes and the new screen skips its catch-up once, so trap and birds stand as stored.
TEST_F(StageItemsTest, RewindYesReloadsTheStageAsBeforeTheTrap) {
    giveTools(kRewindHourglass, 1);
    // The last argument dates the bird an hour back, so an ordinary catch-up on reload would have
    // time to make up.
    world.addBird(1, 1, 1, 100, 380, secondsAgo(3600));
    GameLayer* stage = openStage(1, 1, 1, 1);
    ASSERT_NE(stage, nullptr);
    // Taken after opening, because opening may itself change the birds. These values are the state
    // just before the trap, which the rewind has to bring back.
    int x = world.number("SELECT pos_x FROM bird_data WHERE area_no=1 AND stage_no=1");
    int birds = liveBirds();
    stage->setTrapSprung(true);
    stage->trapResultView();
    ASSERT_TRUE(world.driver().tapNode("1390/**/1/1"));
    world.driver().advance(0.6);
    EXPECT_EQ(tools(kRewindHourglass), 0);
    // The flag is set while the old screen is still up and tells the next one to skip its
    // catch-up. It must be cleared again after the reload, or later openings would skip theirs as
    // well.
    EXPECT_TRUE(settings::isUseMagic.get());
    world.driver().advance(2.5);
    ASSERT_NE(world.stage(), nullptr);
    ASSERT_NE(world.stage(), stage);
    EXPECT_FALSE(settings::isUseMagic.get());
    EXPECT_FALSE(world.stage()->isTrapSprung());
    EXPECT_NE(world.stage()->field()->getChildByTag(GameLayer::kTrapBodyTag), nullptr);
    EXPECT_EQ(world.number("SELECT trap_no FROM stage_data WHERE area_no=1 AND stage_no=1"), 1);
    EXPECT_EQ(liveBirds(), birds);
    EXPECT_EQ(world.number("SELECT pos_x FROM bird_data WHERE area_no=1 AND stage_no=1"), x);
}

}  // namespace
