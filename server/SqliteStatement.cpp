/*
 * Runs one prepared SQLite statement through binding, stepping and column reads, keeping the last
 * step's result code so that the end of the rows can be told from a failure.
 */
#include "server/SqliteStatement.h"

#include <cstdio>

#include "server/StorageErrors.h"

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
        StorageErrors::count();
        std::fprintf(stderr, "sqlite prepare failed: %s\n", sqlite3_errmsg(db));
        stmt_ = nullptr;
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(stmt_);
}

SqliteStatement& SqliteStatement::reset() {
    sqlite3_reset(stmt_);
    // A reset alone keeps the bound values; cleared, a parameter not bound again reads as NULL.
    sqlite3_clear_bindings(stmt_);
    lastCode_ = SQLITE_OK;
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, const std::string& value) {
    // SQLite takes its own copy, so `value` need not outlive this call.
    sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    return *this;
}

bool SqliteStatement::step() {
    lastCode_ = sqlite3_step(stmt_);
    if (lastCode_ != SQLITE_ROW && lastCode_ != SQLITE_DONE) {
        StorageErrors::count();
        std::fprintf(stderr, "sqlite step failed: %s\n", sqlite3_errmsg(db_));
    }
    return lastCode_ == SQLITE_ROW;
}

bool SqliteStatement::run() {
    while (step()) {
    }
    bool ok = done();
    // Ends the statement's hold on the database; lastCode_ keeps the outcome.
    sqlite3_reset(stmt_);
    return ok;
}

int64_t SqliteStatement::integer(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

std::string SqliteStatement::text(int column) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // A NULL column gives an empty string; the byte count is asked after the text conversion it
    // measures.
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}
