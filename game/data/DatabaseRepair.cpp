/*
 * Decides at start-up whether the game database can be used and, when it cannot, moves it away and
 * fills its place. Each change of the files follows a close of the shared connection, because the
 * checks query through that connection and open it again. Soundness is tested on the file in place
 * and once more on a restored backup; if neither passes, new starting tables are made. The daily
 * copy goes through the same test, so a database that fails it does not replace the last backup.
 */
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
// Suffixes of the SQLite files that belong together, the empty one standing for the database
// itself. They have to move or go as a set: a journal left behind could be applied to the next
// database of the same name.
const char* const kCompanions[] = {"", "-journal", "-wal", "-shm"};

std::string folder() {
    return engine::FileUtils::instance().getWritablePath();
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool sound(bool registered) {
    // Looked up before the first query, since using the connection would create an empty file. A
    // missing file is normal before registration and a failure after it.
    bool present = exists(folder() + Database::kFileName);
    if (!present) return !registered;
    TextRows check = Query("PRAGMA quick_check").textRows("t");
    // An intact database answers with the single row "ok". A statement that could not be prepared
    // yields no rows, so it fails here too.
    if (check != TextRows{{"ok"}}) return false;
    if (!registered) return true;
    for (const char* table : kOwnerTables)
        if (!Database::instance().tableExists(table)) return false;
    return Query("SELECT count(*) FROM stage_data").firstInt() > 0;
}

bool holdsOwnerRows() {
    if (!exists(folder() + Database::kFileName)) return false;
    bool rows = Database::instance().tableExists("stage_data") &&
                Query("SELECT count(*) FROM stage_data").firstInt() > 0;
    Database::instance().close();
    return rows;
}

bool restoreBackup() {
    std::string backup = folder() + DatabaseRepair::kBackupName;
    if (!exists(backup)) return false;
    auto& files = engine::FileUtils::instance();
    std::string bytes = files.getStringFromFile(backup);
    // An empty read counts as a failed restore, so an empty or unreadable backup leads to new
    // tables.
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
    if (!registered && holdsOwnerRows()) {
        engine::logWarning("db: %s holds the rows of an owner whose settings are gone; set aside",
                           Database::kFileName);
        setAside();
        return Outcome::SetAside;
    }
    if (sound(registered)) return Outcome::Sound;
    engine::logWarning("db: %s is damaged or incomplete; set aside", Database::kFileName);
    setAside();
    if (restoreBackup()) {
        if (sound(registered)) {
            engine::log("db: restored from %s", kBackupName);
            return Outcome::Restored;
        }
        // A copy that is itself damaged is no use.
        Database::instance().close();
        // The rejected copy goes with its side files, so createAnew starts without a database
        // file.
        for (const char* companion : kCompanions)
            std::remove((folder() + Database::kFileName + companion).c_str());
    }
    createAnew();
    return Outcome::Recreated;
}

void DatabaseRepair::setAside() {
    Database::instance().close();
    std::string base = folder() + Database::kFileName;
    // Built once for the whole set, so all the files share one stamp even if the clock moves on
    // between renames.
    std::string aside = damagedName(base);
    for (const char* companion : kCompanions) {
        std::string from = base + companion;
        if (exists(from) && std::rename(from.c_str(), (aside + companion).c_str()) != 0)
            engine::logWarning("db: cannot move %s aside", from.c_str());
    }
}

bool DatabaseRepair::backupDaily() {
    std::string today = Util::nowDateStr().substr(0, 10);
    if (settings::dbBackupDay.get() == today || !sound(true)) return false;
    if (!Database::instance().backupTo(folder() + kBackupName)) return false;
    // Stored only after the copy succeeded, so a failed copy is tried again at the next call on
    // the same day.
    settings::dbBackupDay.store(today);
    return true;
}

std::string DatabaseRepair::damagedName(const std::string& path) {
    std::string digits;
    for (char c : Util::nowDateStr())
        if (c >= '0' && c <= '9') digits.push_back(c);
    // Fourteen digits split into eight and six: 12345678901234 becomes 12345678-901234. Another
    // count is appended unsplit.
    if (digits.size() == 14) return path + ".damaged-" + digits.substr(0, 8) + "-" + digits.substr(8);
    return path + ".damaged-" + digits;
}
