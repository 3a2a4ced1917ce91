/*
 * Plays whole item stories as text scripts: each test stores a starting state, writes a scenario
 * of taps, waits, expectations and screenshots, and hands it to run(). The runner launches the
 * stage program on the same world, so the script sees the birds, tools and settings the test has
 * put there. State must therefore be complete before run() is called. Expectations mix the node
 * tree with SQL, which shows both what the player sees and what was stored.
 */
#include <filesystem>
#include <sstream>
#include <string>

#include "ItemsFixture.h"
#include "StageProgram.h"
#include "common/TextFormat.h"
#include "engine/core/Director.h"
#include "engine/gfx/Sprite.h"
#include "engine/testing/ScenarioRunner.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/stage/GameLayer.h"
#include "game/stage/ObstacleLayout.h"

namespace {

// A stage run as the game runs it, tried through the head bar, the popups and the lessons as a player would.
// The screenshots stay in the build folder.
class ItemsScenario : public ItemsTest {
protected:
    // The shots member is initialised before this body runs, so the folder can be made here. Stage
    // 1-1 is the default launch stage, and a test for another area calls play() again. The two
    // travel flags count as seen, which keeps the first-use pages away from the time skip.
    ItemsScenario() {
        std::filesystem::create_directories(shots);
        play(1, 1);
        settings::isFirstTravelView.store(true);
        settings::isFirstTraveledView.store(true);
    }
    // The stage the program opens at launch.
    void play(int area, int stage) {
        settings::area_no.store(area);
        settings::stage_no.store(stage);
    }
    // Where the stage background of `area` has its origin on the screen: it is centred.
    static engine::Vec2 fieldOrigin(int area) {
        engine::Size visible = engine::Director::instance().getVisibleSize();
        // The sprite is made only to be measured. Area 6 gives bg06_01.png; without a picture the
        // visible size is used, which puts the origin at (0, 0). A background 400 wide on a screen
        // 320 wide starts at -40, so the origin can be negative.
        auto* field = engine::Sprite::create(common::formatText("bg%02d_01.png", area));
        engine::Size size = field ? field->getContentSize() : visible;
        return {(visible.width - size.width) / 2, (visible.height - size.height) / 2};
    }
    void seatBirds(int count) {
        // Spreads the birds so that they do not all stand on one spot: x grows by 30 and y cycles
        // through 160, 168 and 176. The fourth bird (i = 3) has x = 180 and y = 160 again, with 2
        // as its third argument.
        for (int i = 0; i < count; ++i) world.addBird(1, 1, 1 + i % 2, 90 + 30 * i, 160 + 8 * (i % 3));
    }
    void run(const std::string& scenario, std::initializer_list<const char*> pictures) {
        StageProgram program(world.path());
        engine::testing::ScenarioRunner runner(world.driver(), program);
        std::ostringstream problems;
        // The runner writes its explanations into problems, which is printed only when some step
        // did not hold.
        EXPECT_EQ(runner.runText(scenario, problems), engine::testing::ScenarioRunner::kAllHeld)
            << problems.str();
        // Pictures are checked for existence, not compared. The names must match those in the
        // scenario text, since both are joined to the same folder.
        for (const char* name : pictures) EXPECT_TRUE(std::filesystem::exists(shots + name)) << name;
    }

    // The trailing slash is needed, because file names are appended directly.
    std::string shots = std::string(BIRDS_BUILD_DIR) + "/items-shots/";
};

TEST_F(ItemsScenario, AnHourglassSkipsFiveMinutesAndTheNoticeShows) {
    world.prepareStage(1, 1, 1);
    seatBirds(4);
    giveTools(2, 1);
    std::ostringstream scenario;
    // The order of the checks follows the skip. Shortly after the tap the hourglass is gone and
    // the food has its 5 minutes; after a further 2.5 seconds the stage has been reloaded and
    // shows its notice under 994. By the end the birds' add_minute is back to 0, because the
    // reload applies it and then clears it.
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
    // Food and trap are both set: the pellet needs food in place, and with a trap the stored birds
    // are kept instead of being seated afresh. The count in the script relies on that, as the 3
    // seated birds and 10 brought by the pellet make 13.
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
    // The drag moves 50 points to the right across the trap and springs it, and the offer under
    // 1390 is expected 4 seconds later. After Yes the trap node is there again and trap_no is
    // still 1. isUseMagic must end as false, because the reloaded screen uses the flag up once.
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

// A new player on stage 5-1: the lesson's page, the hammer gift, the guide at the stone, the stone
// broken and the page after it.
TEST_F(ItemsScenario, OnFiveOneTheLessonsHammerBreaksTheStone) {
    world.prepareStage(5, 1, 0);
    play(5, 1);
    // Takes back the mark the fixture sets for this step; otherwise the stage would open without
    // its lesson.
    settings::isViewStep_(45).store(false);
    std::ostringstream scenario;
    // The page and the gift after it answer to the same button path, so that path is tapped twice
    // with a wait between for the change. The hammer count tells the two ends apart: 1 after the
    // gift, 0 once the stone is broken. The broken stone is remembered as one row in block_data.
    scenario << "expect-scene GameLayer\n"
             << "expect-node 10000/880\n"
             << "wait 0.5\n"
             << "expect-node 2001\n"
             << "screenshot " << shots << "stone-page45.png\n"
             << "tap-node 2001/2000/3400/3401\n"
             << "wait 0.6\n"
             << "screenshot " << shots << "stone-hammer-gift.png\n"
             << "tap-node 2001/2000/3400/3401\n"
             << "wait 0.6\n"
             << "expect-no-node 2001\n"
             << "expect-node 888\n"
             << "expect-sql \"SELECT count(*) FROM item_data WHERE item_type=3 AND item_no=5\" 1\n"
             << "screenshot " << shots << "stone-guide.png\n"
             << "tap-node 10000/880\n"
             << "wait 1\n"
             << "expect-no-node 888\n"
             << "screenshot " << shots << "stone-hammer-popup.png\n"
             << "tap-node 994/**/1/1\n"
             << "wait 1.3\n"
             << "screenshot " << shots << "stone-swing.png\n"
             << "wait 0.5\n"
             << "screenshot " << shots << "stone-breaking.png\n"
             << "wait 1.5\n"
             << "expect-no-node 10000/880\n"
             << "expect-sql \"SELECT count(*) FROM block_data WHERE area_no=5 AND stage_no=1\" 1\n"
             << "expect-sql \"SELECT count(*) FROM item_data WHERE item_type=3 AND item_no=5\" 0\n"
             << "expect-node 2001\n"
             << "screenshot " << shots << "stone-page46.png\n";
    run(scenario.str(),
        {"stone-page45.png", "stone-hammer-gift.png", "stone-guide.png", "stone-hammer-popup.png",
         "stone-swing.png", "stone-breaking.png", "stone-page46.png"});
}

// A new player on stage 6-1: the sickle gift, the sickle laid and dragged, the grass cut and page 57;
// on the next day the grass stands again.
TEST_F(ItemsScenario, OnSixOneTheSickleCutsTheGrassThatGrowsBackNextDay) {
    engine::Vec2 origin = fieldOrigin(6);
    world.prepareStage(6, 1, 0);
    play(6, 1);
    settings::isViewStep_(56).store(false);
    ObstacleLayout layout = ObstacleLayout::read(6, 1);
    // The drag below is computed from the row's span, so a layout without a row would make the
    // rest meaningless.
    ASSERT_TRUE(layout.hasRow);
    // The drag has to pass over the whole row, so it starts 40 before the span and ends 95 after
    // it, at a height of 120 above the field's origin. With an origin of -40 and a span from 100
    // to 200 it runs from x = 20 to x = 255.
    engine::Vec2 from(origin.x + static_cast<float>(layout.spanMin - 40), origin.y + 120);
    float to = origin.x + static_cast<float>(layout.spanMax + 90 + 5);
    std::ostringstream scenario;
    // Laying the sickle and cutting are separate steps: the tap on Yes only places node 1880 and
    // stores kama_6_1, and the drag then cuts. Right after the drag the sickle is gone and the row
    // is in block_data, while the grass node itself may stay until its animation ends. The clock
    // is moved before the restart, so the stage opens on the new day, drops the row and shows the
    // grass again.
    scenario << "expect-scene GameLayer\n"
             << "expect-node 10000/880\n"
             << "wait 0.5\n"
             << "expect-node 2001\n"
             << "tap-node 2001/2000/3400/3401\n"
             << "wait 0.6\n"
             << "screenshot " << shots << "grass-sickle-gift.png\n"
             << "tap-node 2001/2000/3400/3401\n"
             << "wait 0.6\n"
             << "expect-node 888\n"
             << "screenshot " << shots << "grass-guide.png\n"
             << "tap-node 10000/880\n"
             << "wait 1\n"
             << "screenshot " << shots << "grass-sickle-popup.png\n"
             << "tap-node 994/**/1/1\n"
             << "wait 1.3\n"
             << "expect-no-node 994\n"
             << "expect-node 10000/1880\n"
             << "expect-setting kama_6_1 true\n"
             << "screenshot " << shots << "grass-sickle-laid.png\n"
             << "drag " << from.x << " " << from.y << " " << to << " " << from.y << " 0.6\n"
             << "expect-no-node 10000/1880\n"
             << "expect-sql \"SELECT count(*) FROM block_data WHERE area_no=6 AND stage_no=1\" 1\n"
             << "wait 0.3\n"
             << "screenshot " << shots << "grass-cut.png\n"
             << "wait 1\n"
             << "expect-no-node 10000/880\n"
             << "expect-node 2001\n"
             << "screenshot " << shots << "grass-page57.png\n"
             << "tap-node 2001/2000/3400/3401\n"
             << "wait 0.6\n"
             << "set-clock \"2016-09-07 00:00:05\"\n"
             << "restart\n"
             << "wait 1\n"
             << "expect-scene GameLayer\n"
             << "expect-node 10000/880\n"
             << "expect-sql \"SELECT count(*) FROM block_data WHERE area_no=6 AND stage_no=1\" 0\n"
             << "screenshot " << shots << "grass-next-day.png\n";
    run(scenario.str(), {"grass-sickle-gift.png", "grass-guide.png", "grass-sickle-popup.png",
                         "grass-sickle-laid.png", "grass-cut.png", "grass-page57.png", "grass-next-day.png"});
}

}  // namespace
