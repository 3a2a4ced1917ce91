/*
 * Builds the world in which the stage tests run and gives them SQL access to its data. Tests first
 * write rows and settings, then call open, which stores the area and stage, runs a new scene and
 * returns its main layer.
 */
#include "StageFixture.h"

#include "engine/core/Scene.h"
#include "engine/svc/Clock.h"
#include "game/app/SceneMakers.h"
#include "game/data/DB.h"
#include "game/data/Database.h"
#include "game/data/RandomSource.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/stage/GameLayer.h"

StageWorld::StageWorld() {
    installSceneMakers();
    // The fixed seed makes the picks repeat from run to run.
    RandomSource::setPickHook(RandomSource::seeded(11));
    settings::isSound.store(true);
    driver_ = std::make_unique<engine::testing::Driver>();
}

StageWorld::~StageWorld() {
    // folder_ outlives this body, so the driver and its screens go while the data folder still
    // exists.
    driver_.reset();
}

void StageWorld::prepareStage(int area, int stage, int food, int trap) {
    ::prepareStage(area, stage, food, trap);
}

void StageWorld::addBird(int area, int stage, int kind, int x, int y, const std::string& date,
                         int addMinute) {
    Util::regData(date, kind, area, stage, x, y, 1);
    // The row just stored is found by its highest no, since add_minute is not among the values
    // given to regData.
    exec("UPDATE bird_data SET date='" + date + "', add_minute=" + std::to_string(addMinute) +
         " WHERE no=(SELECT max(no) FROM bird_data)");
}

GameLayer* StageWorld::open(int area, int stage) {
    settings::area_no.store(area);
    settings::stage_no.store(stage);
    driver_->runScene(GameLayer::createScene());
    return this->stage();
}

GameLayer* StageWorld::stage() const {
    auto* scene = driver_->runningScene();
    // The cast also yields nullptr when another kind of layer is on screen.
    return scene ? dynamic_cast<GameLayer*>(scene->getMainLayer()) : nullptr;
}

int StageWorld::number(const std::string& sql) {
    return folder_.number(sql);
}

void StageWorld::exec(const std::string& sql) {
    folder_.exec(sql);
}

std::string secondsAgo(double seconds) {
    return Util::futureDateStr(-seconds);
}

Birds* birdAt(GameLayer* stage, int tag) {
    return stage ? stage->bird(tag) : nullptr;
}
