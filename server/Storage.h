#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

// What the game server keeps. Implementations are safe to call from many threads at once.
class Storage {
public:
    struct CatchRecord {
        int area = 0;
        int stage = 0;
        int64_t point = 0;
        int64_t shipment = 0;
        int64_t pointRecord = 0;
        int64_t shipmentRecord = 0;
        int statusInfo = 0;
    };
    struct RankRow {
        int64_t score = 0;
        int ownerNo = 0;
        std::string nickname;
    };
    struct WeeklyPlaces {
        int pointPlace = 0;
        int shipmentPlace = 0;
    };
    enum class WeeklyList { Points, Shipment };
    // The database connections at one moment, for /metrics.
    struct Load {
        int connectionsOpen = 0;   // held by the store
        int connectionsInUse = 0;  // of those, lent to a request now
        int waiting = 0;           // requests waiting for a connection, or uploads queued for the writer
    };

    // Owner numbers stay below this so that the client's displayed id (hex of the difference) is sane.
    static constexpr int kOwnerNoLimit = 100000000;

    virtual ~Storage() = default;

    // A repeated registration from the same device with the same key (a client whose answer was cut
    // short asks again) gives the owner number it got the first time and stores nothing new.
    virtual std::optional<int> createOwner(const std::string& nickname, const std::string& uuid,
                                           const std::string& keyHash, std::time_t now) = 0;
    virtual std::optional<std::string> ownerKeyHash(int ownerNo) = 0;
    // The key hashes of the newest owners, at most `limit`, to warm a cache with at start. A store may
    // give none: the cache then fills as owners come.
    struct OwnerKey {
        int ownerNo;
        std::string keyHash;
    };
    virtual std::vector<OwnerKey> newestOwnerKeys(int /*limit*/) { return {}; }
    virtual bool renameOwner(int ownerNo, const std::string& nickname, std::time_t now) = 0;
    // Logs the catch, raises the stage bests, counts consecutive failed catches (shipment 0) and adds to
    // the week's totals, all or nothing. Returns the stage's failure count. An owner's last_seen moves
    // at registration, rename and the weekly check of every start-up, not with each catch. By default
    // it waits for recordCatchLater().
    virtual std::optional<int> recordCatch(int ownerNo, const CatchRecord& record, long week,
                                           std::time_t now) {
        std::promise<std::optional<int>> outcome;
        auto answered = outcome.get_future();
        CatchDone done = [&outcome](std::optional<int> failCount) { outcome.set_value(failCount); };
        if (!recordCatchLater(ownerNo, record, week, now, done)) return std::nullopt;
        return answered.get();
    }
    // The same without making the caller wait: catches are written on the store's own threads, and
    // `done` gets the outcome on one of them once the catch is durable or has failed. False, with
    // nothing done, once the store is stopping.
    using CatchDone = std::function<void(std::optional<int> failCount)>;
    virtual bool recordCatchLater(int ownerNo, const CatchRecord& record, long week, std::time_t now,
                                  CatchDone& done) = 0;
    // Best point_record per owner on the stage, highest first.
    virtual std::vector<RankRow> stageRanking(int area, int stage, int limit) = 0;
    virtual std::vector<RankRow> weeklyRanking(long week, WeeklyList list, int limit) = 0;
    // The owner's places in a finished week, handed out only once; nothing when the owner had no
    // records that week or the places were already taken.
    virtual std::optional<WeeklyPlaces> takeWeeklyPlaces(int ownerNo, long week, std::time_t now) = 0;

    // True when a statement reaches the database now (reconnecting if need be).
    virtual bool reachable() = 0;
    virtual Load load() = 0;
};
