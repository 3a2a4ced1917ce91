/*
 * Tests the choices that follow a catch: the same trap and food again, another setting, closing,
 * or going back to the map. Food 1 re-arms the trap at once, while food 3 costs 40 and passes
 * through a confirmation under node 1300 before the charge. Buttons are found by tag paths, so the
 * tests rely on the shape of the popups' node tree. Outcomes are read from the sprung state, the
 * stage's row and the coin settings.
 */
#include "ResultFixture.h"
#include "engine/core/Node.h"
#include "engine/ui/Menu.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/stage/GameLayer.h"
#include "game/ui/MyErrorLayer.h"

namespace {

// Tag paths of buttons, with ** standing for the levels in between. The pattern of kSame also
// covers the path of kToMap, so it should be used only once the choice popup is open.
constexpr const char* kStay = "1290/2100/2050/2";
constexpr const char* kToMap = "1290/2100/2050/1";
constexpr const char* kSame = "1290/2100/**/1";
constexpr const char* kOther = "1290/2100/**/906";

}  // namespace

class AfterCatch : public ResultTest {
protected:
    // A catch of nothing on 1-1 with `food`, then "stay": the choice popup is open.
    void stayAfterCatch(int food) {
        // No bird is held, so the catch is empty. The default wait of settle lets the result panel
        // finish before its button is tapped.
        openWith({{1, {160, 160}}}, food, 1);
        ASSERT_NE(stage, nullptr);
        settle();
        ASSERT_TRUE(world.driver().tapNode(kStay));
        world.driver().advance(0.6);
        ASSERT_NE(world.driver().find("1290/2100"), nullptr);
    }
    // Reads one column of the first row for area 1. The -1 for a missing row cannot be confused
    // with a stored 0, which these tests expect in column 2 while nothing is armed.
    int stageColumn(int column) {
        TextRows rows = Util::getStageData(1);
        return rows.empty() ? -1 : Util::toInt(rows[0][column]);
    }
    bool sameEnabled() {
        // The state is asked of the menu around the button. The popup must be open, since the node
        // found is used directly.
        auto* menu = dynamic_cast<engine::Menu*>(world.driver().find(kSame)->getParent());
        return menu && menu->isEnabled();
    }
};

TEST_F(AfterCatch, FoodOneReArmsAtOnce) {
    stayAfterCatch(1);
    EXPECT_TRUE(sameEnabled());
    ASSERT_TRUE(world.driver().tapNode(kSame));
    EXPECT_FALSE(stage->isTrapSprung());
    EXPECT_EQ(stageColumn(2), 1);
    EXPECT_EQ(stageColumn(3), 1);
    world.driver().advance(1);
    // Neither the choice popup nor a price confirmation may remain, as food 1 needs none.
    EXPECT_EQ(world.driver().find("1290"), nullptr);
    EXPECT_EQ(world.driver().find("1300"), nullptr);
}

TEST_F(AfterCatch, WithoutAStockUnitOfTheTrapTheSameSettingIsGrey) {
    openWith({{1, {160, 160}}}, 1, 1);
    ASSERT_NE(stage, nullptr);
    settle();
    // Deleted before the choice popup is opened, so that the popup finds no trap of this type in
    // stock.
    world.exec("DELETE FROM item_data WHERE item_type=1");
    ASSERT_TRUE(world.driver().tapNode(kStay));
    world.driver().advance(0.6);
    EXPECT_FALSE(sameEnabled());
    // The tap's own result does not matter here; what counts is that the trap is still sprung
    // afterwards.
    world.driver().tapNode(kSame);
    world.driver().advance(1.5);
    EXPECT_TRUE(stage->isTrapSprung());
    EXPECT_EQ(stageColumn(2), 0);
}

TEST_F(AfterCatch, WithoutAFoodNumberTheSameSettingIsGrey) {
    stayAfterCatch(1);
    // Both the current food and the remembered eaten one are cleared, so no food number is left.
    // The open popup was built before that, so it is removed and opened anew.
    stage->setFoodNo(0);
    stage->forgetEatenFood();
    world.driver().find("1290")->removeFromParent();
    stage->popTrapSelect();
    world.driver().advance(0.5);
    EXPECT_FALSE(sameEnabled());
}

TEST_F(AfterCatch, ShortFeathersShowErrorTwoAndReArmNothing) {
    stayAfterCatch(3);
    // One short of the price of 40.
    settings::silverCoin.store(39);
    ASSERT_TRUE(world.driver().tapNode(kSame));
    world.driver().advance(0.2);
    ASSERT_TRUE(world.driver().tapNode("1300/**/2"));
    world.driver().advance(2);
    EXPECT_EQ(settings::silverCoin.get(), 39);
    EXPECT_TRUE(stage->isTrapSprung());
    EXPECT_EQ(stageColumn(2), 0);
    int errors = 0;
    // Counted by type among the stage's children, so a second error layer would be noticed too.
    for (engine::Node* child : stage->getChildren())
        if (dynamic_cast<MyErrorLayer*>(child)) ++errors;
    EXPECT_EQ(errors, 1);
}

TEST_F(AfterCatch, ACreditDuringTheChargeIsKept) {
    stayAfterCatch(3);
    settings::silverCoin.store(1000);
    ASSERT_TRUE(world.driver().tapNode(kSame));
    world.driver().advance(0.2);
    ASSERT_TRUE(world.driver().tapNode("1300/**/2"));
    // Credited after the confirming tap but before time moves on to the charge. The end is 1000 +
    // 200 - 40 = 1160; writing back a balance remembered earlier would lose the 200.
    settings::silverCoin.store(settings::silverCoin.get() + 200);
    world.driver().advance(2);
    EXPECT_EQ(settings::silverCoin.get(), 1000 + 200 - 40);
    EXPECT_FALSE(stage->isTrapSprung());
    EXPECT_EQ(stageColumn(2), 1);
    EXPECT_EQ(stageColumn(3), 3);
}

TEST_F(AfterCatch, ExactlyThePriceLeavesZero) {
    stayAfterCatch(3);
    // Exactly 40 must be accepted and leaves 0, where 39 was refused.
    settings::silverCoin.store(40);
    ASSERT_TRUE(world.driver().tapNode(kSame));
    world.driver().advance(0.2);
    ASSERT_TRUE(world.driver().tapNode("1300/**/2"));
    world.driver().advance(2);
    EXPECT_EQ(settings::silverCoin.get(), 0);
    EXPECT_EQ(stageColumn(3), 3);
}

TEST_F(AfterCatch, AnotherSettingOpensTheSelectionWithTrapAndFoodCleared) {
    stayAfterCatch(1);
    ASSERT_TRUE(world.driver().tapNode(kOther));
    world.driver().advance(1);
    // The opener installed by the fixture records its calls; this one entry shows that it ran once
    // and was told it came from after a catch.
    EXPECT_EQ(calls, std::vector<std::string>{"trap selection after catch"});
    EXPECT_EQ(stage->trapNo(), 0);
    EXPECT_EQ(stage->foodNo(), 0);
    EXPECT_EQ(world.driver().find("1290"), nullptr);
}

TEST_F(AfterCatch, CloseReloadsTheStage) {
    stayAfterCatch(1);
    world.driver().advance(0.5);
    ASSERT_TRUE(world.driver().tapNode("1290/2100/**/3501"));
    EXPECT_TRUE(settings::isMusicDo.get());
    world.driver().advance(3);
    // From here only the driver is asked, because `stage` was set for the screen before the
    // reload.
    EXPECT_EQ(world.driver().mainLayerType(), "GameLayer");
    EXPECT_EQ(world.driver().find("1290"), nullptr);
}

TEST_F(AfterCatch, BackToTheMapWithAndWithoutTheAdvert) {
    for (bool advert : {false, true}) {
        SCOPED_TRACE(advert);
        // Set before the stage opens; it decides whether node 20000 comes up on the way to the
        // map.
        settings::cACtion(1, 3).store(advert);
        openWith({{1, {160, 160}}}, 1, 1);
        ASSERT_NE(stage, nullptr);
        settle();
        EXPECT_EQ(world.driver().find("1999"), nullptr);
        ASSERT_TRUE(world.driver().tapNode(kToMap));
        // Looks early, while the advert would still be up. Three more seconds later both ways must
        // end on the map.
        world.driver().advance(0.55);
        EXPECT_EQ(world.driver().find("20000") != nullptr, advert);
        world.driver().advance(3);
        EXPECT_EQ(world.driver().mainLayerType(), "MapLayer");
    }
}
