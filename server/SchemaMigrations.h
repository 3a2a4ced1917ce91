#pragma once

#include <optional>
#include <string>
#include <vector>

// Forward-only, numbered changes of a store's tables. A database keeps the number of the last one
// applied in its one-row table schema_version; a database made before that table existed is at 0.
struct Migration {
    int version;
    const char* sql;  // one or more statements, run in the transaction that records `version`
};

namespace SchemaMigrations {
// The table that holds the version; made when missing.
constexpr const char* kVersionTable = "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)";
constexpr const char* kReadVersion = "SELECT MAX(version) FROM schema_version";

int latest(const std::vector<Migration>& known);
// The migrations to apply to a database at `current`, oldest first. Nothing, with `error` filled, when
// the database is newer than this server knows: an older server must not write to it.
std::optional<std::vector<const Migration*>> pending(int current, const std::vector<Migration>& known,
                                                     std::string& error);
}  // namespace SchemaMigrations
