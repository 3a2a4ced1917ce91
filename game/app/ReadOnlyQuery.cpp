/*
 * Runs one SQL statement on its own read-only connection and returns the first value as text.
 * Failures and refusals are logged and give nullopt.
 */
#include "game/app/ReadOnlyQuery.h"

#include <sqlite3.h>

#include "engine/svc/Log.h"
#include "game/data/ClockVfs.h"

std::optional<std::string> ReadOnlyQuery::firstValue(const std::string& dbPath, const std::string& sql) {
    sqlite3* db = nullptr;
    // The clock layer makes 'now' in a check mean the game's time.
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, ClockVfs::name()) != SQLITE_OK) {
        engine::logWarning("query: cannot open %s", dbPath.c_str());
        // SQLite usually hands out a handle even when opening fails, and it must be closed too.
        sqlite3_close(db);
        return std::nullopt;
    }
    std::optional<std::string> result;
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt, &tail) != SQLITE_OK ||
        !stmt) {
        engine::logWarning("query failed: %s", sqlite3_errmsg(db));
    } else if (!sqlite3_stmt_readonly(stmt) ||
               (tail && *tail && std::string(tail).find_first_not_of(" \t\r\n;") != std::string::npos)) {
        engine::logWarning("query refused: only one read-only statement is allowed");
    } else if (sqlite3_step(stmt) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        // Copied now, because finalizing the statement frees the text.
        result = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
}
