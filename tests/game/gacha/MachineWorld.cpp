#include "MachineWorld.h"

#include <sqlite3.h>

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/svc/SettingsStore.h"
#include "engine/testing/NodeInfo.h"
#include "game/app/OverlayScreens.h"
#include "game/data/Database.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/gacha/GachaLayer.h"
#include "game/map/MapLayer.h"
#include "game/map/MapSeams.h"

MachineWorld::MachineWorld() {
    settings::isSound.set(true);
    settings::level_no.set(1);
    settings::clearArea_no.set(1);
    settings::flush();
    Util::regStageData(1, 1);
    installOverlayScreens();
    auto& seams = MapSeams::instance();
    seams.tutorialPage = [this](MapLayer&, int no, bool) {
        calls.push_back("tutorial " + std::to_string(no));
    };
    seams.setMenuBtn = [](MapLayer& map) { map.setMenuBtn(); };
    driver_ = std::make_unique<engine::testing::Driver>();
}

MachineWorld::~MachineWorld() {
    driver_.reset();
    MapSeams::instance() = MapSeams();
}

MapLayer* MachineWorld::openMap() {
    driver_->runScene(MapLayer::createScene());
    return dynamic_cast<MapLayer*>(driver_->runningScene()->getMainLayer());
}

GachaLayer* MachineWorld::openGacha() {
    engine::Scene* scene = driver_->runningScene();
    auto* map = scene ? dynamic_cast<MapLayer*>(scene->getMainLayer()) : nullptr;
    if (!map) map = openMap();
    engine::Node* overlay = MapSeams::instance().openGacha(*map);
    map->addChild(overlay, 997, 997);
    driver_->frames(1);
    return gacha();
}

GachaLayer* MachineWorld::gacha() {
    return dynamic_cast<GachaLayer*>(driver_->find("997"));
}

void MachineWorld::choose(int play) {
    ASSERT_TRUE(driver_->tapNode("997/995/*/2200/" + std::to_string(play)));
    driver_->advance(0.5);
}

void MachineWorld::turnDial(int steps, float degrees) {
    std::vector<float> angles;
    for (int i = 1; i <= steps; ++i) angles.push_back(90 + degrees * static_cast<float>(i));
    moveOnDial(angles);
}

void MachineWorld::moveOnDial(const std::vector<float>& angles) {
    engine::Node* dial = driver_->find("997/10000/501");
    ASSERT_TRUE(dial);
    engine::Vec2 centre = engine::testing::NodeInfo::of(dial).worldPosition;
    constexpr float kRadius = 60;
    auto at = [&](float a) {
        float r = a * 3.14159265f / 180;
        return engine::Vec2(centre.x + kRadius * std::cos(r), centre.y + kRadius * std::sin(r));
    };
    driver_->touchDown(at(90));
    for (float angle : angles) {
        driver_->touchMove(at(angle));
        driver_->frames(1);
    }
    driver_->touchUp(at(angles.empty() ? 90 : angles.back()));
    driver_->frames(1);
}

bool MachineWorld::waitForPopups(int count) {
    bool shown = driver_->advanceUntil(
        [&] {
            for (int n = 0; n < count; ++n)
                if (!driver_->find("1995/" + std::to_string(995 + n) + "/2100/*/2300")) return false;
            return true;
        },
        20);
    // Their contents, the OK among them, show 0.4 s after each popup.
    driver_->advance(0.5);
    return shown;
}

void MachineWorld::confirmTopPrize() {
    for (int n = 0; n < 5; ++n) {
        std::string ok = "1995/" + std::to_string(995 + n) + "/2100/*/2300/*";
        auto shown = driver_->info("1995/" + std::to_string(995 + n) + "/2100/*/2300");
        if (!shown || !shown->enabled.value_or(false)) continue;
        ASSERT_TRUE(driver_->tapNode(ok));
        return;
    }
    FAIL() << "no prize popup to confirm";
}

int MachineWorld::number(const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open((folder_.path() + Database::kFileName).c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    int value = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        value = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return value;
}

void MachineWorld::exec(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder_.path() + Database::kFileName).c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "") << sql;
    sqlite3_free(error);
    sqlite3_close(db);
}

void MachineWorld::restart() {
    Database::instance().close();
    auto& store = engine::SettingsStore::instance();
    store.close();
    store.open(folder_.path() + "settings.plist");
}
