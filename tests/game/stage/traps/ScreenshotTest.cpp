/*
 * Lays traps in the bird stage, releases them and saves PNG pictures at chosen moments. One test
 * plays a text scenario; the others open the stage and call it directly. The trap, the birds and
 * the failure count are stored before the stage opens, and pictures follow after a set time on the
 * driver's clock. The tests check that pictures were written and that a few nodes and states are
 * right, but compare no pixels.
 */
#include <filesystem>
#include <sstream>
#include <string>

#include "StageProgram.h"
#include "TrapFixture.h"
#include "engine/testing/Driver.h"
#include "engine/testing/ScenarioRunner.h"
#include "game/data/SettingsKeys.h"
#include "game/stage/Birds.h"
#include "game/stage/GameLayer.h"

namespace {

std::string shotFolder() {
    // The closing slash is needed because callers append the file name directly. An existing
    // folder is no error for create_directories, so the tests can run in any order.
    std::string folder = std::string(BIRDS_BUILD_DIR) + "/trap-shots/";
    std::filesystem::create_directories(folder);
    return folder;
}

// Stage 1-1 with food 1 and trap 1 laid: birds come to eat, the player pulls the trigger, the basket
// falls and holds them. The screenshots stay in the build folder.
TEST_F(TrapStage, ScenarioPullsTheTriggerAndTheBasketFalls) {
    world.prepareStage(1, 1, 1, 1);
    std::string shots = shotFolder();
    std::ostringstream scenario;
    // The drag is the pull itself: node 10000/506 is there before it and gone after it, while 1290
    // has appeared. The waits after the pull add up to 3.95 s, and by then stage 1-1 must have
    // trap_no 0 in the database.
    scenario << "expect-scene GameLayer\n"
             << "expect-node 10000/500\n"
             << "expect-node 10000/506\n"
             << "wait 25\n"
             << "screenshot " << shots << "trap01-before.png\n"
             << "drag 290 154 340 154 0.1\n"
             << "expect-node 1290\n"
             << "expect-no-node 10000/506\n"
             << "wait 0.35\n"
             << "screenshot " << shots << "trap01-falling.png\n"
             << "wait 0.6\n"
             << "screenshot " << shots << "trap01-after-check.png\n"
             << "wait 3\n"
             << "expect-sql \"SELECT trap_no FROM stage_data WHERE area_no=1 AND stage_no=1\" 0\n";
    settings::area_no.store(1);
    settings::stage_no.store(1);
    StageProgram program(world.path());
    engine::testing::ScenarioRunner runner(world.driver(), program);
    std::ostringstream problems;
    EXPECT_EQ(runner.runText(scenario.str(), problems), engine::testing::ScenarioRunner::kAllHeld)
        << problems.str();
    for (const char* name : {"trap01-before.png", "trap01-falling.png", "trap01-after-check.png"})
        EXPECT_TRUE(std::filesystem::exists(shots + name)) << name;
}

// Every type standing with birds at the food, and just after its capture check.
TEST_F(TrapStage, EveryTypeStandingAndAfterItsRelease) {
    std::string shots = shotFolder();
    for (int trap : {1, 5, 7, 10, 13, 15, 17, 19}) {
        StageWorld fresh;
        fresh.prepareStage(1, 1, 1, trap);
        // Kinds 1 and 2 alternate while x runs from 110 to 210 and y repeats 155, 161, 167. For i
        // = 3 that is kind 2 at (170, 155).
        for (int i = 0; i < 6; ++i) fresh.addBird(1, 1, 1 + i % 2, 110 + 20 * i, 155 + 6 * (i % 3));
        fresh.addBird(1, 1, 1, 80, 190);
        fresh.addBird(1, 1, 2, 240, 195);
        GameLayer* s = fresh.open(1, 1);
        ASSERT_NE(s, nullptr);
        fresh.driver().advance(1);
        // Trap 13 has no touch gesture: makeGesture calls its load check directly. The first three
        // birds are therefore marked as on the raised food by hand, before that call.
        if (trap == 13)
            for (int t = 1; t <= 3; ++t) birdAt(s, t)->onRaisedFood = true;
        std::string name = shots + "trap" + std::to_string(trap);
        EXPECT_TRUE(fresh.driver().screenshot(name + "-standing.png"));
        makeGesture(fresh, s, trap);
        fresh.driver().advance(trap == 19 ? 1.6 : 1.0);
        EXPECT_TRUE(fresh.driver().screenshot(name + "-released.png"));
    }
}

// Stage 1-1 with no trap and three failures: the help trap is lent; the notice's OK sets trap 1 and
// the low birds fly off.
TEST_F(TrapStage, TheHelpTrapStandsAfterTheNotice) {
    world.prepareStage(1, 1, 1, 0);
    // Stored before the stage opens, so that the count of three is already there when the stage
    // decides about lending.
    settings::fail_(1, 1).store(3);
    for (int i = 0; i < 4; ++i) world.addBird(1, 1, 1 + i % 2, 80 + 50 * i, 170 + 40 * i);
    stage = world.open(1, 1);
    ASSERT_NE(stage, nullptr);
    world.driver().advance(1);
    std::string shots = shotFolder();
    EXPECT_TRUE(world.driver().screenshot(shots + "help-lent.png"));
    ASSERT_TRUE(stage->isHelpTrapPending());
    // Called directly in place of a tap on OK. The picture of the lent state has to be taken
    // before this.
    stage->helpTrapSet();
    world.driver().advance(0.6);
    EXPECT_TRUE(world.driver().screenshot(shots + "help-standing.png"));
    EXPECT_NE(stage->field()->getChildByTag(500), nullptr);
}

}  // namespace
