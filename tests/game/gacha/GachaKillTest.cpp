/*
 * Kills the game at three points of a paid gacha turn and checks that the next start makes good
 * what is missing. A forked child plays the turn and ends itself with SIGKILL, so no destructor or
 * exit handler can save anything. The parent then restarts on the same data, compares charge, owed
 * prizes and stock, and runs settle twice: the first run must grant the rest, the second nothing.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "MachineWorld.h"
#include "game/data/SettingsKeys.h"
#include "game/gacha/GachaLayer.h"
#include "game/gacha/GachaPrizes.h"

namespace {

using GachaKill = MachineWorld;

TEST_F(GachaKill, EveryDrawnPrizeIsGrantedExactlyOnceAndTheEggsChargedOnceAcrossAKill) {
    enum class Kill { AllPopupsShown, AfterFirstOfFiveOks, BetweenDialAndDraw };
    struct Case {
        Kill kill;
        const char* name;
        int draws;
    };
    for (Case c : {Case{Kill::AllPopupsShown, "every popup shown", 1},
                   Case{Kill::AfterFirstOfFiveOks, "after the first of five OKs", 5},
                   Case{Kill::BetweenDialAndDraw, "between the dial's end and the draw", 5}}) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM item_data");
        exec("DELETE FROM gacha_data");
        settings::goldCoin.set(10);
        settings::silverCoin.set(0);
        // The balances have to be stored before the fork, as both processes work from the same
        // files.
        settings::flush();
        restart();
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            openGacha();
            driver().advance(4.2);
            choose(c.draws == 1 ? 1 : 2);
            turnDial(40, -25);
            if (c.kill == Kill::BetweenDialAndDraw) {
                driver().advance(0.5);
                raise(SIGKILL);
            }
            // _exit leaves the child without running the parent's test clean-up. The parent then
            // sees a normal exit instead of SIGKILL and reports the status.
            if (!waitForPopups(c.draws)) _exit(4);
            if (c.kill == Kill::AfterFirstOfFiveOks) {
                confirmTopPrize();
                driver().frames(1);
            }
            raise(SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        restart();
        EXPECT_EQ(settings::goldCoin.get(), 10 - c.draws) << "charged once, at the dial's end";
        int owed = number("SELECT count(*) FROM gacha_owed");
        int ownedBefore = number("SELECT count(*) FROM item_data");
        // Owed prizes go to two places: money is added to silverCoin, and other prizes become rows
        // of item_data, one for each unit. They are therefore summed apart.
        int owedItems = number("SELECT coalesce(sum(prize_sum), 0) FROM gacha_owed WHERE category<>'money'");
        int owedFeathers =
            number("SELECT coalesce(sum(prize_sum), 0) FROM gacha_owed WHERE category='money'");
        int feathersBefore = settings::silverCoin.get();
        // One unconfirmed draw leaves 1 owed, five draws with one OK leave 4, and before the draw
        // there is nothing to owe yet.
        int expectedOwed = c.kill == Kill::AllPopupsShown ? 1 : c.kill == Kill::AfterFirstOfFiveOks ? 4 : 0;
        EXPECT_EQ(owed, expectedOwed)
            << "after the first OK its prize is granted; before the draw none is owed";

        GachaPrizes::settle(nullptr);  // what the next start does
        EXPECT_EQ(number("SELECT count(*) FROM gacha_owed"), 0);
        EXPECT_EQ(number("SELECT count(*) FROM gacha_data WHERE isAlive=0"), c.draws)
            << "the released eggs are gone";
        if (c.kill != Kill::BetweenDialAndDraw) {
            EXPECT_EQ(number("SELECT count(*) FROM item_data"), ownedBefore + owedItems);
            EXPECT_EQ(settings::silverCoin.get(), feathersBefore + owedFeathers);
        } else {
            // No prize was recorded before this kill and the draw is random, so the test can just
            // ask that something was granted.
            int granted = number("SELECT count(*) FROM item_data") + settings::silverCoin.get();
            EXPECT_GT(granted, 0) << "the paid turn was drawn and granted at the start";
        }
        int items = number("SELECT count(*) FROM item_data");
        int feathers = settings::silverCoin.get();
        // Settled prizes must not be granted again, so stock, feathers and eggs have to stay the
        // same after another start.
        restart();
        GachaPrizes::settle(nullptr);
        EXPECT_EQ(number("SELECT count(*) FROM item_data"), items) << "a second start grants nothing";
        EXPECT_EQ(settings::silverCoin.get(), feathers);
        EXPECT_EQ(settings::goldCoin.get(), 10 - c.draws);
    }
}

}  // namespace
