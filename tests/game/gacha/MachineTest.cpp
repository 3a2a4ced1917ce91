/*
 * Plays the gacha machine by touches on the headless driver and compares the screen with the gacha
 * tables, the coin settings and the recorded tutorial calls. A play runs through openGacha, about
 * 4.2 seconds for a fresh filling to settle, choose, enough dial steps, waitForPopups and
 * confirmTopPrize. Coins, levels and table rows are changed before the machine is opened or
 * reopened, so that the layer under test starts from them. Node paths such as 997/995 are tags,
 * read from the overlay downwards.
 */
#include <cstdlib>

#include "MachineWorld.h"
#include "engine/core/Scene.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/gacha/Egg.h"
#include "game/gacha/GachaLayer.h"
#include "game/map/MapLayer.h"

namespace {

using Machine = MachineWorld;

// Saves a picture when BIRDS_KEEP_SHOTS names a folder; getenv gives null otherwise, so a normal
// run leaves no pictures behind.
void shot(engine::testing::Driver& driver, const std::string& name) {
    if (const char* dir = std::getenv("BIRDS_KEEP_SHOTS"))
        driver.screenshot(std::string(dir) + "/" + name + ".png");
}

TEST_F(Machine, ALevelOneRefillHoldsKindsOneAndTwoButTheTwentyFourthAndIsKeptForTheNextOpening) {
    GachaLayer* machine = openGacha();
    ASSERT_TRUE(machine);
    EXPECT_EQ(machine->machineLevel(), 1);
    EXPECT_EQ(number("SELECT count(*) FROM gacha_data WHERE isAlive=1"), 30);
    // Egg 24 has its own rule, so it is left out here and checked by itself on the next line: type
    // 2 or 3, where the other 29 have 1 or 2.
    EXPECT_EQ(number("SELECT count(*) FROM gacha_data WHERE no<>24 AND type NOT IN (1, 2)"), 0);
    EXPECT_EQ(number("SELECT count(*) FROM gacha_data WHERE no=24 AND type IN (2, 3)"), 1);
    EXPECT_TRUE(driver().find("1999")) << "the loading layer on the opener while the eggs settle";
    driver().advance(4.2);
    EXPECT_FALSE(driver().find("1999"));
    EXPECT_FALSE(machine->eggBody(0)->IsEnabled()) << "settled eggs are frozen";
    // Positions are kept as whole numbers, so the checks below cut the live coordinate to an int.
    // An egg resting at 152.7 would be stored as 152 and stand at exactly 152.0 after the second
    // opening.
    int x = number("SELECT x_pos FROM gacha_data WHERE no=1");
    int y = number("SELECT y_pos FROM gacha_data WHERE no=1");
    shot(driver(), "gacha_settled");
    EXPECT_EQ(x, static_cast<int>(machine->egg(0)->getPositionX())) << "stored where it came to rest";
    EXPECT_EQ(y, static_cast<int>(machine->egg(0)->getPositionY()));
    openMap();
    machine = openGacha();
    ASSERT_EQ(machine->eggCount(), 30);
    EXPECT_FALSE(driver().find("1999")) << "no refill on the same day";
    EXPECT_FLOAT_EQ(machine->egg(0)->getPositionX(), static_cast<float>(x));
    EXPECT_FLOAT_EQ(machine->egg(0)->getPositionY(), static_cast<float>(y));
    EXPECT_EQ(calls, std::vector<std::string>{"tutorial 21"}) << "page 21 on the first visit only";
}

TEST_F(Machine, ARaisedPlayerLevelRaisesTheMachineAndRefillsIt) {
    openGacha();
    driver().advance(4.2);
    // The machine has just been filled, so the loading layer seen after reopening comes from the
    // level change. Player level 20 gives machine level 3, which is written to gacha_level as
    // well.
    settings::level_no.store(20);
    openMap();
    GachaLayer* machine = openGacha();
    EXPECT_EQ(machine->machineLevel(), 3);
    EXPECT_EQ(settings::gacha_level.get(), 3);
    EXPECT_TRUE(driver().find("1999")) << "refilled";
}

// The turn needs 37 counted steps: 37 moves count 36 and leave the 3 coins alone, while 38 moves
// count 37, bring up node 1995 and take one coin. The 60 anticlockwise moves are far more than
// enough in number, yet count nothing.
TEST_F(Machine, OnlyClockwiseStepsOfTwentyDegreesOrMoreTurnTheDial) {
    struct Case {
        const char* name;
        int steps;
        float degrees;
        bool turns;
    };
    // The first move of a touch only sets the reference, so n moves count n - 1 steps.
    for (Case c : {Case{"anticlockwise across the wrap", 60, 25, false}, Case{"36 steps", 37, -25, false},
                   Case{"37 steps across the wrap", 38, -25, true}}) {
        SCOPED_TRACE(c.name);
        settings::goldCoin.store(3);
        openMap();
        GachaLayer* machine = openGacha();
        driver().advance(4.2);
        choose(1);
        ASSERT_EQ(machine->draws(), 1);
        turnDial(c.steps, c.degrees);
        EXPECT_EQ(driver().find("1995") != nullptr, c.turns);
        EXPECT_EQ(settings::goldCoin.get(), c.turns ? 2 : 3);
        // Only the last case gets past this line, so restart, which closes the database, runs when
        // no further case has to open the machine.
        if (!c.turns) continue;
        restart();
        EXPECT_EQ(settings::goldCoin.get(), 2) << "the charge is stored at the dial's end";
        EXPECT_EQ(settings::gachaTurnDraws.get(), 1);
    }
}

TEST_F(Machine, JigglingByLessThanTwentyDegreesCountsNothing) {
    settings::goldCoin.store(3);
    GachaLayer* machine = openGacha();
    driver().advance(4.2);
    choose(1);
    std::vector<float> jiggle;
    // Each swing is 18 degrees, just under the limit. The first 72 sets the reference, and the 59
    // later returns to 72 add up to 1062 clockwise degrees, so a dial that summed small moves
    // would have counted here.
    for (int i = 0; i < 60; ++i) jiggle.insert(jiggle.end(), {72, 90});
    moveOnDial(jiggle);
    EXPECT_EQ(machine->dialSteps(), 0);
}

// Lifting the finger keeps the steps counted so far but drops the reference angle, so the first
// move of the second touch sets a new one and counts nothing.
TEST_F(Machine, ANewTouchResetsOnlyTheAngle) {
    settings::goldCoin.store(3);
    GachaLayer* machine = openGacha();
    driver().advance(4.2);
    choose(1);
    turnDial(10, -25);
    EXPECT_EQ(machine->dialSteps(), 9);
    // Nine steps are counted, but the dial stands at 8 * 20 = 160 degrees: it turns by 20 a step,
    // not by the finger's 25, and is one step behind the count here.
    EXPECT_FLOAT_EQ(driver().info("997/10000/501")->rotation, 8 * 20.0f);
    turnDial(40, -25);
    EXPECT_TRUE(driver().find("1995")) << "the steps of both touches add up";
}

// The test stores no coins, so picking one draw brings up the error node 996, leaves the choice
// open and keeps draws at 0.
TEST_F(Machine, TooFewEggsShowError3AndFiveDrawsAreGreyBelowFiveEggs) {
    GachaLayer* machine = openGacha();
    driver().advance(4.2);
    choose(1);
    EXPECT_TRUE(driver().find("997/996")) << "no eggs to pay with";
    EXPECT_EQ(machine->draws(), 0);
    EXPECT_TRUE(driver().find("997/995")) << "the choice stays";

    // Four eggs stay alive, one too few for five draws. The machine is opened again because the
    // choice on screen was built before this update.
    exec("UPDATE gacha_data SET isAlive=0 WHERE no>4");
    openMap();
    openGacha();
    auto five = driver().info("997/995/*/2200/2");
    ASSERT_TRUE(five);
    // A node that reports no enabled state reads as enabled here, so the check fails instead of
    // passing by accident.
    EXPECT_FALSE(five->enabled.value_or(true));
}

TEST_F(Machine, ABonusPlayCostsNothingAndIsGoneForTheDay) {
    settings::goldCoin.store(4);
    openGacha();
    driver().advance(4.2);
    choose(0);
    turnDial(40, -25);
    EXPECT_EQ(settings::goldCoin.get(), 4);
    EXPECT_FALSE(settings::isGachaBonus.get());
    ASSERT_TRUE(waitForPopups(1));
    confirmTopPrize();
    // Gives the confirmed popup time to go and the next choice time to appear, where entry 0 is
    // still present but disabled.
    driver().advance(3);
    auto bonus = driver().info("997/995/*/2200/0");
    ASSERT_TRUE(bonus) << "a new choice after the turn";
    EXPECT_FALSE(bonus->enabled.value_or(true));
}

// Both rounds share one database, so the second starts with the egg of the first already gone.
// With takenBefore at 0 and then 1, the final egg counts are 30 - 1 - 0 = 29 and 30 - 5 - 1 = 24.
TEST_F(Machine, OneAndFiveDrawsLandThatManyEggsWithThatManyPopupsAndGrantEachOnce) {
    for (int draws : {1, 5}) {
        SCOPED_TRACE(draws);
        settings::goldCoin.store(10);
        settings::silverCoin.store(0);
        exec("DELETE FROM item_data");
        openMap();
        GachaLayer* machine = openGacha();
        int takenBefore = number("SELECT count(*) FROM gacha_data WHERE isAlive=0");
        driver().advance(4.2);
        choose(draws == 1 ? 1 : 2);
        turnDial(40, -25);
        if (draws == 5) shot(driver(), "gacha_turning");
        ASSERT_TRUE(waitForPopups(draws));
        if (draws == 5) shot(driver(), "gacha_prize");
        EXPECT_EQ(machine->landedCount(), draws);
        ASSERT_EQ(static_cast<int>(machine->prizes().size()), draws);
        EXPECT_EQ(number("SELECT count(*) FROM gacha_data WHERE isAlive=0") - takenBefore, draws)
            << "taken at the draw";
        // Unconfirmed prizes have one row each in gacha_owed; the rows must be gone once the
        // popups are confirmed and the prizes granted.
        EXPECT_EQ(number("SELECT count(*) FROM gacha_owed"), draws);
        int items = 0;
        int feathers = 0;
        // The expected totals come from the machine's own prize list, so the test holds whatever
        // was drawn. Money adds its sum to silverCoin; another prize adds that many rows to
        // item_data, which was emptied at the start of the round.
        for (const auto& prize : machine->prizes()) {
            if (prize.category == "money") {
                feathers += prize.sum;
            } else {
                items += prize.sum;
            }
        }
        for (int n = 0; n < draws; ++n) {
            confirmTopPrize();
            driver().advance(1.1);  // the confirmed popup goes after 1.0 s, uncovering the next
        }
        driver().advance(3);
        EXPECT_EQ(number("SELECT count(*) FROM item_data"), items);
        EXPECT_EQ(settings::silverCoin.get(), feathers);
        EXPECT_EQ(settings::goldCoin.get(), 10 - draws);
        EXPECT_EQ(number("SELECT count(*) FROM gacha_owed"), 0);
        EXPECT_TRUE(driver().find("997/995")) << "the next choice";
        EXPECT_EQ(machine->eggCount(), 30 - draws - takenBefore);
    }
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "tutorial 24"), 1) << "page 24 after the first result";
}

// pickEgg returns an index into the list, or -1 when the list is empty. With 30 as the second
// argument the positions decide, and the egg at x 120 is passed over; with 5 the first entry is
// taken, although the second lies lower.
TEST_F(Machine, TheEggNearestTheGateIsTakenEvenJustInsideTheLine) {
    std::vector<engine::Vec2> waiting = {{150, 300}, {139.5f, 240}, {200, 250}};
    EXPECT_EQ(GachaLayer::pickEgg(waiting, 30), 1) << "x 139.5 counts as near and is the one taken";
    EXPECT_EQ(GachaLayer::pickEgg({{150, 300}, {120, 260}, {200, 250}}, 30), 2) << "top layer";
    EXPECT_EQ(GachaLayer::pickEgg({{150, 300}, {150, 200}}, 5), 0) << "few eggs: the first";
    EXPECT_EQ(GachaLayer::pickEgg({}, 30), -1);
}

TEST_F(Machine, TheLastEggTakenRefillsAtTheNextOpening) {
    settings::goldCoin.store(3);
    openGacha();
    driver().advance(4.2);
    exec("UPDATE gacha_data SET isAlive=0 WHERE no>1");
    openMap();
    GachaLayer* machine = openGacha();
    ASSERT_EQ(machine->eggCount(), 1);
    // No settling time is needed before this choice: one egg was still alive at the opening, so
    // nothing was refilled.
    choose(1);
    turnDial(40, -25);
    ASSERT_TRUE(waitForPopups(1));
    confirmTopPrize();
    driver().advance(3);
    // Looks the overlay up again instead of using the earlier pointer, so the check reads the
    // layer that is open now.
    EXPECT_EQ(gacha()->eggCount(), 30) << "refilled at once";
}

}  // namespace
