#include "StageFixture.h"

#include "engine/core/Scene.h"
#include "engine/svc/Clock.h"
#include "game/data/DB.h"
#include "game/data/Database.h"
#include "game/data/RandomSource.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/stage/GameLayer.h"

StageWorld::StageWorld() {
    RandomSource::setPickHook(RandomSource::seeded(11));
    settings::isSound.store(true);
    driver_ = std::make_unique<engine::testing::Driver>();
}

StageWorld::~StageWorld() {
    driver_.reset();
}

void StageWorld::prepareStage(int area, int stage, int food, int trap) {
    Util::regStageData(area, stage);
    if (food != 0) {
        Util::updateStageData(area, stage, food, 2);
        Util::regItemData(2, food);
        Util::updateItemData(area, stage, 2, food);
    }
    if (trap != 0) {
        Util::updateStageData(area, stage, trap, 1);
        Util::regItemData(1, trap);
        Util::updateItemData(area, stage, 1, trap);
    }
}

void StageWorld::addBird(int area, int stage, int kind, int x, int y, const std::string& date,
                         int addMinute) {
    Util::regData(date, kind, area, stage, x, y, 1);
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
    return scene ? dynamic_cast<GameLayer*>(scene->getMainLayer()) : nullptr;
}

int StageWorld::number(const std::string& sql) {
    sqlite3* db = nullptr;
    int value = -1;
    if (sqlite3_open((folder_.path() + "Birds.db").c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            value = sqlite3_column_int(stmt, 0);
        else
            ADD_FAILURE() << sqlite3_errmsg(db) << " [" << sql << "]";
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return value;
}

void StageWorld::exec(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder_.path() + "Birds.db").c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
        ADD_FAILURE() << error << " [" << sql << "]";
    sqlite3_free(error);
    sqlite3_close(db);
}

std::string secondsAgo(double seconds) {
    return Util::futureDateStr(-seconds);
}

Birds* birdAt(GameLayer* stage, int tag) {
    return stage ? stage->bird(tag) : nullptr;
}
