/*
 * Exercises the food and trap selection laid over an opened stage, by tapping nodes, swiping and
 * pressing keys as a player would. A test prepares the stage, stock and settings first, because
 * openOn() then builds the stage and the selection from them. Picks change only the layer's chosen
 * kinds and the counts shown; the confirmation popup is what writes them to the stage and the
 * database. Purchases are the exception, as they charge coins and add stock at once. Expectations
 * therefore look at the layer, the stage, the node tree and the item_data and stage_data tables.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StageFixture.h"
#include "engine/gfx/Label.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/selection/TrapLayer.h"
#include "game/stage/GameLayer.h"

namespace {

const std::string kScreen = "998";
// The popup is a child of the selection, so this path also stops matching once the selection
// itself closes.
const std::string kPopup = "998/994";
const std::string kError = "998/40000";

// The position counts through the whole list, not within a page: entry(10) is
// "998/10000/1610/1510" and sits on the second page. Foods and traps share these numbers, so the
// list that is open decides which one is hit.
std::string entry(int position) {
    return kScreen + "/10000/" + std::to_string(1600 + position) + "/" + std::to_string(1500 + position);
}

class Selection : public StageTest {
protected:
    void SetUp() override {
        settings::silverCoin.store(2000);
        settings::goldCoin.store(0);
        settings::level_no.store(1);
        settings::clearArea_no.store(1);
    }

    // Opens the stage afresh on each call and replaces both pointers, so anything taken from an
    // earlier layer must not be used afterwards. The single frame lets the new layer enter the
    // running scene before the first tap.
    TrapLayer* openOn(int area, int stageNo) {
        stage = world.open(area, stageNo);
        if (!stage) return nullptr;
        layer = TrapLayer::open(*stage);
        stage->addChild(layer, TrapLayer::kTag, TrapLayer::kTag);
        world.driver().frames(1);
        return layer;
    }

    // Only one frame passes, enough for picks that act at once. Buttons that play a press first
    // need press().
    bool tap(const std::string& path) {
        bool tapped = world.driver().tapNode(path);
        world.driver().frames(1);
        return tapped;
    }

    // A press of a button that acts after the press animation.
    void press(const std::string& path) {
        ASSERT_TRUE(tap(path)) << path;
        world.driver().advance(0.5);
    }

    void toTraps() { ASSERT_TRUE(tap(kScreen + "/10000/600/602")); }

    // Every text of the open popup's panel.
    std::vector<std::string> popupTexts() {
        std::vector<std::string> texts;
        // The pattern matches direct children of the panel only, and the cast drops those that are
        // not labels.
        for (auto* node : world.driver().findAll(kPopup + "/2100/*"))
            if (auto* label = dynamic_cast<engine::Label*>(node)) texts.push_back(label->getString());
        return texts;
    }
    // Compares whole labels, not parts of them. It is also false when no popup is open, so a
    // negative check means something only beside a positive one.
    bool popupSays(const std::string& text) {
        for (const auto& t : popupTexts())
            if (t == text) return true;
        return false;
    }

    // Rows with area_no 0 are units in stock; a placed unit carries the area and stage it lies on.
    int stockOf(int type, int no) {
        return world.number("SELECT count(*) FROM item_data WHERE item_type=" + std::to_string(type) +
                            " AND item_no=" + std::to_string(no) + " AND area_no=0");
    }

    GameLayer* stage = nullptr;
    TrapLayer* layer = nullptr;
};

}  // namespace

TEST_F(Selection, FreeFoodAndAStockedTrapAreLaidOnTheStage) {
    // No food and no trap lie on the stage, so the decide button can only light up once both have
    // been chosen.
    world.prepareStage(1, 1, 0);
    Util::regItemData(1, 1);
    ASSERT_TRUE(openOn(1, 1));
    EXPECT_EQ(layer->viewMode(), 1);
    EXPECT_FALSE(layer->isDecideEnabled());

    ASSERT_TRUE(tap(entry(1)));
    ASSERT_TRUE(popupSays("で購入しますか？"));
    press(kPopup + "/2100/480/1501");
    EXPECT_FALSE(world.driver().find(kPopup));
    EXPECT_EQ(stockOf(2, 1), 1);
    // Food 1 is free: the purchase adds a unit and leaves the balance alone.
    EXPECT_EQ(settings::silverCoin.get(), 2000);
    EXPECT_EQ(layer->chosenFood(), 1);
    EXPECT_FALSE(layer->isDecideEnabled()) << "no trap yet";

    toTraps();
    ASSERT_TRUE(tap(entry(1)));
    EXPECT_FALSE(world.driver().find(kPopup)) << "a trap in stock is chosen at once";
    EXPECT_EQ(layer->chosenTrap(), 1);
    // The only unit in stock is counted as used as soon as it is chosen, before anything is
    // confirmed.
    EXPECT_EQ(world.driver().info(entry(1) + "/11")->text.value_or(""), "×0");
    ASSERT_TRUE(layer->isDecideEnabled());

    press(kScreen + "/10000/3500/3501");
    ASSERT_TRUE(popupSays("仕掛けを確定しますか？"));
    press(kPopup + "/2100/480/701");
    EXPECT_FALSE(world.driver().find(kScreen));
    EXPECT_EQ(stage->trapNo(), 1);
    EXPECT_EQ(stage->foodNo(), 1);
    EXPECT_EQ(world.number("SELECT trap_no FROM stage_data WHERE area_no=1 AND stage_no=1"), 1);
    EXPECT_EQ(world.number("SELECT food_no FROM stage_data WHERE area_no=1 AND stage_no=1"), 1);
    // One row for the trap and one for the food, now both tied to the stage.
    EXPECT_EQ(world.number("SELECT count(*) FROM item_data WHERE area_no=1 AND stage_no=1"), 2);
    EXPECT_TRUE(world.driver().find("10000/520")) << "the food lies on the field";
}

TEST_F(Selection, ConfirmingAnotherTrapSendsTheOldOneBackAndTheOldFoodIsUsedUp) {
    // The last two arguments are the food and the trap already laid, here kind 1 of each.
    world.prepareStage(1, 1, 1, 1);
    Util::regItemData(1, 2);
    Util::regItemData(2, 2);
    // Trap 2 is locked at level 1, so the stocked unit could not be chosen without this.
    settings::level_no.store(2);
    ASSERT_TRUE(openOn(1, 1));
    EXPECT_EQ(layer->currentFood(), 1);
    ASSERT_TRUE(tap(entry(2)));
    toTraps();
    EXPECT_EQ(layer->currentTrap(), 1);
    ASSERT_TRUE(tap(entry(2)));
    EXPECT_EQ(world.driver().info(entry(1) + "/11")->text.value_or(""), "×1") << "would go back to stock";
    // Sprung before the confirmation, so that the cleared state checked at the end must come from
    // laying the new trap.
    stage->setTrapSprung(true);
    press(kScreen + "/10000/3500/3501");
    press(kPopup + "/2100/480/701");
    EXPECT_EQ(stockOf(1, 1), 1);
    EXPECT_EQ(stockOf(2, 1), 0);
    // Asks for food 1 in any area, not just in stock: the row is gone altogether, while the old
    // trap's row returned to area 0.
    EXPECT_EQ(world.number("SELECT count(*) FROM item_data WHERE item_type=2 AND item_no=1"), 0);
    EXPECT_EQ(world.number("SELECT item_no FROM item_data WHERE item_type=1 AND area_no=1 AND stage_no=1"),
              2);
    EXPECT_FALSE(stage->isTrapSprung()) << "the new trap re-arms the stage";
}

TEST_F(Selection, NoAtTheConfirmationChangesNothing) {
    world.prepareStage(1, 1, 1, 1);
    Util::regItemData(2, 2);
    ASSERT_TRUE(openOn(1, 1));
    ASSERT_TRUE(tap(entry(2)));
    press(kScreen + "/10000/3500/3501");
    // 700 is the refusing button and 701 the confirming one. The selection stays open, and the
    // stocked food 2 is still there.
    press(kPopup + "/2100/480/700");
    EXPECT_TRUE(world.driver().find(kScreen));
    EXPECT_FALSE(world.driver().find(kPopup));
    EXPECT_EQ(stage->foodNo(), 1);
    EXPECT_EQ(stockOf(2, 2), 1);
}

TEST_F(Selection, PurchasesChargeTheBalanceOfTheMomentAndStayWhenThePlayerLeaves) {
    // Food 2 costs 20: 19 is refused, 20 is just enough. In the last case 500 arrives during the
    // press, so 20 + 500 - 20 leaves 500; charging against the balance seen at the tap would leave
    // 0 and lose the credit.
    struct Case {
        int feathers;
        int creditDuringPress;
        bool bought;
        int left;
    } cases[] = {{19, 0, false, 19}, {20, 0, true, 0}, {20, 500, true, 500}};
    for (const auto& c : cases) {
        world.prepareStage(1, 1, 1, 1);
        // Removes the unit bought in the previous round, which would otherwise be chosen straight
        // from stock without a purchase popup.
        world.exec("DELETE FROM item_data WHERE item_type=2 AND item_no=2");
        settings::silverCoin.store(c.feathers);
        ASSERT_TRUE(openOn(1, 1));
        const int before = stockOf(2, 2);
        ASSERT_TRUE(tap(entry(2)));
        // Taps without press(), because the credit has to land between the tap and the end of the
        // animation.
        ASSERT_TRUE(world.driver().tapNode(kPopup + "/2100/480/1502"));
        // A credit from the host lands while the button plays its press.
        if (c.creditDuringPress) settings::silverCoin.store(c.feathers + c.creditDuringPress);
        world.driver().advance(0.5);
        EXPECT_EQ(settings::silverCoin.get(), c.left) << c.feathers;
        EXPECT_EQ(stockOf(2, 2) - before, c.bought ? 1 : 0) << c.feathers;
        EXPECT_EQ(world.driver().find(kError) != nullptr, !c.bought) << c.feathers;
    }
    // Leaving with the return button keeps the unit bought.
    press(kScreen + "/3400/3401");
    EXPECT_FALSE(world.driver().find(kScreen));
    ASSERT_TRUE(openOn(1, 1));
    // Exactly one unit, the one bought in the last round, since each round began by deleting the
    // earlier ones.
    EXPECT_EQ(world.driver().info(entry(2) + "/11")->text.value_or(""), "×1");
}

TEST_F(Selection, PicksThatAreRefusedOrOnlyExplained) {
    struct Case {
        const char* name;
        int area, stageNo;
        std::function<void()> setUp;
        bool traps;
        int position;
        int error;              // error popup code shown, 0 none
        const char* popupText;  // a text of the popup shown instead, or null
        int chosen;             // the kind chosen afterwards
    };
    std::vector<Case> cases = {
        {"first play, wrong food", 1, 1, [] { settings::step_no.store(1); }, false, 2, 7, nullptr, 0},
        {"first play, wrong trap", 1, 1, [] { settings::step_no.store(1); }, true, 2, 8, nullptr, 0},
        {"dislike lesson, wrong food", 1, 3,
         [] {
             settings::viewHateTutorial.store(true);
             settings::viewHateTutorial2.store(false);
         },
         false, 1, 11, nullptr, 0},
        {"obstacle forbids trap 1", 5, 1, [] { Util::regItemData(1, 1); }, true, 1, 10, nullptr, 0},
        {"locked trap in stock", 1, 1, [] { Util::regItemData(1, 2); }, true, 2, 0, "レベル2", 0},
        {"trap without stock", 1, 1, [] {}, true, 1, 0, "で購入しますか？", 0},
        {"current food without stock", 1, 1, [] {}, false, 1, 0, nullptr, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first cases set step_no to 1, so it goes back to 0 before each case; setUp runs
        // later and may change it again.
        settings::step_no.store(0);
        world.prepareStage(c.area, c.stageNo, 1);
        // Empties the stock, so that a case starts with just the units its setUp adds. Placed
        // items have another area_no and stay.
        world.exec("DELETE FROM item_data WHERE area_no=0");
        c.setUp();
        ASSERT_TRUE(openOn(c.area, c.stageNo));
        world.driver().advance(0.1);
        // The tutorial's pages over the selection (11 in the first play, 48 in the lesson, 45 and its gift
        // on area 5) are read first.
        for (int page = 0; page < 5 && world.driver().tapNode("2001/2000/3400/3401"); ++page)
            world.driver().advance(0.5);
        // Clears only food, so a food gained while the tutorial pages were read cannot affect the
        // pick, while the traps added by setUp remain.
        world.exec("DELETE FROM item_data WHERE area_no=0 AND item_type=2");
        if (c.traps) toTraps();
        ASSERT_TRUE(tap(entry(c.position)));
        // Compares both ways: a case with error 0 must not raise an error popup either.
        EXPECT_EQ(world.driver().find(kError) != nullptr, c.error != 0);
        if (c.popupText) {
            EXPECT_TRUE(popupSays(c.popupText));
        }
        // A refused or merely explained pick leaves 0. Only the food already lying on the stage is
        // chosen without any stock.
        EXPECT_EQ(c.traps ? layer->chosenTrap() : layer->chosenFood(), c.chosen);
    }
}

TEST_F(Selection, ThePlacementLimitRefusesAStageWithoutATrapAfterATenthOfASecond) {
    // Three stages of the area already hold trap 1, while the stage opened next has food but no
    // trap.
    for (int s = 2; s <= 4; ++s) world.prepareStage(1, s, 0, 1);
    world.prepareStage(1, 1, 1);
    Util::regItemData(1, 1);
    ASSERT_TRUE(openOn(1, 1));
    toTraps();
    ASSERT_TRUE(tap(entry(1)));
    // The refusal is delayed, so right after the tap there is no error yet; it shows after a
    // further 0.1, and the choice is back at 0.
    EXPECT_FALSE(world.driver().find(kError));
    world.driver().advance(0.1);
    EXPECT_TRUE(world.driver().find(kError));
    EXPECT_EQ(layer->chosenTrap(), 0);

    // A stage that has a trap may still switch to another in stock.
    world.prepareStage(1, 5, 0, 1);
    // Trap 2 needs level 2. Switching adds no placed trap, because the old one would come back.
    settings::level_no.store(2);
    Util::regItemData(1, 2);
    ASSERT_TRUE(openOn(1, 5));
    toTraps();
    ASSERT_TRUE(tap(entry(2)));
    EXPECT_EQ(layer->chosenTrap(), 2);
}

TEST_F(Selection, GachaTrapsAreNeverSoldAndWarnThatTheyAreUsedUp) {
    settings::clearArea_no.store(4);
    settings::level_no.store(30);
    world.prepareStage(1, 1, 1);
    ASSERT_TRUE(openOn(1, 1));
    toTraps();
    // A page holds six entries, so one turn shows 7 to 12 and brings trap 10 into reach.
    layer->pageChange2(true);
    ASSERT_TRUE(tap(entry(10)));
    EXPECT_TRUE(popupSays("ガチャ限定の罠です"));
    EXPECT_FALSE(popupSays("で購入しますか？"));
    ASSERT_TRUE(tap(kPopup + "/2100/480/*"));
    world.driver().advance(0.3);
    EXPECT_FALSE(world.driver().find(kPopup));

    // The same tap with a unit in stock: the popup is now a warning, and the trap is chosen all
    // the same.
    Util::regItemData(1, 10);
    ASSERT_TRUE(openOn(1, 1));
    toTraps();
    layer->pageChange2(true);
    ASSERT_TRUE(tap(entry(10)));
    EXPECT_TRUE(popupSays("繰り返し使えない罠です"));
    EXPECT_EQ(layer->chosenTrap(), 10);
}

TEST_F(Selection, SwipesTurnPagesPastAHundredPointsAndStopAtTheEnds) {
    // The last two columns give the end of the list: with area 4 open, four pages and 2 entries on
    // the last make 3 * 6 + 2 = 20 traps.
    struct Case {
        int clearArea, pages, lastEntries;
    } cases[] = {{1, 2, 6}, {2, 2, 6}, {3, 3, 2}, {4, 4, 2}, {5, 4, 2}};
    for (const auto& c : cases) {
        settings::clearArea_no.store(c.clearArea);
        world.prepareStage(1, 1, 1);
        ASSERT_TRUE(openOn(1, 1));
        toTraps();
        EXPECT_EQ(layer->trapPageCount(), c.pages) << c.clearArea;
        for (int p = 1; p < c.pages; ++p) layer->pageChange2(true);
        // The first position on the last page, for example 19 for four pages. With 2 entries
        // there, 20 must exist and 21 must not.
        const int first = (c.pages - 1) * 6 + 1;
        EXPECT_TRUE(world.driver().find(entry(first + c.lastEntries - 1))) << c.clearArea;
        EXPECT_FALSE(world.driver().find(entry(first + c.lastEntries))) << c.clearArea;
    }

    settings::clearArea_no.store(1);
    ASSERT_TRUE(openOn(1, 1));
    toTraps();
    // Drops the sounds of the page turns above, so the count at the end covers the swipes alone.
    world.driver().clearSounds();
    auto& d = world.driver();
    d.swipe({250, 350}, {150, 350});  // exactly 100: nothing
    EXPECT_EQ(layer->trapPage(), 1);
    d.swipe({250.5f, 350}, {150, 350});  // 100.5 is still 100
    EXPECT_EQ(layer->trapPage(), 1);
    d.swipe({251, 350}, {150, 350});
    EXPECT_EQ(layer->trapPage(), 2);
    d.swipe({251, 350}, {150, 350});  // past the last page: stays, silent
    EXPECT_EQ(layer->trapPage(), 2);
    d.swipe({150, 350}, {251, 350});
    EXPECT_EQ(layer->trapPage(), 1);
    // Two of the five swipes turn a page, one forward and one back; the short ones and the one
    // past the end must stay silent.
    int turns = 0;
    for (const auto& s : d.sounds()) turns += s == "effect:pageturn1.mp3";
    EXPECT_EQ(turns, 2);
}

TEST_F(Selection, ABorrowedTrapKeepsTheTrapListClosedButLetsTheFoodChange) {
    world.prepareStage(1, 1, 1);
    Util::regItemData(2, 2);
    stage = world.open(1, 1);
    ASSERT_TRUE(stage);
    // The trap is set on the stage object alone, with no item_data row for it. It must happen
    // between opening the stage and opening the selection, which is why openOn() is not used here.
    stage->setTrapNo(5);
    layer = TrapLayer::open(*stage);
    stage->addChild(layer, TrapLayer::kTag, TrapLayer::kTag);
    world.driver().frames(1);
    EXPECT_TRUE(layer->isBorrowedTrap());
    ASSERT_TRUE(tap(kScreen + "/10000/600/602"));
    EXPECT_TRUE(popupSays("借りている罠を設置中です"));
    // The tap on the trap tab only opened the notice; the food list is still the one shown.
    EXPECT_EQ(layer->viewMode(), 1);
    ASSERT_TRUE(tap(kPopup + "/2100/480/*"));
    ASSERT_TRUE(tap(entry(2)));
    EXPECT_TRUE(layer->isDecideEnabled()) << "the borrowed trap stands beside the new food";
}

TEST_F(Selection, ArrowKeysTurnPagesAndEnterAnswersTheOpenPopup) {
    world.prepareStage(1, 1, 1);
    ASSERT_TRUE(openOn(1, 1));
    toTraps();
    auto& d = world.driver();
    // With area 1 open the trap list has two pages, so the second press to the right finds no
    // further page.
    d.key(engine::KeyCode::Right);
    EXPECT_EQ(layer->trapPage(), 2);
    d.key(engine::KeyCode::Right);
    EXPECT_EQ(layer->trapPage(), 2) << "the last page";
    d.key(engine::KeyCode::Left);
    EXPECT_EQ(layer->trapPage(), 1);

    ASSERT_TRUE(tap(entry(3)));  // locked at level 1: the information popup
    ASSERT_TRUE(d.find(kPopup));
    d.key(engine::KeyCode::Right);
    EXPECT_EQ(layer->trapPage(), 1) << "no page turns under a popup";
    d.key(engine::KeyCode::Enter);
    d.advance(0.3);
    EXPECT_FALSE(d.find(kPopup)) << "Enter is the popup's OK";
}
