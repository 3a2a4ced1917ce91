#pragma once

#include <functional>
#include <string>

// Moves a game from SQLite to PostgreSQL: every owner (number, key hash, device), record, stage best,
// weekly total and handed-out weekly result, with the owner and record numbers kept, so the game
// goes on where it was. The target must be empty; it gets everything in one transaction or nothing.
namespace DatabaseCopy {
// `progress` gets one line now and then on a long copy.
bool sqliteToPostgres(const std::string& sqlitePath, const std::string& postgresUri,
                      const std::function<void(const std::string&)>& progress, std::string& error);
}  // namespace DatabaseCopy
