/*
 * Sets up the process-wide state a game data test runs in: time zone, log sink, writable folder,
 * settings, clock and random source. Both public ways to build the object delegate to one common
 * constructor; the one with master files then adds the content folders, a seeded random source and
 * the imported data. The destructor releases the singletons and puts the time zone back. As this
 * state is shared by the whole process, two such objects alive at once would overwrite each
 * other's setup.
 */
#include "GameDataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "RawDb.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/svc/Clock.h"
#include "engine/svc/FileUtils.h"
#include "engine/svc/Log.h"
#include "engine/svc/SettingsStore.h"
#include "game/app/GameSession.h"
#include "game/data/DB.h"
#include "game/data/Database.h"
#include "game/data/MasterImport.h"
#include "game/data/RandomSource.h"
#include "game/data/Util.h"

namespace fs = std::filesystem;

namespace {

const std::string kContent = BIRDS_CONTENT_DIR;
constexpr const char* kEmptyFolderStart = "2016-09-06 12:00:00";
// POSIX counts the offset west of UTC, so -9 means nine hours ahead: 12:00 in this zone is 03:00
// UTC.
constexpr const char* kGameTimeZone = "JST-9";

// The frame cache outlives every test of the process; the atlases are read once.
void loadAtlases() {
    static bool loaded = false;
    if (loaded) return;
    // Set before the loading, so an atlas that fails is reported by one test and not tried again
    // by the next.
    loaded = true;
    auto& frames = engine::SpriteFrameCache::instance();
    for (const char* atlas : {"parts.plist", "parts2.plist", "birds1.plist", "birds2.plist", "birds3.plist",
                              "birds4.plist", "birds_event.plist"})
        EXPECT_TRUE(frames.addSpriteFramesWithFile(atlas)) << atlas;
}

}  // namespace

GameDataFolder::GameDataFolder(Common, const std::string& prefix, const char* start, const char* timeZone)
    : folder_(prefix) {
    // Copied at once, since setenv may invalidate the pointer. The flag tells a variable that was
    // unset from one that was empty, which the destructor must restore differently.
    if (const char* tz = std::getenv("TZ")) {
        hadTimeZone_ = true;
        oldTimeZone_ = tz;
    }
    setenv("TZ", timeZone, 1);
    tzset();
    engine::setLogSink([this](const std::string& line) { log_.push_back(line); });
    // Closed before the writable path moves, so that no connection to an earlier folder stays in
    // use.
    Database::instance().close();
    engine::FileUtils::instance().setWritablePath(path());
    engine::SettingsStore::instance().close();
    engine::SettingsStore::instance().open(settingsFile());
    engine::Clock::instance().fixAtLocal(start);
    RandomSource::resetHooks();
}

GameDataFolder::GameDataFolder(Empty empty)
    : GameDataFolder(Common{}, "birds-data", kEmptyFolderStart, empty.timeZone) {}

GameDataFolder::GameDataFolder(const std::string& prefix, const char* start,
                               const std::vector<std::string>& masterFiles)
    : GameDataFolder(Common{}, prefix, start, kGameTimeZone) {
    auto& files = engine::FileUtils::instance();
    files.setSearchRoots({kContent + "/client", kContent + "/server/dl/hd"});
    files.setSearchPaths({"hd", "particle", "sound"});
    // Must come after the common constructor, which resets the hooks. The fixed seed makes the
    // random numbers repeat from run to run.
    RandomSource::setRandomHook(RandomSource::seeded(7));

    Util::init_app();
    Util::init_fileDL();
    // Files are numbered from 1 in the order of the list, and the registration and the import must
    // get the same number.
    int fileno = 1;
    for (const std::string& name : masterFiles) {
        // copy_file throws when it fails. The common constructor has finished by then, so the
        // destructor still runs and restores the process.
        fs::copy_file(kContent + "/server/dl/" + name, path() + name, fs::copy_options::overwrite_existing);
        DB::regdlData(fileno, name, 3, 1);
        EXPECT_TRUE(MasterImport::run(fileno, name)) << name;
        ++fileno;
    }
    loadAtlases();
}

GameDataFolder::~GameDataFolder() {
    // The sink holds `this`, so it has to go before log_ is destroyed.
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
}

std::string GameDataFolder::settingsFile() const {
    return path() + GameSession::kSettingsFile;
}

int GameDataFolder::number(const std::string& sql) const {
    // Opens the database file by itself for this one query, apart from the Database singleton.
    return RawDb(path() + Database::kFileName).number(sql);
}

void GameDataFolder::exec(const std::string& sql) const {
    RawDb(path() + Database::kFileName).exec(sql);
}

std::vector<std::string> GameDataFolder::takeLog() {
    std::vector<std::string> lines;
    // The swap leaves log_ empty, so the next call returns just the lines logged since this one.
    lines.swap(log_);
    return lines;
}

// Kind 1 is a trap and kind 2 a food. Mind the argument order: updateStageData takes the number
// before the kind, regItemData and updateItemData the kind before the number. A zero skips its
// part, so prepareStage(1, 2, 0, 3) registers the stage and lays trap 3 without food.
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
