#include "server/SqliteConnection.h"

#include <cstdio>

#include "server/StorageErrors.h"

std::unique_ptr<SqliteConnection> SqliteConnection::open(const std::string& path, SqliteSync sync) {
    // Memory statistics take one process-wide mutex on every allocation, which serialises all readers.
    static const bool configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK || true;
    (void)configured;
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open database %s: %s\n", path.c_str(), db ? sqlite3_errmsg(db) : "");
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 5000);
    std::unique_ptr<SqliteConnection> connection(new SqliteConnection(db));
    // WAL lets readers run beside the one writer; NORMAL sync keeps commits durable across a crash of
    // the process, losing at most the last commits on power loss; FULL syncs the log at every commit.
    const char* syncPragma =
        sync == SqliteSync::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    if (!connection->exec("PRAGMA journal_mode=WAL") || !connection->exec(syncPragma)) return nullptr;
    // Checkpoints (which sync the disk) run on their own thread, see SqliteStorage; this is only the
    // backstop should that thread fall behind.
    connection->exec("PRAGMA wal_autocheckpoint=20000");
    connection->exec("PRAGMA mmap_size=268435456");
    // Every connection maps the file again each time it grows; growing it by big steps makes that rare
    // (each new mapping costs every thread of the process a flush of its address translations).
    int chunkBytes = 16 << 20;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_CHUNK_SIZE, &chunkBytes);
    return connection;
}

SqliteConnection::~SqliteConnection() {
    statements_.clear();
    sqlite3_close(db_);
}

SqliteStatement& SqliteConnection::statement(const char* sql) {
    auto it = statements_.find(std::string_view(sql));
    if (it == statements_.end())
        it = statements_.emplace(sql, std::make_unique<SqliteStatement>(db_, sql)).first;
    return it->second->reset();
}

bool SqliteConnection::exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        StorageErrors::count();
        std::fprintf(stderr, "sqlite exec failed: %s\n", message ? message : "");
        sqlite3_free(message);
        return false;
    }
    return true;
}
