#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

// A plain connection to a database file, beside the one the game uses, for checking what was stored. A
// statement that fails fails the test.
class RawDb {
public:
    explicit RawDb(const std::string& file);
    ~RawDb();
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // The first row's columns as texts (null as "").
    std::vector<std::string> row(const std::string& sql);
    // The first column of the first row; -1 without one.
    int number(const std::string& sql);
    void exec(const std::string& sql);

private:
    sqlite3* db_ = nullptr;
};
