/*
 * Makes, opens and queries the database of a server test through one string that also tells which
 * engine holds it. A string that begins with "sqlite:" carries a file path after the prefix; any
 * other goes to libpq as a connection string. The environment matters only when the string is
 * made: later calls go by the prefix alone, so a test passes the string on unchanged. Raw SQL runs
 * on a connection of its own, opened and closed within the call, apart from the Storage a test may
 * hold.
 */
#include "TestDatabase.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "PostgresCluster.h"
#include "server/PostgresStorage.h"
#include "server/SqliteStorage.h"

namespace {

constexpr const char* kSqlite = "sqlite:";

int64_t sqliteScalar(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    int64_t value = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            value = sqlite3_column_int64(stmt, 0);
        // The statement must be finalized before the close, or sqlite3_close refuses with
        // SQLITE_BUSY; a null statement is accepted.
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return value;
}

int64_t postgresScalar(const std::string& uri, const std::string& sql) {
    PGconn* c = PQconnectdb(uri.c_str());
    int64_t value = -1;
    if (PQstatus(c) == CONNECTION_OK) {
        PGresult* r = PQexec(c, sql.c_str());
        // A NULL is tested apart because PQgetvalue gives an empty string for it, which strtoll
        // would turn into 0 instead of -1.
        if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 && !PQgetisnull(r, 0, 0))
            value = std::strtoll(PQgetvalue(r, 0, 0), nullptr, 10);
        PQclear(r);
    }
    PQfinish(c);
    return value;
}

bool sqliteExecute(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

bool postgresExecute(const std::string& uri, const std::string& sql) {
    PGconn* c = PQconnectdb(uri.c_str());
    bool ok = false;
    if (PQstatus(c) == CONNECTION_OK) {
        PGresult* r = PQexec(c, sql.c_str());
        // PGRES_COMMAND_OK answers a statement without rows, PGRES_TUPLES_OK one that yields rows,
        // even none.
        ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        PQclear(r);
    }
    PQfinish(c);
    return ok;
}

}  // namespace

bool TestDatabase::onPostgres() {
    const char* kind = std::getenv("BIRDS_TEST_DB");
    return kind && std::strcmp(kind, "postgresql") == 0;
}

std::string TestDatabase::create(const std::string& dir) {
    if (!onPostgres()) return kSqlite + (std::filesystem::path(dir) / "server.db").string();
    PostgresCluster* cluster = PostgresCluster::shared();
    return cluster ? cluster->newDatabase() : "";
}

std::unique_ptr<Storage> TestDatabase::open(const std::string& db) {
    std::string error;
    // rfind from position 0 matches only at the very start, so "sqlite:" further inside a
    // connection string does not count.
    std::unique_ptr<Storage> storage = db.rfind(kSqlite, 0) == 0
                                           ? std::unique_ptr<Storage>(SqliteStorage::open(
                                                 db.substr(std::strlen(kSqlite)), SqliteSync::Normal, error))
                                           : PostgresStorage::open(db, 8, error);
    if (!storage) std::fprintf(stderr, "cannot open %s: %s\n", db.c_str(), error.c_str());
    return storage;
}

int64_t TestDatabase::scalar(const std::string& db, const std::string& sql) {
    if (db.rfind(kSqlite, 0) == 0) return sqliteScalar(db.substr(std::strlen(kSqlite)), sql);
    return postgresScalar(db, sql);
}

bool TestDatabase::execute(const std::string& db, const std::string& sql) {
    if (db.rfind(kSqlite, 0) == 0) return sqliteExecute(db.substr(std::strlen(kSqlite)), sql);
    return postgresExecute(db, sql);
}
