#include "game/app/GameSession.h"

#include <sys/stat.h>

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
    if (!engine::SettingsStore::instance().open(settingsPath)) {
        error = "the settings file " + settingsPath + " is damaged; move it away to start afresh";
        engine::SettingsStore::instance().close();
        return false;
    }
    AppPlatform::startHost();
    repairDatabase();
    return true;
}

void GameSession::repairDatabase() {
    // Before anything reads the tables: a registered owner must find them, or have them mended.
    switch (DatabaseRepair::run(settings::ownerNo.get() != 0)) {
        case DatabaseRepair::Outcome::Restored:
            settings::repairNotice.store(MyErrorLayer::kDatabaseRestored);
            break;
        case DatabaseRepair::Outcome::Recreated:
            settings::repairNotice.store(MyErrorLayer::kDatabaseRecreated);
            break;
        case DatabaseRepair::Outcome::Sound:
            break;
    }
}

bool GameSession::launch() {
    std::string error;
    servicesFailed_ = !openServices(error);
    if (servicesFailed_) {
        engine::log("%s", error.c_str());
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
