/*
 * Plays one text scenario on stage 1-6 through ScenarioRunner, with StageProgram as the host that
 * launches the stage. The area and stage settings are stored before the run, because launching
 * opens the stage they name. The runner reports unmet expectations into a stream, and the
 * screenshots are then looked for on disk.
 */
#include <filesystem>
#include <sstream>

#include "StageFixture.h"
#include "StageProgram.h"
#include "engine/testing/ScenarioRunner.h"
#include "game/data/SettingsKeys.h"
#include "game/stage/GameLayer.h"

namespace {

// Opens stage 1-6 with food, watches the birds, leaves for three hours and comes back: the catch-up has
// stored every bird anew. The screenshots stay in the build folder.
TEST_F(StageTest, ScenarioShowsTheBirdsAndTheirMovesAfterHoursAway) {
    world.prepareStage(1, 6, 1);
    std::string shots = std::string(BIRDS_BUILD_DIR) + "/stage-shots/";
    std::filesystem::create_directories(shots);
    std::ostringstream scenario;
    // The clock goes from 12:00 by 10800 s to just past 15:00. The query counts live birds dated
    // before 14:00, so one row left over from the first visit breaks the expected 0.
    scenario << "set-clock \"2016-09-06 12:00:00\"\n"
             << "expect-scene GameLayer\n"
             << "expect-node 10000/1\n"
             << "expect-node 10000/520\n"
             << "wait 20\n"
             << "screenshot " << shots << "stage-birds.png\n"
             << "advance-clock 10800\n"
             << "restart\n"
             << "wait 2\n"
             << "expect-scene GameLayer\n"
             << "expect-sql \"SELECT count(*) FROM bird_data WHERE isAlive=1 AND date < '2016-09-06 "
                "14:00:00'\" 0\n"
             << "screenshot " << shots << "stage-later.png\n";
    settings::area_no.store(1);
    settings::stage_no.store(6);
    StageProgram program(world.path());
    engine::testing::ScenarioRunner runner(world.driver(), program);
    std::ostringstream problems;
    EXPECT_EQ(runner.runText(scenario.str(), problems), engine::testing::ScenarioRunner::kAllHeld)
        << problems.str();
    EXPECT_TRUE(std::filesystem::exists(shots + "stage-birds.png"));
    EXPECT_TRUE(std::filesystem::exists(shots + "stage-later.png"));
}

}  // namespace
