/*
 * Plays whole visits to the selection screen as text scenarios, starting from the menu button of a
 * running stage. The fixture prepares settings, one stage and one stocked trap; each test then
 * builds a script of taps, waits and expectations and hands it to play(), which runs it through a
 * ScenarioRunner. Results are checked in the node tree, the database and the settings, and
 * screenshots are written along the way.
 */
#include <filesystem>
#include <sstream>

#include "StageFixture.h"
#include "StageProgram.h"
#include "engine/testing/ScenarioRunner.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/selection/SelectionScreens.h"

namespace {

class SelectionScenario : public StageTest {
protected:
    void SetUp() override {
        settings::silverCoin.store(2000);
        settings::level_no.store(1);
        settings::clearArea_no.store(1);
        settings::area_no.store(1);
        settings::stage_no.store(1);
        // Stage 1 of area 1 starts without food or trap, and one unit of trap 1 goes into stock,
        // so the first scenario has to buy its food but not its trap.
        world.prepareStage(1, 1, 0);
        Util::regItemData(1, 1);
        shots_ = std::string(BIRDS_BUILD_DIR) + "/selection-shots/";
        std::filesystem::create_directories(shots_);
    }

    // The runner writes what went wrong into the stream, which is printed only when the result is
    // not kAllHeld.
    void play(const std::string& scenario) {
        StageProgram program(world.path(), installSelectionScreens);
        engine::testing::ScenarioRunner runner(world.driver(), program);
        std::ostringstream problems;
        EXPECT_EQ(runner.runText(scenario, problems), engine::testing::ScenarioRunner::kAllHeld)
            << problems.str();
    }

    // Ends with a slash, since the scripts append the file name directly.
    std::string shots_;
};

}  // namespace

// Through the menu's trap button: food 1 bought for nothing, trap 1 from stock, decided and confirmed.
TEST_F(SelectionScenario, APlayerLaysFoodAndATrapFromTheMenu) {
    // Each wait of 0.6 lets a pressed button finish its press and act before the next line looks
    // at the result. The stage row must end as "1/1", trap 1 and food 1, with the 2000 coins
    // untouched.
    std::ostringstream s;
    s << "expect-scene GameLayer\n"
      << "tap-node 801/906\n"
      << "wait 0.6\n"
      << "expect-node 998\n"
      << "tap-node 998/10000/1601/1501\n"
      << "wait 0.1\n"
      << "screenshot " << shots_ << "1-food-purchase.png\n"
      << "tap-node 998/994/2100/480/1501\n"
      << "wait 0.6\n"
      << "expect-sql \"SELECT count(*) FROM item_data WHERE item_type=2 AND item_no=1 AND area_no=0\" 1\n"
      << "screenshot " << shots_ << "2-food-chosen.png\n"
      << "tap-node 998/10000/600/602\n"
      << "tap-node 998/10000/1601/1501\n"
      << "wait 0.1\n"
      << "screenshot " << shots_ << "3-trap-chosen.png\n"
      << "tap-node 998/10000/3500/3501\n"
      << "wait 0.6\n"
      << "expect-node 998/994/2100/480/701\n"
      << "screenshot " << shots_ << "4-confirm.png\n"
      << "tap-node 998/994/2100/480/701\n"
      << "wait 0.6\n"
      << "expect-no-node 998\n"
      << "expect-node 10000/520\n"
      << "expect-sql \"SELECT trap_no || '/' || food_no FROM stage_data WHERE area_no=1 AND stage_no=1\" "
         "1/1\n"
      << "expect-setting silverCoin 2000\n"
      << "wait 1\n"
      << "screenshot " << shots_ << "5-field.png\n";
    play(s.str());
}

// A priced food bought and left with the return button stays in stock, paid for.
TEST_F(SelectionScenario, AFoodBoughtAndLeftStaysInStock) {
    std::ostringstream s;
    // Food 2 costs 20, so 2000 becomes 1980. The second visit must show ×1 on the same entry,
    // which proves that the screen reads the unit back from stock.
    s << "tap-node 801/906\n"
      << "wait 0.6\n"
      << "tap-node 998/10000/1602/1502\n"
      << "tap-node 998/994/2100/480/1502\n"
      << "wait 0.6\n"
      << "tap-node 998/3400/3401\n"
      << "wait 0.6\n"
      << "expect-no-node 998\n"
      << "expect-sql \"SELECT count(*) FROM item_data WHERE item_type=2 AND item_no=2 AND area_no=0\" 1\n"
      << "expect-setting silverCoin 1980\n"
      << "tap-node 801/906\n"
      << "wait 0.6\n"
      << "expect-label 998/10000/1602/1502/11 ×1\n"
      << "screenshot " << shots_ << "6-reopened.png\n";
    play(s.str());
}
