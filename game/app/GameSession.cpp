#include "game/app/GameSession.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "engine/svc/FileUtils.h"
#include "engine/svc/HttpClient.h"
#include "engine/svc/Log.h"
#include "engine/svc/SettingsStore.h"
#include "game/app/ReadOnlyQuery.h"
#include "game/data/Database.h"
#include "game/data/DatabaseRepair.h"
#include "game/data/SettingsKeys.h"
#include "game/host/AppPlatform.h"
#include "game/ui/MyErrorLayer.h"

namespace {

// Absolute, so that a path built from the folder never goes through the resource search.
std::string folderPath(const std::string& dir) {
    std::error_code error;
    std::string path = std::filesystem::absolute(dir, error).lexically_normal().string();
    if (error) path = dir;
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

// A file can be made, written through and removed in the folder.
bool canWrite(const std::string& dir) {
    auto& files = engine::FileUtils::instance();
    std::string probe = dir + ".birds-write-check";
    bool written = files.writeStringToFile("ok", probe);
    files.removeFile(probe);
    return written;
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

GameSession::GameSession(const std::string& dataDir, const std::string& resourceDir)
    : dataDir_(folderPath(dataDir)), resourceDir_(folderPath(resourceDir)) {}

bool GameSession::prepare(std::string& error) {
    if (!engine::FileUtils::instance().createDirectory(dataDir_) || !isDirectory(dataDir_)) {
        error = "cannot create the data folder " + dataDir_;
        return false;
    }
    // Before anything is registered: a folder that cannot hold the game's data would lose it all.
    if (!canWrite(dataDir_)) {
        error =
            "cannot save in the data folder " + dataDir_ + ": the disk is full or the folder is read-only";
        return false;
    }
    if (!isDirectory(resourceDir_)) {
        error = "no resources at " + resourceDir_ + " (build the content target or give --resources)";
        return false;
    }
    return true;
}

bool GameSession::openServices(std::string& error) {
    auto& files = engine::FileUtils::instance();
    files.setWritablePath(dataDir_);
    // Downloaded content overrides what the game ships with.
    files.setSearchRoots({dataDir_, resourceDir_});
    std::string settingsPath = dataDir_ + kSettingsFile;
    auto& store = engine::SettingsStore::instance();
    int notice = 0;
    if (!store.open(settingsPath)) {
        // Both generations are damaged: the game starts afresh, with the damaged file kept aside.
        std::string aside = DatabaseRepair::damagedName(settingsPath);
        if (std::rename(settingsPath.c_str(), aside.c_str()) != 0 || !store.open(settingsPath)) {
            error = "the settings file " + settingsPath + " is damaged and cannot be moved aside";
            store.close();
            return false;
        }
        notice = MyErrorLayer::kDatabaseRecreated;
    } else if (store.restoredPrevious()) {
        std::rename(settingsPath.c_str(), DatabaseRepair::damagedName(settingsPath).c_str());
        notice = MyErrorLayer::kSettingsRestored;
    }
    AppPlatform::startHost();
    repairDatabase(notice);
    return true;
}

void GameSession::repairDatabase(int notice) {
    // Before anything reads the tables: a registered owner must find them, or have them mended.
    switch (DatabaseRepair::run(settings::ownerNo.get() != 0)) {
        case DatabaseRepair::Outcome::Restored:
            notice = MyErrorLayer::kDatabaseRestored;
            break;
        case DatabaseRepair::Outcome::Recreated:
            notice = MyErrorLayer::kDatabaseRecreated;
            break;
        case DatabaseRepair::Outcome::SetAside:
        case DatabaseRepair::Outcome::Sound:
            break;
    }
    if (notice != 0) settings::repairNotice.store(notice);
}

bool GameSession::launch() {
    std::string error;
    servicesFailed_ = !openServices(error);
    if (servicesFailed_) {
        engine::logWarning("%s", error.c_str());
        return false;
    }
    return app_.onLaunched();
}

void GameSession::shutdown() {
    // Like a closed app: everything was written when it happened; what is in flight is dropped.
    engine::HttpClient::instance().shutdown();
    Database::instance().close();
    engine::SettingsStore::instance().close();
}

std::optional<std::string> GameSession::querySql(const std::string& sql) {
    return ReadOnlyQuery::firstValue(dataDir_ + Database::kFileName, sql);
}
