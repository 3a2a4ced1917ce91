#pragma once

#include <optional>
#include <string>

// One read-only query on a database file, for checks from outside the game (scenarios): the file is
// opened read-only and a statement that would write is refused.
class ReadOnlyQuery {
public:
    // The first column of the first row as text ("" for NULL); nullopt when the file or the query
    // fails, the statement is not read-only or there is no row.
    static std::optional<std::string> firstValue(const std::string& dbPath, const std::string& sql);
};
