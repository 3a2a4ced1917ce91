/*
 * Checks when repeated failures lend a stage its help trap, and what arming that trap changes.
 * Each test writes the help trap's number and the failure count before opening the stage, because
 * the loan is already decided when open returns. The first test stops at the pending state; the
 * second goes on through helpTrapSet to a release.
 */
#include <algorithm>
#include <string>

#include "TrapFixture.h"
#include "engine/testing/Driver.h"
#include "game/data/SettingsKeys.h"
#include "game/stage/Birds.h"
#include "game/stage/GameLayer.h"

namespace {

// Every third failure on a stage with a help trap lends it: stored, food number 0, pending.
TEST_F(TrapStage, EveryThirdFailureLendsTheHelpTrap) {
    struct Case {
        int failures;
        int helpTrap;
        bool lent;
    };
    // Zero failures lend nothing although 0 divides by three, and 4 shows that passing three is
    // not enough. A help trap of 0 lends nothing even at 3 or 6.
    const Case cases[] = {{0, 1, false}, {2, 1, false}, {3, 1, true},  {4, 1, false}, {6, 1, true},
                          {3, 0, false}, {6, 0, false}, {3, 13, true}, {9, 15, true}};
    for (const Case& c : cases) {
        StageWorld fresh;
        // No trap is laid, so a nonzero trap number after opening can only come from the loan.
        fresh.prepareStage(1, 1, 1, 0);
        fresh.exec("UPDATE stage_about SET help_trap_no=" + std::to_string(c.helpTrap) +
                   " WHERE area_no=1 AND stage_no=1");
        settings::fail_(1, 1).store(c.failures);
        GameLayer* s = fresh.open(1, 1);
        ASSERT_NE(s, nullptr);
        std::string which = std::to_string(c.failures) + " failures, help trap " + std::to_string(c.helpTrap);
        EXPECT_EQ(s->isHelpTrapPending(), c.lent) << which;
        EXPECT_EQ(s->trapNo(), c.lent ? c.helpTrap : 0) << which;
        EXPECT_EQ(fresh.number("SELECT trap_no FROM stage_data WHERE area_no=1 AND stage_no=1"),
                  c.lent ? c.helpTrap : 0)
            << which;
        if (c.lent) {
            EXPECT_EQ(s->foodNo(), 0) << which;
        }
        // Nothing stands until the notice's OK.
        EXPECT_EQ(s->field()->getChildByTag(500), nullptr) << which;
    }
}

// The notice's OK builds the trap, clears sprung and startles the birds below y 250, once.
TEST_F(TrapStage, TheNoticesOkArmsTheHelpTrapOnce) {
    world.prepareStage(1, 1, 1, 0);
    world.exec("UPDATE stage_about SET help_trap_no=1 WHERE area_no=1 AND stage_no=1");
    settings::fail_(1, 1).store(3);
    // The two birds stand on either side of y 250, so only the first may take off.
    world.addBird(1, 1, 1, 100, 200);
    world.addBird(1, 1, 1, 200, 300);
    stage = world.open(1, 1);
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(stage->isHelpTrapPending());
    // Set by hand, or the later check that helpTrapSet clears it would prove nothing.
    stage->setTrapSprung(true);
    world.driver().clearSounds();
    stage->helpTrapSet();
    EXPECT_NE(stage->field()->getChildByTag(500), nullptr);
    EXPECT_EQ(stage->builtTrapType(), 1);
    EXPECT_FALSE(stage->isTrapSprung());
    EXPECT_FALSE(stage->isHelpTrapPending());
    EXPECT_TRUE(birdAt(stage, 1)->flying);
    EXPECT_FALSE(birdAt(stage, 2)->flying);
    // With nothing pending any more, this call must add no second flap to the sounds counted since
    // clearSounds.
    stage->helpTrapSet();
    const auto& sounds = world.driver().sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), std::string("effect:flap1_2.mp3")), 1);
    // The lent trap springs like one laid by the player.
    stage->doTrap_1();
    EXPECT_TRUE(released());
}

}  // namespace
