/*
 * Builds the world the map tests run in: a data folder with the master files, base settings, one
 * opened stage and a driver for the screen. MapSeams is a single shared instance, so the
 * constructor points its hooks at a list of calls and the destructor puts the defaults back. Tests
 * prepare stages and records first and then open the map on the stored state.
 */
#include "MapWorld.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/svc/Clock.h"
#include "game/app/SceneMakers.h"
#include "game/data/DB.h"
#include "game/data/RandomSource.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/map/MapLayer.h"
#include "game/map/MapSeams.h"

// The terms text fills several columns and has to bring its own commas, as in gate,,3,star; with
// fewer, the last mark, the stars and the position would slide into the wrong columns.
std::string stageLine(int area, int stage, int birdSum, const std::string& last, int x, int y,
                      const std::string& terms, const std::string& stars) {
    return std::to_string(area) + "," + std::to_string(stage) + ",1 2," + std::to_string(birdSum) + ",," +
           terms + "," + last + "," + stars + "," + std::to_string(x) + "," + std::to_string(y) + ",0,0,0";
}

namespace {

std::vector<std::string> withMapFiles(const std::vector<std::string>& more) {
    std::vector<std::string> files{"bird_kinds.csv", "stage.csv", "trap.csv", "food.csv", "level.csv"};
    files.insert(files.end(), more.begin(), more.end());
    return files;
}

}  // namespace

MapWorld::MapWorld() : MapWorld(std::vector<std::string>{}) {}

MapWorld::MapWorld(const std::vector<std::string>& moreMasterFiles)
    : folder_("birds-map", kStart, withMapFiles(moreMasterFiles)) {
    installSceneMakers();
    settings::isSound.set(true);
    settings::level_no.set(1);
    settings::clearArea_no.set(1);
    settings::flush();
    Util::regStageData(1, 1);

    // Each hook keeps a copy of this lambda and with it the fixture's address, so the hooks must
    // be reset before the fixture is gone.
    auto record = [this](std::string call) { calls.push_back(std::move(call)); };
    auto& seams = MapSeams::instance();
    seams.tutorialPage = [record](MapLayer&, int no, bool) { record("tutorial " + std::to_string(no)); };
    seams.setMenuBtn = [record](MapLayer&) { record("menu bar"); };
    seams.backKey = [record](MapLayer&) { record("exit dialog"); };
    seams.setSharePop = [record](MapLayer&) { record("share"); };
    seams.setReviewPop = [record](MapLayer&) { record("review"); };
    seams.popGateView = [record](MapLayer&, StagePopup&, int stage) {
        record("gate " + std::to_string(stage));
    };
    seams.openStageRanking = [record](MapLayer&, int area, int stage) {
        record("stage ranking " + std::to_string(area) + "-" + std::to_string(stage));
    };
    driver_ = std::make_unique<engine::testing::Driver>();
}

MapWorld::~MapWorld() {
    // The driver goes first, while the hooks still lead to a living list.
    driver_.reset();
    MapSeams::instance() = MapSeams();
}

void MapWorld::replaceStages(int area, const std::vector<std::string>& lines) {
    exec("DELETE FROM stage_about WHERE area_no=" + std::to_string(area));
    for (const std::string& line : lines) Util::regStageAbout(Util::split(line, ','));
}

// The stage is registered before its clear and record are written. The cACtion flag is left alone,
// so a stage cleared here stays pending until a test sets it.
void MapWorld::unlock(int area, int stage, bool cleared, int money, int kinds, int sum) {
    Util::regStageData(area, stage);
    if (cleared) Util::clearStage(area, stage);
    Util::updateStageRecord(area, stage, money, kinds, sum);
}

MapLayer* MapWorld::open() {
    driver_->runScene(MapLayer::createScene());
    return map();
}

MapLayer* MapWorld::openArea(int area) {
    settings::lastView_place.set(area);
    settings::area_no.set(area);
    settings::flush();
    return open();
}

// Null when no scene runs or its main layer is of another type. Fetch the layer again after each
// opening, since that runs a new scene.
MapLayer* MapWorld::map() const {
    engine::Scene* scene = driver_->runningScene();
    return scene ? dynamic_cast<MapLayer*>(scene->getMainLayer()) : nullptr;
}

void MapWorld::exec(const std::string& sql) {
    folder_.exec(sql);
}

int MapWorld::number(const std::string& sql) {
    return folder_.number(sql);
}

bool MapWorld::played(const std::string& effect) const {
    const auto& sounds = driver_->sounds();
    return std::find(sounds.begin(), sounds.end(), "effect:" + effect) != sounds.end();
}

int MapWorld::countCalls(const std::string& call) const {
    // The whole text must match, so counting gate 1 does not take in gate 11.
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}
