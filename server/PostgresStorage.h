#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/PgConnection.h"
#include "server/PostgresCatchQueue.h"
#include "server/Storage.h"

// The shared store: PostgreSQL, so several server processes can serve one game. Every write is one
// statement or one short transaction, so concurrent processes need no lock of their own. Uploads
// are written by the store's own threads, and those that arrive together are committed together.
class PostgresStorage : public Storage {
public:
    // Brings the tables up to the newest schema first. Nothing when the database cannot be reached or
    // migrated, or its schema is newer than this server knows.
    static std::unique_ptr<PostgresStorage> open(const std::string& uri, int poolSize, std::string& error);
    // The schema version open() leaves a database at.
    static int schemaVersion();

    std::optional<int> createOwner(const std::string& nickname, const std::string& uuid,
                                   const std::string& keyHash, std::time_t now) override;
    std::optional<std::string> ownerKeyHash(int ownerNo) override;
    std::vector<OwnerKey> newestOwnerKeys(int limit) override;
    bool renameOwner(int ownerNo, const std::string& nickname, std::time_t now) override;
    bool recordCatchLater(int ownerNo, const CatchRecord& record, long week, std::time_t now,
                          CatchDone& done) override;
    std::vector<RankRow> stageRanking(int area, int stage, int limit) override;
    std::vector<RankRow> weeklyRanking(long week, WeeklyList list, int limit) override;
    std::optional<WeeklyPlaces> takeWeeklyPlaces(int ownerNo, long week, std::time_t now) override;
    bool reachable() override;
    Load load() override;

private:
    class Lease;
    PostgresStorage(const std::string& uri, int poolSize);
    PgConnection& acquire();
    void release(PgConnection& connection);
    std::vector<RankRow> rankRows(const char* statement, const std::vector<std::string>& params);
    std::vector<std::optional<int>> writeCatches(const std::vector<const PostgresCatchQueue::Upload*>& batch);

    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<PgConnection>> connections_;
    std::vector<PgConnection*> idle_;
    int waiting_ = 0;
    PostgresCatchQueue catches_;
};
