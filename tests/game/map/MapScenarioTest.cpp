/*
 * Plays scenario files on the map screen and checks the screenshots they leave. Each test writes
 * its starting state into the settings and the database and only then calls run, which hands the
 * fixture's driver and a MapHost to the runner. Launching goes through MapApp to a new map scene,
 * and the scenario's SQL queries come back to the fixture. Settings are flushed before run so that
 * the launched screen starts from them.
 */
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "MapWorld.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/svc/Clock.h"
#include "engine/testing/ScenarioHost.h"
#include "engine/testing/ScenarioRunner.h"
#include "game/app/SceneMakers.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/map/MapLayer.h"

namespace {

// The map screen as the program under a scenario: launching opens the map on the stored data.
class MapApp : public engine::Application {
public:
    bool onLaunched() override {
        installSceneMakers();
        engine::Director::instance().runWithScene(MapLayer::createScene());
        return true;
    }
    void onEnteredBackground() override {}
    void onWillEnterForeground() override {}
};

// Holds a callback into the fixture, so it must not outlive it; run keeps it as a local.
class MapHost : public engine::testing::ScenarioHost {
public:
    using Query = std::function<int(const std::string&)>;
    MapHost(Query query, std::string folder) : query_(std::move(query)), folder_(std::move(folder)) {}
    bool launch() override { return app_.onLaunched(); }
    void shutdown() override {}
    engine::Application& application() override { return app_; }
    // Answers pass through an int, so a query has to yield a single number; 3 comes back as the
    // text 3.
    std::optional<std::string> querySql(const std::string& sql) override {
        return std::to_string(query_(sql));
    }
    // This is the screenshot folder handed over by run, not the one that holds the database.
    std::string dataFolder() const override { return folder_; }

private:
    Query query_;
    std::string folder_;
    MapApp app_;
};

}  // namespace

class MapScenario : public MapWorld {
protected:
    // Runs a scenario file of this folder; its screenshots land in <build>/map-screenshots.
    void run(const std::string& file, const std::vector<std::string>& shots) {
        std::string folder = std::string(BIRDS_BUILD_DIR) + "/map-screenshots";
        std::filesystem::create_directories(folder);
        std::string here = std::filesystem::current_path().string();
        // The working directory belongs to the whole process, so it is put back before the checks
        // on the result, and a failed scenario does not leave later tests in this folder.
        ASSERT_EQ(chdir(folder.c_str()), 0);
        MapHost host([this](const std::string& sql) { return number(sql); }, folder);
        engine::testing::ScenarioRunner runner(driver(), host);
        std::ostringstream out;
        int result = runner.runFile(std::string(BIRDS_SOURCE_DIR) + "/tests/game/map/" + file, out);
        ASSERT_EQ(chdir(here.c_str()), 0);
        EXPECT_EQ(result, engine::testing::ScenarioRunner::kAllHeld) << out.str();
        for (const std::string& name : shots) {
            // file_size throws when the file is missing, which fails the test too; the limit turns
            // down images that are nearly empty.
            EXPECT_GT(std::filesystem::file_size(folder + "/" + name), 10000u) << name;
        }
    }
};

TEST_F(MapScenario, AreaViewAreaMapAndStagePopupOnTheWayIntoAStage) {
    for (int s = 1; s <= 3; ++s) {
        unlock(1, s, true, 40, 2, 3);
        settings::cACtion(1, s).set(true);
    }
    // Food put out at 02:30 has been there for nine and a half hours when the map opens at noon.
    engine::Clock::instance().fixAtLocal("2016-09-06 02:30:00");
    unlock(1, 4, false, 10, 1, 1);
    Util::updateStageData(1, 4, 2, 1);
    Util::updateStageData(1, 4, 3, 2);
    engine::Clock::instance().fixAtLocal(kStart);
    settings::stage_no.set(4);
    settings::lastView_place.set(1);
    settings::area_no.set(1);
    settings::flush();
    run("map.scenario", {"map-area-view.png", "map-area-map.png", "map-stage-popup.png"});
}

TEST_F(MapScenario, FreshOwnerOpensAreaOneAndReadsTheFirstStage) {
    // As registration leaves a new owner: no opened area recorded yet, the first-play tutorial on.
    settings::clearArea_no.set(0);
    settings::step_no.set(1);
    settings::silverCoin.set(2000);
    settings::flush();
    run("map-fresh.scenario", {"map-fresh-area-map.png", "map-fresh-area-view.png",
                               "map-fresh-stage-popup.png", "map-fresh-star-detail.png"});
}

TEST_F(MapScenario, LevelUpAreaCompletionAndTheNextAreaOpening) {
    for (int s = 1; s <= 11; ++s) {
        unlock(1, s, true);
        // Stage 11 is cleared but its flag stays false, so the launched map still has the
        // completion of the area to show.
        settings::cACtion(1, s).set(s < 11);
    }
    settings::clear_(1).set(true);
    settings::level_no.set(3);
    settings::goldCoin.set(0);
    settings::stage_no.set(11);
    settings::lastView_place.set(1);
    settings::area_no.set(1);
    settings::flush();
    for (int i = 0; i < 20; ++i) {
        Util::regData(Util::nowDateStr(), 1, 1, 1, 10, 10, 1);
        Util::delBird(i + 1, 1);
    }
    run("map-progress.scenario", {"map-level-up.png", "map-area-complete.png", "map-area-opened.png"});
}
