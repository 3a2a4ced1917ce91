#include "game/data/DatabaseRepair.h"

#include <sys/stat.h>

#include <cstdio>

#include "engine/svc/FileUtils.h"
#include "engine/svc/Log.h"
#include "game/data/Database.h"
#include "game/data/Query.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"

namespace {

// Tables every registered owner's database has from its first start on.
const char* const kOwnerTables[] = {"bird_data", "stage_data", "item_data", "dl_data"};
const char* const kCompanions[] = {"", "-journal", "-wal", "-shm"};

std::string folder() {
    return engine::FileUtils::instance().getWritablePath();
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool sound(bool registered) {
    bool present = exists(folder() + Database::kFileName);
    if (!present) return !registered;
    TextRows check = Query("PRAGMA quick_check").textRows("t");
    if (check != TextRows{{"ok"}}) return false;
    if (!registered) return true;
    for (const char* table : kOwnerTables)
        if (!Database::instance().tableExists(table)) return false;
    return Query("SELECT count(*) FROM stage_data").firstInt() > 0;
}

// "YYYYMMDD-HHMMSS" of the local time now.
std::string stamp() {
    std::string now = Util::nowDateStr();
    std::string out;
    for (char c : now)
        if (c >= '0' && c <= '9') out.push_back(c);
    return out.size() == 14 ? out.substr(0, 8) + "-" + out.substr(8) : out;
}

bool restoreBackup() {
    std::string backup = folder() + DatabaseRepair::kBackupName;
    if (!exists(backup)) return false;
    auto& files = engine::FileUtils::instance();
    std::string bytes = files.getStringFromFile(backup);
    return !bytes.empty() && files.writeStringToFile(bytes, folder() + Database::kFileName);
}

void createAnew() {
    Util::init_app();
    Util::init_fileDL();
    Util::regStageData(1, 1);
    Util::regItemData(1, 1);
}

}  // namespace

DatabaseRepair::Outcome DatabaseRepair::run(bool registered) {
    Database::instance().close();
    if (sound(registered)) return Outcome::Sound;
    engine::log("db: %s is damaged or incomplete; set aside", Database::kFileName);
    setAside();
    if (restoreBackup() && sound(registered)) {
        engine::log("db: restored from %s", kBackupName);
        return Outcome::Restored;
    }
    // A copy that is itself damaged is no use; it goes aside with the database.
    setAside();
    createAnew();
    return Outcome::Recreated;
}

void DatabaseRepair::setAside() {
    Database::instance().close();
    std::string base = folder() + Database::kFileName;
    std::string aside = folder() + kDamagedPrefix + stamp();
    for (const char* companion : kCompanions) {
        std::string from = base + companion;
        if (exists(from) && std::rename(from.c_str(), (aside + companion).c_str()) != 0)
            engine::log("db: cannot move %s aside", from.c_str());
    }
}

bool DatabaseRepair::backupDaily() {
    std::string today = Util::nowDateStr().substr(0, 10);
    if (settings::dbBackupDay.get() == today || !sound(true)) return false;
    if (!Database::instance().backupTo(folder() + kBackupName)) return false;
    settings::dbBackupDay.store(today);
    return true;
}
