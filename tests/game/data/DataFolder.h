#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

// A fresh data folder for one test: the writable path, the settings store and "Birds.db" live in a new
// temporary folder; the clock is fixed, the time zone set (a POSIX rule, which needs no time-zone
// database) and the random hooks cleared. Everything is put back and removed when the folder goes.
class DataFolder {
public:
    explicit DataFolder(const char* timeZone = "JST-9");
    ~DataFolder();

    const std::string& path() const { return path_; }
    // Writes a file into the folder.
    void write(const std::string& name, const std::string& text) const;

    // Log lines written since the last call.
    std::vector<std::string> takeLog();

private:
    std::string path_;
    std::string oldTimeZone_;
    bool hadTimeZone_ = false;
    std::vector<std::string> log_;
};

// A plain connection to a database file, beside the one the game uses, for checking what was stored.
class RawDb {
public:
    explicit RawDb(const std::string& file);
    ~RawDb();
    // The first row's columns as texts (null as "").
    std::vector<std::string> row(const std::string& sql);
    int number(const std::string& sql);
    void exec(const std::string& sql);

private:
    sqlite3* db_ = nullptr;
};
