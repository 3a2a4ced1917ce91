#include "GameDataFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "engine/gfx/SpriteFrameCache.h"
#include "engine/svc/Clock.h"
#include "engine/svc/FileUtils.h"
#include "engine/svc/Log.h"
#include "engine/svc/SettingsStore.h"
#include "game/data/DB.h"
#include "game/data/Database.h"
#include "game/data/MasterImport.h"
#include "game/data/RandomSource.h"
#include "game/data/Util.h"

namespace fs = std::filesystem;

namespace {

const std::string kContent = BIRDS_CONTENT_DIR;

// The frame cache outlives every test of the process; the atlases are read once.
void loadAtlases() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    auto& frames = engine::SpriteFrameCache::instance();
    for (const char* atlas : {"parts.plist", "parts2.plist", "birds1.plist", "birds2.plist", "birds3.plist",
                              "birds4.plist", "birds_event.plist"})
        EXPECT_TRUE(frames.addSpriteFramesWithFile(atlas)) << atlas;
}

}  // namespace

GameDataFolder::GameDataFolder(const std::string& prefix, const char* start,
                               const std::vector<std::string>& masterFiles) {
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    path_ = std::string(mkdtemp(pattern.data())) + "/";
    if (const char* tz = std::getenv("TZ")) {
        hadTimeZone_ = true;
        oldTimeZone_ = tz;
    }
    setenv("TZ", "JST-9", 1);
    tzset();
    engine::setLogSink([](const std::string&) {});
    Database::instance().close();
    auto& files = engine::FileUtils::instance();
    files.setWritablePath(path_);
    files.setSearchRoots({kContent + "/client", kContent + "/server/dl/hd"});
    files.setSearchPaths({"hd", "particle", "sound"});
    engine::SettingsStore::instance().close();
    engine::SettingsStore::instance().open(path_ + "settings.plist");
    engine::Clock::instance().fixAtLocal(start);
    RandomSource::setRandomHook(RandomSource::seeded(7));

    Util::init_app();
    Util::init_fileDL();
    int fileno = 1;
    for (const std::string& name : masterFiles) {
        fs::copy_file(kContent + "/server/dl/" + name, path_ + name, fs::copy_options::overwrite_existing);
        DB::regdlData(fileno, name, 3, 1);
        EXPECT_TRUE(MasterImport::run(fileno, name)) << name;
        ++fileno;
    }
    loadAtlases();
}

GameDataFolder::~GameDataFolder() {
    engine::setLogSink(nullptr);
    Database::instance().close();
    engine::SettingsStore::instance().close();
    engine::Clock::instance().release();
    RandomSource::resetHooks();
    if (hadTimeZone_)
        setenv("TZ", oldTimeZone_.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

int GameDataFolder::number(const std::string& sql) const {
    sqlite3* db = nullptr;
    int value = -1;
    if (sqlite3_open((path_ + Database::kFileName).c_str(), &db) == SQLITE_OK) {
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

void GameDataFolder::exec(const std::string& sql) const {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((path_ + Database::kFileName).c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
        ADD_FAILURE() << (error ? error : "") << " [" << sql << "]";
    sqlite3_free(error);
    sqlite3_close(db);
}

void prepareStage(int area, int stage, int food, int trap) {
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
