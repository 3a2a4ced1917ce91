#pragma once

#include <string>

// A consistent copy of a live SQLite database, taken while a server writes to it: one read
// transaction of the source (WAL lets the writer go on), written to a temporary file that is synced
// and then renamed over `target`, so a backup is either whole or not there.
namespace SqliteBackup {
bool copy(const std::string& source, const std::string& target, std::string& error);
}  // namespace SqliteBackup
