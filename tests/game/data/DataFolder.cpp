/*
 * Gives a test its own temporary data folder and points the process-wide services at it, then
 * undoes this in the destructor. Because database, settings, clock, random hooks, log sink and
 * time zone are shared by the whole process, two such folders must not be alive at once. RawDb
 * reads and changes database files directly and reports SQL errors as test failures.
 */
#include "DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/svc/Clock.h"
#include "engine/svc/FileUtils.h"
#include "engine/svc/Log.h"
#include "engine/svc/SettingsStore.h"
#include "game/data/Database.h"
#include "game/data/RandomSource.h"

DataFolder::DataFolder(const char* timeZone) {
    // mkdtemp overwrites the six X's in place with a unique suffix, so it needs a writable buffer.
    std::string pattern = (std::filesystem::temp_directory_path() / "birds-data-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
    path_ += "/";
    // The old zone is saved before it is overwritten; the flag tells an unset TZ from an empty
    // one, so the destructor can unset it again.
    if (const char* tz = std::getenv("TZ")) {
        hadTimeZone_ = true;
        oldTimeZone_ = tz;
    }
    setenv("TZ", timeZone, 1);
    tzset();
    // A connection left open by earlier code would still belong to the old folder, so it is closed
    // before the path changes.
    Database::instance().close();
    engine::FileUtils::instance().setWritablePath(path_);
    engine::SettingsStore::instance().close();
    engine::SettingsStore::instance().open(path_ + "settings.plist");
    engine::Clock::instance().fixAtLocal("2016-09-06 12:00:00");
    RandomSource::resetHooks();
    // The sink captures this, so it must be removed before log_ is destroyed; the destructor does
    // that first.
    engine::setLogSink([this](const std::string& line) { log_.push_back(line); });
}

DataFolder::~DataFolder() {
    engine::setLogSink(nullptr);
    Database::instance().close();
    engine::SettingsStore::instance().close();
    engine::Clock::instance().release();
    RandomSource::resetHooks();
    if (hadTimeZone_) {
        setenv("TZ", oldTimeZone_.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

void DataFolder::write(const std::string& name, const std::string& text) const {
    std::ofstream(path_ + name, std::ios::binary) << text;
}

std::vector<std::string> DataFolder::takeLog() {
    std::vector<std::string> lines;
    lines.swap(log_);
    return lines;
}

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
    // Just one step is taken, so further rows are ignored. An empty result means no row or a
    // statement that failed to prepare.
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
    // -1 stands for no row; a null column arrives as "" and gives 0.
    return columns.empty() ? -1 : std::atoi(columns[0].c_str());
}

void RawDb::exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
        ADD_FAILURE() << error << " [" << sql << "]";
    // The message is still null after success, which sqlite3_free accepts.
    sqlite3_free(error);
}
