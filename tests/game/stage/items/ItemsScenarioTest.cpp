#include <filesystem>
#include <sstream>
#include <string>

#include "ItemsFixture.h"
#include "StageProgram.h"
#include "engine/testing/ScenarioRunner.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"

namespace {

// Stage 1-1 run as the game runs it, tried through the head bar and the popups as a player would.
// The screenshots stay in the build folder.
class ItemsScenario : public ItemsTest {
protected:
    ItemsScenario() {
        std::filesystem::create_directories(shots);
        settings::area_no.store(1);
        settings::stage_no.store(1);
        settings::isFirstTravelView.store(true);
        settings::isFirstTraveledView.store(true);
    }
    void seatBirds(int count) {
        for (int i = 0; i < count; ++i) world.addBird(1, 1, 1 + i % 2, 90 + 30 * i, 160 + 8 * (i % 3));
    }
    void run(const std::string& scenario, std::initializer_list<const char*> pictures) {
        StageProgram program(world.path());
        engine::testing::ScenarioRunner runner(world.driver(), program);
        std::ostringstream problems;
        EXPECT_EQ(runner.runText(scenario, problems), engine::testing::ScenarioRunner::kAllHeld)
            << problems.str();
        for (const char* name : pictures) EXPECT_TRUE(std::filesystem::exists(shots + name)) << name;
    }

    std::string shots = std::string(BIRDS_BUILD_DIR) + "/items-shots/";
};

TEST_F(ItemsScenario, AnHourglassSkipsFiveMinutesAndTheNoticeShows) {
    world.prepareStage(1, 1, 1);
    seatBirds(4);
    giveTools(2, 1);
    std::ostringstream scenario;
    scenario << "expect-scene GameLayer\n"
             << "wait 2\n"
             << "tap-node 905/906\n"
             << "wait 1\n"
             << "screenshot " << shots << "clock-popup.png\n"
             << "tap-node 994/**/1/2\n"
             << "wait 0.7\n"
             << "expect-sql \"SELECT count(*) FROM item_data WHERE item_type=3 AND item_no=2\" 0\n"
             << "expect-sql \"SELECT add_minute_sum FROM item_data WHERE item_type=2\" 5\n"
             << "wait 2.5\n"
             << "expect-scene GameLayer\n"
             << "expect-node 994\n"
             << "screenshot " << shots << "time-traveled.png\n"
             << "tap-node 994/**/1/1\n"
             << "wait 0.5\n"
             << "expect-no-node 994\n"
             << "expect-sql \"SELECT sum(add_minute) FROM bird_data\" 0\n";
    run(scenario.str(), {"clock-popup.png", "time-traveled.png"});
}

TEST_F(ItemsScenario, WithAreaTwoOpenThePelletBringsBirdsAtOnce) {
    settings::clearArea_no.store(2);
    settings::isFirstPeletView.store(true);
    world.prepareStage(1, 1, 1, 1);
    seatBirds(3);
    giveTools(1, 1);
    std::ostringstream scenario;
    scenario << "expect-scene GameLayer\n"
             << "wait 2\n"
             << "tap-node 925/926\n"
             << "wait 1\n"
             << "screenshot " << shots << "pellet-popup.png\n"
             << "tap-node 994/**/1/1\n"
             << "wait 0.45\n"
             << "expect-sql \"SELECT count(*) FROM bird_data WHERE isAlive=1\" 13\n"
             << "expect-node 10000/520/521\n"
             << "wait 0.6\n"
             << "expect-no-node 994\n"
             << "screenshot " << shots << "pellet-burst.png\n"
             << "wait 12\n"
             << "screenshot " << shots << "pellet-birds.png\n";
    run(scenario.str(), {"pellet-popup.png", "pellet-burst.png", "pellet-birds.png"});
}

TEST_F(ItemsScenario, HoldingARewindHourglassASprungTrapIsRewound) {
    world.prepareStage(1, 1, 1, 1);
    seatBirds(4);
    giveTools(3, 1);
    std::ostringstream scenario;
    scenario << "expect-scene GameLayer\n"
             << "expect-node 10000/506\n"
             << "wait 2\n"
             << "screenshot " << shots << "rewind-before.png\n"
             << "drag 290 154 340 154 0.1\n"
             << "wait 4\n"
             << "expect-node 1390\n"
             << "screenshot " << shots << "rewind-popup.png\n"
             << "tap-node 1390/**/1/1\n"
             << "wait 0.6\n"
             << "expect-sql \"SELECT count(*) FROM item_data WHERE item_type=3 AND item_no=3\" 0\n"
             << "wait 2.5\n"
             << "expect-scene GameLayer\n"
             << "expect-node 10000/506\n"
             << "expect-sql \"SELECT trap_no FROM stage_data WHERE area_no=1 AND stage_no=1\" 1\n"
             << "expect-setting isUseMagic false\n"
             << "screenshot " << shots << "rewind-after.png\n";
    run(scenario.str(), {"rewind-before.png", "rewind-popup.png", "rewind-after.png"});
}

}  // namespace
