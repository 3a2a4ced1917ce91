/*
 * Runs SQL over a connection of its own and reports errors through ADD_FAILURE, which lets the
 * test go on: row then returns no columns and number returns -1.
 */
#include "RawDb.h"

#include <gtest/gtest.h>

#include <cstdlib>

RawDb::RawDb(const std::string& file) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << "cannot open " << file;
}

RawDb::~RawDb() {
    sqlite3_close(db_);
}

std::vector<std::string> RawDb::row(const std::string& sql) {
    std::vector<std::string> columns;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db_) << " [" << sql << "]";
        return columns;
    }
    // One step only, so later rows are not fetched; without a row the vector stays empty, which
    // number turns into -1.
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            const unsigned char* text = sqlite3_column_text(stmt, i);
            columns.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
    }
    sqlite3_finalize(stmt);
    return columns;
}

int RawDb::number(const std::string& sql) {
    std::vector<std::string> columns = row(sql);
    // A null column arrives as "" and so reads as 0, not -1.
    return columns.empty() ? -1 : std::atoi(columns[0].c_str());
}

void RawDb::exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
        ADD_FAILURE() << (error ? error : "") << " [" << sql << "]";
    // SQLite allocated the message; freeing null does nothing.
    sqlite3_free(error);
}
