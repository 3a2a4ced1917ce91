/*
 * Builds the world the tutorial tests run in: a fixed random source, a stored player, the
 * installed seams and a driver that runs scenes. The open methods write the settings first and
 * start the scene afterwards, since the screen is built from what is stored. The query methods
 * look at the running scene each time instead of keeping a pointer, so they stay valid after a
 * scene change.
 */
#include "TutorialWorld.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "game/app/SceneMakers.h"
#include "game/data/RandomSource.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/map/MapLayer.h"
#include "game/map/MapSeams.h"
#include "game/stage/GameLayer.h"
#include "game/tutorial/TutorialSeams.h"

TutorialWorld::TutorialWorld() {
    // A fixed seed makes the random picks the same in each run.
    RandomSource::setPickHook(RandomSource::seeded(11));
    settings::isSound.set(true);
    settings::level_no.set(1);
    settings::clearArea_no.set(1);
    settings::owner.set("ことりのすけ");
    settings::flush();
    Util::regStageData(1, 1);
    installTutorialSeams();
    installSceneMakers();
    driver_ = std::make_unique<engine::testing::Driver>();
}

TutorialWorld::~TutorialWorld() {
    // The driver goes first, so the running scene is torn down while the map seams it was built
    // with are still in place.
    driver_.reset();
    MapSeams::instance() = MapSeams();
}

MapLayer* TutorialWorld::openMap() {
    driver_->runScene(MapLayer::createScene());
    return map();
}

MapLayer* TutorialWorld::openArea(int area) {
    settings::lastView_place.set(area);
    settings::area_no.set(area);
    settings::flush();
    return openMap();
}

GameLayer* TutorialWorld::openStage(int area, int stage, int food, int trap) {
    // Must precede createScene(), so that the stage finds its unlock, food and trap already
    // stored.
    prepareStage(area, stage, food, trap);
    settings::area_no.store(area);
    settings::stage_no.store(stage);
    driver_->runScene(GameLayer::createScene());
    return this->stage();
}

GameLayer* TutorialWorld::stage() const {
    engine::Scene* scene = driver_->runningScene();
    // Null when no scene runs or when the running screen is of another type, which is why tests
    // assert the result of the open methods.
    return scene ? dynamic_cast<GameLayer*>(scene->getMainLayer()) : nullptr;
}

MapLayer* TutorialWorld::map() const {
    engine::Scene* scene = driver_->runningScene();
    return scene ? dynamic_cast<MapLayer*>(scene->getMainLayer()) : nullptr;
}

int TutorialWorld::overlays() const {
    engine::Scene* scene = driver_->runningScene();
    if (!scene || !scene->getMainLayer()) return 0;
    const auto& children = scene->getMainLayer()->getChildren();
    // Counts direct children only; an overlay nested deeper would not be seen.
    return static_cast<int>(
        std::count_if(children.begin(), children.end(), [](engine::Node* n) { return n->getTag() == 2001; }));
}

std::string TutorialWorld::page() const {
    auto text = driver_->info(kText);
    return text && text->text ? *text->text : "";
}

void TutorialWorld::tapPage() {
    EXPECT_TRUE(driver_->tapNode(kButton));
    // Half a second outlasts the delay between a press and its action.
    driver_->advance(0.5);
}

bool TutorialWorld::played(const std::string& effect) const {
    const auto& sounds = driver_->sounds();
    // The log stores the kind before the name, so "button55.mp3" is looked up as
    // "effect:button55.mp3".
    return std::find(sounds.begin(), sounds.end(), "effect:" + effect) != sounds.end();
}

int TutorialWorld::number(const std::string& sql) {
    return folder_.number(sql);
}

void TutorialWorld::exec(const std::string& sql) {
    folder_.exec(sql);
}
