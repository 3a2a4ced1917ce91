#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

// One prepared statement; reset and unbound by every bind round so it can be reused.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& reset();
    SqliteStatement& bind(int index, int64_t value);
    SqliteStatement& bind(int index, const std::string& value);
    // True while a row is available; check done() afterwards to tell the end from an error.
    bool step();
    bool done() const { return lastCode_ == SQLITE_DONE; }
    // Runs to the end; true when no error happened.
    bool run();
    int64_t integer(int column) const;
    std::string text(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    int lastCode_ = SQLITE_OK;
};
