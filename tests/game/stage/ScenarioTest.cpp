#include <sqlite3.h>

#include <filesystem>
#include <sstream>

#include "StageFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/testing/ScenarioRunner.h"
#include "game/data/SettingsKeys.h"
#include "game/stage/GameLayer.h"
#include "game/stage/StageResume.h"

namespace {

// The stage as a program of its own for scenario runs: launching opens the stage of the settings, the
// foreground hook runs the resume check, as the game's launch code does.
class StageProgram : public engine::testing::ScenarioHost, public engine::Application {
public:
    explicit StageProgram(std::string folder) : folder_(std::move(folder)) {}
    bool launch() override { return onLaunched(); }
    void shutdown() override {}
    engine::Application& application() override { return *this; }
    std::optional<std::string> querySql(const std::string& sql) override {
        sqlite3* db = nullptr;
        std::optional<std::string> value;
        if (sqlite3_open_v2((folder_ + "Birds.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
                sqlite3_step(stmt) == SQLITE_ROW) {
                const unsigned char* text = sqlite3_column_text(stmt, 0);
                value = text ? reinterpret_cast<const char*>(text) : "";
            }
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
        return value;
    }
    std::string dataFolder() const override { return folder_; }

    bool onLaunched() override {
        auto& director = engine::Director::instance();
        director.setContentScaleFactor(2);
        director.setDesignResolutionSize(320, 568);
        director.runWithScene(GameLayer::createScene());
        return true;
    }
    void onEnteredBackground() override { engine::Director::instance().stopAnimation(); }
    void onWillEnterForeground() override {
        engine::Director::instance().startAnimation();
        StageResume::run();
    }

private:
    std::string folder_;
};

// Opens stage 1-6 with food, watches the birds, leaves for three hours and comes back: the catch-up has
// stored every bird anew. The screenshots stay in the build folder.
TEST_F(StageTest, ScenarioShowsTheBirdsAndTheirMovesAfterHoursAway) {
    world.prepareStage(1, 6, 1);
    std::string shots = std::string(BIRDS_BUILD_DIR) + "/stage-shots/";
    std::filesystem::create_directories(shots);
    std::ostringstream scenario;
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
