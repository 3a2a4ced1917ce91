#pragma once

#include <sqlite3.h>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

// The one connection to "Birds.db" in the writable folder, opened on first use and kept open with its
// prepared statements cached. Main thread only.
class Database {
public:
    static Database& instance();

    // A prepared statement lent to one query. Without a slot the statement is the borrower's own
    // (its text was in use by an outer query) and is finalized on release.
    struct Lease {
        sqlite3_stmt* stmt = nullptr;
        bool* busy = nullptr;
    };

    // A statement for the text, opening the file first when needed; no statement (one log line) when
    // the file cannot be opened or the text cannot be prepared. Hand every lease back with release().
    Lease acquire(std::string_view sql);
    void release(const Lease& lease);

    // Runs fn inside one transaction: committed when fn returns true, rolled back otherwise or when the
    // commit fails. False when nothing was committed.
    bool transaction(const std::function<bool()>& fn);
    bool tableExists(const std::string& table);
    // An online copy of the whole database into `path` (through a temporary file renamed into place),
    // opening the file first when needed. False, with `path` untouched, on failure.
    bool backupTo(const std::string& path);

    // Finalizes every statement and closes the file; the next use opens "Birds.db" in whatever the
    // writable folder is then (restart, tests that move the folder).
    void close();
    bool isOpen() const { return db_ != nullptr; }
    // The file in use, empty while closed.
    const std::string& path() const { return path_; }

    // The database file name inside the writable folder.
    static constexpr const char* kFileName = "Birds.db";

private:
    Database() = default;
    ~Database();
    bool ensureOpen();
    bool execute(const char* sql);

    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Cached {
        sqlite3_stmt* stmt = nullptr;
        bool busy = false;
    };

    sqlite3* db_ = nullptr;
    std::string path_;
    std::unordered_map<std::string, Cached, StringHash, std::equal_to<>> cache_;
};
