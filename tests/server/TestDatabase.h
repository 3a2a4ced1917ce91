#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "server/Storage.h"

// The database the server tests run on: a SQLite file in the test's folder, or, with
// BIRDS_TEST_DB=postgresql, a fresh database in the process's private PostgreSQL cluster.
namespace TestDatabase {
bool onPostgres();
// The --db argument of a new, empty database; "" when it cannot be made.
std::string create(const std::string& dir);
std::unique_ptr<Storage> open(const std::string& db);
// The first column of the first row of a query, or -1.
int64_t scalar(const std::string& db, const std::string& sql);
// Runs statements that return nothing; false when one failed.
bool execute(const std::string& db, const std::string& sql);
}  // namespace TestDatabase
