/*
 * Reads a game data folder back from disk and turns each broken rule into one line of text. The
 * database functions open a connection of their own and close it before returning, while the
 * settings check borrows the process-wide settings store. A missing database file gives no
 * violations and no units. After a kill, databaseViolations has to run before databaseUnits,
 * because only the first opens read-write and can roll back a leftover journal.
 */
#include "tests/soak/SoakChecks.h"

#include <sqlite3.h>
#include <unistd.h>

#include "engine/svc/SettingsStore.h"
#include "game/app/GameSession.h"
#include "game/data/Database.h"
#include "game/data/SettingsKeys.h"

namespace {

// Each query gives one number that must be 0, or the text "ok" for the integrity check.
struct Rule {
    const char* what;
    const char* sql;
};
// The inner query of the second rule gives one row per crowded group: traps (1, 5) and (1, 6) both
// on area 1, stage 2 form one group of two, so the count is 1. Units at area 0, stage 0 are stock
// and may repeat.
const Rule kRules[] = {
    {"a bird is both alive and caught", "SELECT count(*) FROM bird_data WHERE isAlive = 1 AND isSuccess = 1"},
    {"a stage holds two trap or two food units",
     "SELECT count(*) FROM (SELECT 1 FROM item_data WHERE item_type IN (1, 2) AND (area_no <> 0 OR stage_no "
     "<> 0)"
     " GROUP BY area_no, stage_no, item_type HAVING count(*) > 1)"},
};

// Gives the first column of the first row as text. `failed` tells only whether the statement could
// be prepared; a step without a row leaves the text empty.
std::string firstText(sqlite3* db, const char* sql, bool& failed) {
    sqlite3_stmt* stmt = nullptr;
    std::string text;
    failed = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK;
    if (!failed && sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
        text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    return text;
}

}  // namespace

std::vector<std::string> databaseViolations(const std::string& dataDir) {
    const std::string path = dataDir + Database::kFileName;
    if (access(path.c_str(), F_OK) != 0) return {};
    sqlite3* db = nullptr;
    std::vector<std::string> found;
    // Read-write, as the restarted game opens it: a journal left by a kill is rolled back first, which a
    // read-only connection cannot do.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, so it is closed here too.
        sqlite3_close(db);
        return {"the database does not open"};
    }
    sqlite3_busy_timeout(db, 5000);
    bool failed = false;
    const std::string integrity = firstText(db, "PRAGMA integrity_check", failed);
    if (failed || integrity != "ok")
        found.push_back("integrity check: " +
                        (integrity.empty() ? std::string(sqlite3_errmsg(db)) : integrity));
    for (const Rule& rule : kRules) {
        // A table the game has not made yet breaks no rule.
        const std::string count = firstText(db, rule.sql, failed);
        if (!failed && count != "0") found.push_back(std::string(rule.what) + " (" + count + " rows)");
    }
    sqlite3_close(db);
    return found;
}

std::vector<std::string> settingsFileViolations(const std::string& dataDir, Coins* coins) {
    auto& store = engine::SettingsStore::instance();
    std::vector<std::string> found;
    // A failed open is noted and the coins are still read, so one call can report several broken
    // rules.
    if (!store.open(dataDir + GameSession::kSettingsFile)) found.push_back("the settings file does not read");
    if (store.restoredPrevious())
        found.push_back("the settings file was broken (its previous generation read)");
    if (settings::silverCoin.get() < 0) found.push_back("feathers are negative");
    if (settings::goldCoin.get() < 0) found.push_back("eggs are negative");
    if (coins) *coins = {settings::silverCoin.get(), settings::goldCoin.get()};
    store.close();
    return found;
}

Units databaseUnits(const std::string& dataDir) {
    const std::string path = dataDir + Database::kFileName;
    Units units;
    sqlite3* db = nullptr;
    if (access(path.c_str(), F_OK) != 0 ||
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return units;
    }
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* stmt = nullptr;
    // A comparison is 0 or 1 in SQLite, so each sum counts rows: two (1, 5) units in stock and one
    // on a stage give {1, 5} the value {2, 1}.
    if (sqlite3_prepare_v2(db,
                           "SELECT item_type, item_no, sum(area_no = 0 AND stage_no = 0),"
                           " sum(area_no <> 0 OR stage_no <> 0) FROM item_data WHERE item_type IN (1, 2)"
                           " GROUP BY item_type, item_no",
                           -1, &stmt, nullptr) == SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW)
            units[{sqlite3_column_int(stmt, 0), sqlite3_column_int(stmt, 1)}] = {sqlite3_column_int(stmt, 2),
                                                                                 sqlite3_column_int(stmt, 3)};
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return units;
}
