#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "server/CatchTail.h"
#include "server/SqliteConnection.h"
#include "server/Storage.h"

// Keeps stage_bests and weekly_totals following the catch log of a SQLite store. An upload appends to
// the log only; what was logged after the progress mark (catch_fold) is summed up in memory and folded
// into the two tables in bulk, in the same transaction that moves the mark, every so many catches or
// so much time. So an upload rewrites a share of a log page instead of rows all over five b-trees, the
// log stays the durable truth (rows after the mark are summed again after a restart or when another
// store on the same file moved the mark), and every answer adds what is not folded yet, so it is
// exact. Every call but lock() needs the lock held, inside a transaction on the connection it gets.
class CatchFold {
public:
    std::unique_lock<std::mutex> lock() { return std::unique_lock<std::mutex>(mutex_); }

    // Brings the sums up to the log as this transaction sees it.
    bool sync(SqliteConnection& c);
    // Logs one catch and returns the stage's failure count after it; nothing (and nothing kept) on
    // failure.
    std::optional<int> logCatch(SqliteConnection& writer, int ownerNo, const Storage::CatchRecord& r,
                                long week, std::time_t now);
    bool due() const;
    // Writes the sums into the tables and moves the mark; folded() after the commit, forget() after a
    // rollback.
    bool fold(SqliteConnection& writer);
    void folded();
    void forget();

    std::vector<Storage::RankRow> stageRanking(SqliteConnection& reader, int area, int stage, int limit);
    std::vector<Storage::RankRow> weeklyRanking(SqliteConnection& reader, long week, Storage::WeeklyList list,
                                                int limit);

private:
    void add(const CatchTail::Catch& c, int64_t recordNo);

    std::mutex mutex_;
    CatchTail tail_;
    int64_t mark_ = -1;  // the mark the sums start after; -1 until read
    int64_t seen_ = 0;   // the last log row in the sums
    std::chrono::steady_clock::time_point oldest_;
};
