/*
 * Lets SQLite read the time from engine::Clock by registering a copy of its default file-system
 * layer with two replaced callbacks. The copy is made on the first call of ClockVfs::name, and a
 * connection uses it only when opened with that name. Both callbacks share one conversion from
 * Unix seconds to Julian time.
 */
#include "game/data/ClockVfs.h"

#include <sqlite3.h>

#include <cmath>

#include "engine/svc/Clock.h"
#include "engine/svc/Log.h"

namespace {

constexpr const char* kVfsName = "birds-clock";
// Julian day number of the Unix epoch, in milliseconds.
constexpr sqlite3_int64 kUnixEpochJulianMs = 210866760000000LL;

sqlite3_vfs clockVfs;

int currentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) {
    *now = kUnixEpochJulianMs +
           static_cast<sqlite3_int64>(std::floor(engine::Clock::instance().nowPrecise() * 1000.0));
    return SQLITE_OK;
}

// The same instant in days: the Unix epoch gives 2440587.5.
int currentTime(sqlite3_vfs* vfs, double* now) {
    sqlite3_int64 ms = 0;
    currentTimeInt64(vfs, &ms);
    *now = static_cast<double>(ms) / 86400000.0;
    return SQLITE_OK;
}

const char* registerVfs() {
    sqlite3_initialize();
    sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
    if (base == nullptr) {
        engine::logWarning("db: no default file-system layer");
        return nullptr;
    }
    // The copy keeps the base layer's methods and private data; only the clock differs.
    clockVfs = *base;
    clockVfs.pNext = nullptr;
    clockVfs.zName = kVfsName;
    clockVfs.xCurrentTime = currentTime;
    // Version 1 of the structure has no such member.
    if (clockVfs.iVersion >= 2) clockVfs.xCurrentTimeInt64 = currentTimeInt64;
    if (sqlite3_vfs_register(&clockVfs, 0) != SQLITE_OK) {
        engine::logWarning("db: cannot register the clock file-system layer");
        return nullptr;
    }
    return kVfsName;
}

}  // namespace

const char* ClockVfs::name() {
    // A failed registration is kept as well, so later calls return nullptr without another try.
    static const char* registered = registerVfs();
    return registered;
}
