#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "server/SqliteStatement.h"

// How a commit reaches the disk: Normal survives a crash of the process, Full also a loss of power.
enum class SqliteSync { Normal, Full };

// One database connection with its prepared statements kept for reuse. Used by one thread at a time.
class SqliteConnection {
public:
    static std::unique_ptr<SqliteConnection> open(const std::string& path,
                                                  SqliteSync sync = SqliteSync::Normal);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Prepared once per connection; the statement comes back reset and unbound.
    SqliteStatement& statement(const char* sql);
    bool exec(const char* sql);
    // One statement without rows, prepared once: for what runs on every request (BEGIN, COMMIT).
    bool runPrepared(const char* sql) { return statement(sql).run(); }
    int64_t lastInsertRowid() const { return sqlite3_last_insert_rowid(db_); }

private:
    explicit SqliteConnection(sqlite3* db) : db_(db) {}
    sqlite3* db_;
    // Found by the text itself, without making a string of it on every use.
    std::map<std::string, std::unique_ptr<SqliteStatement>, std::less<>> statements_;
};
