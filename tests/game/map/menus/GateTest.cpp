/*
 * Checks the popup of a gate stage, which opens by meeting its condition, by paying feathers or by
 * using a key. The fixture builds a small area with the gate as stage 2 and taps it, and each test
 * then follows one way through, comparing the buttons, the stored coins and items, and the cleared
 * mark in the database. The order of storing matters most: a payment and the clear it buys are
 * written together, before the popup closes. The last test ends a child process in between and
 * goes on from what was left on disk.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "MenusWorld.h"
#include "engine/gfx/Label.h"
#include "engine/svc/SettingsStore.h"
#include "game/app/GameSession.h"
#include "game/data/Database.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/map/GatePopup.h"
#include "game/map/MapLayer.h"
#include "game/ui/MyErrorLayer.h"

namespace {

// Shared steps for the gate tests: openGate leaves the gate's popup on screen as node 995, and the
// other helpers read or prepare what that popup works with.
class Gate : public MenusWorld {
protected:
    // Stage 1, then the gate as stage 2 with its terms and a price of 500 feathers, then stage 3.
    void openGate(const std::string& terms) {
        replaceStages(1,
                      {stageLine(1, 1, 3, "0", 60, 200), stageLine(1, 2, 0, "0", 160, 300, terms, "500,0,0"),
                       stageLine(1, 3, 3, "1", 260, 400)});
        unlock(1, 1, true);
        unlock(1, 2);
        // The clear of stage 1 counts as shown, so no animation blocks the tap on the gate.
        settings::cACtion(1, 1).store(true);
        openArea(1);
        // A failed ASSERT in a helper leaves the helper alone; the calling test goes on.
        ASSERT_TRUE(driver().tapNode("10000/802/2"));
        driver().advance(0.5);
        ASSERT_TRUE(driver().find("995"));
    }
    void catchBirds(int kind, int count) {
        for (int i = 0; i < count; ++i) {
            Util::regData(kStart, kind, 1, 1, 100, 200, 1);
            // The bird just added has the highest number, so this also works when birds were
            // caught earlier, as in the test that calls it twice.
            Util::delBird(number("SELECT max(no) FROM bird_data"), 1);
        }
    }
    // The error popup on the gate's popup: 5 or 6 by its message, -1 for another, 0 for none.
    int error() {
        // Needs the popup on screen, as node 995 is used without a check.
        for (engine::Node* child : driver().find("995")->getChildren()) {
            if (!dynamic_cast<MyErrorLayer*>(child)) continue;
            std::vector<std::string> texts;
            collectTexts(child, texts);
            // The code itself is not shown, so it is found by comparing the texts with the message
            // belonging to each code.
            for (int code : {5, 6})
                for (const std::string& t : texts)
                    if (t == MyErrorLayer::ReErrorArr(code).message) return code;
            return -1;
        }
        return 0;
    }
    // Walks the whole tree below the node, since the message may sit at any depth.
    static void collectTexts(engine::Node* node, std::vector<std::string>& texts) {
        if (auto t = engine::testing::NodeInfo::of(node).text) texts.push_back(*t);
        for (engine::Node* child : node->getChildren()) collectTexts(child, texts);
    }
    // Reads the database row itself, so it turns true when the clear is stored, not when it is
    // drawn.
    bool cleared() { return number("SELECT isClear FROM stage_data WHERE area_no=1 AND stage_no=2") == 1; }
};

// Each case builds a gate by hand and asks for its condition without a popup. In the second, 3 of
// 4 birds are too few although the other kind is complete. The star cases use the number passed
// in, and an open gate has no parts to fulfil.
TEST_F(Gate, ConditionsAreMetByBirdsAcrossTheAreaStarsOrAtOnce) {
    catchBirds(1, 3);
    catchBirds(2, 1);
    struct Case {
        const char* terms;
        int stars;
        bool met;
        std::vector<std::pair<int, int>> progress;  // have, need
    };
    const Case cases[] = {
        {"gate,1 2,3 1,sum", 0, true, {{3, 3}, {1, 1}}},
        {"gate,1 2,4 1,sum", 0, false, {{3, 4}, {1, 1}}},
        // A listed bird without a count is never met.
        {"gate,1 2,3,sum", 0, false, {{3, 3}, {1, 0}}},
        {"gate,,5,star", 5, true, {{5, 5}}},
        {"gate,,5,star", 4, false, {{4, 5}}},
        {"gate,,,open", 0, true, {}},
    };
    for (const Case& c : cases) {
        auto parts = Util::split(c.terms, ',');
        AreaStages::Stage gate;
        gate.stageNo = 2;
        // This needs the empty parts kept: "gate,,,open" has to give four terms with "open" as the
        // last.
        for (int i = 0; i < 4; ++i) gate.clearTerms[i] = parts[i];
        GatePopup::Condition condition = GatePopup::conditionOf(gate, 1, c.stars);
        EXPECT_EQ(condition.met, c.met) << c.terms << " " << c.stars;
        std::vector<std::pair<int, int>> progress;
        for (const auto& p : condition.parts) progress.emplace_back(p.have, p.need);
        EXPECT_EQ(progress, c.progress) << c.terms;
    }
}

// An open gate needs no input, so both ways to pay or leave are off while it runs. The stamp is
// there at 1.1 s, still without a stored clear, and by 3.7 s the gate is cleared and the popup
// gone.
TEST_F(Gate, AnOpenConditionStampsAfterASecondThenClearsTheGate) {
    openGate("gate,,,open");
    EXPECT_EQ(driver().info("995/2100")->frame, "popupC.png");
    EXPECT_FALSE(enabled("995/2100/3500"));
    EXPECT_FALSE(enabled("995/2100/3400"));
    driver().advance(0.6);
    EXPECT_TRUE(driver().find("995/2100/3700"));
    EXPECT_FALSE(cleared());
    driver().advance(2.6);
    EXPECT_TRUE(cleared());
    EXPECT_FALSE(driver().find("995"));
}

TEST_F(Gate, FeathersShortShowError5AndPaidChargeWithTheClearStoredAtOnce) {
    settings::silverCoin.store(300);
    // Nine birds of kind 1 are asked for and none is caught, so the gate waits for feathers or a
    // key.
    openGate("gate,1,9,sum");
    ASSERT_TRUE(driver().tapNode("995/2100/3500/3501"));
    EXPECT_FALSE(enabled("995/2100/3400")) << "close is held while paying";
    driver().advance(0.5);
    // 300 feathers do not cover the price of 500. The error shows, nothing is charged, and the
    // buttons come back so the player can try again.
    EXPECT_EQ(error(), 5);
    EXPECT_TRUE(enabled("995/2100/3500"));
    EXPECT_TRUE(enabled("995/2100/3600"));
    EXPECT_TRUE(enabled("995/2100/3400"));
    EXPECT_EQ(settings::silverCoin.get(), 300);
    ASSERT_TRUE(driver().tapNode("995/**/650/*"));
    driver().frames(1);
    EXPECT_EQ(error(), 0);

    settings::silverCoin.store(800);
    ASSERT_TRUE(driver().tapNode("995/2100/3500/3501"));
    driver().advance(0.5);
    // 800 - 500 = 300, taken while the popup is still up; the clear has to be stored at the same
    // moment, or quitting now would cost the feathers for nothing.
    EXPECT_EQ(settings::silverCoin.get(), 300);
    EXPECT_TRUE(cleared()) << "stored with the charge";
    EXPECT_FALSE(enabled("995/2100/3400"));
    EXPECT_TRUE(driver().find("995"));
    driver().advance(2.0);
    EXPECT_FALSE(driver().find("995"));
    EXPECT_TRUE(driver().find("1700")) << "the clear animation runs";
}

// Without a key the button gives error 6 and stays usable.
TEST_F(Gate, AKeyOpensTheGateAndIsUsedUp) {
    openGate("gate,1,9,sum");
    ASSERT_TRUE(driver().tapNode("995/2100/3600/3601"));
    driver().advance(0.5);
    EXPECT_EQ(error(), 6);
    EXPECT_TRUE(enabled("995/2100/3600"));
    ASSERT_TRUE(driver().tapNode("995/**/650/*"));
    driver().frames(1);

    Util::regItemData(3, 4);
    Util::regItemData(3, 4);
    // Another item of the same type: it must neither count as a key nor be used up in place of
    // one.
    Util::regItemData(3, 1);
    ASSERT_TRUE(driver().tapNode("995/2100/3600/3601"));
    driver().advance(2.6);
    // Two keys were added and one opened the gate.
    EXPECT_EQ(GatePopup::keyCount(), 1);
    EXPECT_EQ(number("SELECT count(*) FROM item_data WHERE item_type=3 AND item_no=1"), 1);
    EXPECT_TRUE(cleared());
    EXPECT_FALSE(driver().find("995"));
}

// The child process pays and is killed before the popup finishes; the parent then reads the same
// data folder as a restarted game would.
TEST_F(Gate, APaidGateKilledBeforeItOpensOpensAtTheNextAreaViewWithoutASecondCharge) {
    settings::silverCoin.store(800);
    // Closed before the fork so that the two processes do not share one open connection; each
    // opens its own on next use.
    Database::instance().close();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        openGate("gate,1,9,sum");
        driver().tapNode("995/2100/3500/3501");
        // The charge is stored by now, but the opening still has time to run.
        driver().advance(0.6);
        // SIGKILL gives no chance to clean up, so what survives is what was already written.
        raise(SIGKILL);
        // Reached only if the signal did not end the child; it keeps the child from running on
        // into the parent's part of the test, and the status check then fails.
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    // The parent still holds the settings from before the fork, so they are read again from the
    // file the child wrote.
    engine::SettingsStore::instance().close();
    ASSERT_TRUE(engine::SettingsStore::instance().open(dataPath() + GameSession::kSettingsFile));
    Database::instance().close();
    EXPECT_EQ(settings::silverCoin.get(), 300);
    EXPECT_TRUE(cleared());

    openArea(1);
    EXPECT_TRUE(driver().find("1700")) << "the stored clear is animated";
    driver().advance(4);
    EXPECT_TRUE(settings::cACtion(1, 2).get());
    // Still 300: the gate opened from the stored clear and the price was taken once.
    EXPECT_EQ(settings::silverCoin.get(), 300);
}

}  // namespace
