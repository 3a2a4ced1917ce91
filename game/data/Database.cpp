/*
 * Opens the database file when first needed and lends out prepared statements, cached by their SQL
 * text. A borrower acquires a lease, steps the statement and releases it, which makes the cached
 * statement free for the next query with that text. The private execute follows the same path and
 * carries the transaction commands. After close, the next acquire starts again with a new
 * connection and an empty cache.
 */
#include "game/data/Database.h"

#include <cstdio>

#include "engine/svc/FileUtils.h"
#include "engine/svc/Log.h"
#include "game/data/ClockVfs.h"

Database& Database::instance() {
    static Database database;
    return database;
}

Database::~Database() {
    close();
}

bool Database::ensureOpen() {
    if (db_ != nullptr) return true;
    const char* vfs = ClockVfs::name();
    if (vfs == nullptr) return false;
    std::string path = engine::FileUtils::instance().getWritablePath() + kFileName;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs);
    if (rc != SQLITE_OK) {
        engine::logWarning("db: cannot open %s: %s", path.c_str(),
                           db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        // A failed open can still hand out a handle, which must be closed; closing a null one does
        // nothing.
        sqlite3_close(db);
        return false;
    }
    db_ = db;
    path_ = std::move(path);
    return true;
}

Database::Lease Database::acquire(std::string_view sql) {
    if (!ensureOpen()) return {};
    auto it = cache_.find(sql);
    if (it != cache_.end() && !it->second.busy) {
        it->second.busy = true;
        return {it->second.stmt, &it->second.busy};
    }
    // When the text is cached but busy, as in a query nested in another with the same text, a
    // second statement is prepared and kept out of the cache.
    bool keep = it == cache_.end();
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()),
                                keep ? SQLITE_PREPARE_PERSISTENT : 0, &stmt, nullptr);
    if (rc != SQLITE_OK || stmt == nullptr) {
        engine::logWarning("db: cannot prepare [%.*s]: %s", static_cast<int>(sql.size()), sql.data(),
                           sqlite3_errmsg(db_));
        sqlite3_finalize(stmt);
        return {};
    }
    if (!keep) return {stmt, nullptr};
    // An unordered_map never moves its elements when it grows, so the lease's pointer to `busy`
    // stays good while others are added.
    Cached& slot = cache_.emplace(std::string(sql), Cached{stmt, true}).first->second;
    return {stmt, &slot.busy};
}

void Database::release(const Lease& lease) {
    if (lease.stmt == nullptr) return;
    if (lease.busy == nullptr) {
        sqlite3_finalize(lease.stmt);
        return;
    }
    sqlite3_reset(lease.stmt);
    // A reset keeps the bound values, so they are cleared too, or the next borrower would inherit
    // them.
    sqlite3_clear_bindings(lease.stmt);
    *lease.busy = false;
}

bool Database::execute(const char* sql) {
    Lease lease = acquire(sql);
    if (lease.stmt == nullptr) return false;
    int rc = sqlite3_step(lease.stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) engine::logWarning("db: %s [%s]", sqlite3_errmsg(db_), sql);
    release(lease);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

bool Database::transaction(const std::function<bool()>& fn) {
    // IMMEDIATE takes the write lock now, so a locked database fails before fn has run. A nested
    // call fails here as well, since SQLite does not nest BEGIN.
    if (!execute("BEGIN IMMEDIATE")) return false;
    if (fn() && execute("COMMIT")) return true;
    // A failed COMMIT may leave the transaction open; ROLLBACK ends it either way.
    if (sqlite3_get_autocommit(db_) == 0) execute("ROLLBACK");
    return false;
}

bool Database::tableExists(const std::string& table) {
    Lease lease = acquire("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?");
    if (lease.stmt == nullptr) return false;
    sqlite3_bind_text(lease.stmt, 1, table.c_str(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
    // The column is read before release, which resets the statement and ends its row.
    bool found = sqlite3_step(lease.stmt) == SQLITE_ROW && sqlite3_column_int(lease.stmt, 0) > 0;
    release(lease);
    return found;
}

bool Database::backupTo(const std::string& path) {
    if (!ensureOpen()) return false;
    std::string temporary = path + ".tmp";
    sqlite3* copy = nullptr;
    bool done = sqlite3_open_v2(temporary.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                nullptr) == SQLITE_OK;
    if (done) {
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db_, "main");
        done = backup != nullptr && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        // Finish stands left of the && because it must run even after a failed step, to free the
        // backup object.
        done = sqlite3_backup_finish(backup) == SQLITE_OK && done;
    }
    if (!done)
        engine::logWarning("db: backup to %s failed: %s", path.c_str(),
                           copy ? sqlite3_errmsg(copy) : "no file");
    sqlite3_close(copy);
    // The copy is closed before it is renamed, and `path` is replaced only by a finished copy.
    done = done && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!done) std::remove(temporary.c_str());
    return done;
}

void Database::close() {
    for (auto& entry : cache_) sqlite3_finalize(entry.second.stmt);
    cache_.clear();
    if (db_ != nullptr) {
        // v2 defers the close while a borrowed statement is still out.
        if (sqlite3_close_v2(db_) != SQLITE_OK) engine::logWarning("db: close: %s", sqlite3_errmsg(db_));
        db_ = nullptr;
    }
    path_.clear();
}
