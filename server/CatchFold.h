#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "server/CatchTail.h"
#include "server/SqliteConnection.h"
#include "server/Storage.h"

// Keeps stage_bests and weekly_totals following the catch log of a SQLite store. An upload appends to
// the log only; what was logged after the progress mark (catch_fold) is summed up in memory, and the
// oldest part of it is folded into the two tables in bulk, in the same transaction that moves the
// mark, when the store has a quiet moment or the sums grow too long. So an upload rewrites a share of
// a log page instead of rows all over five b-trees, the log stays the durable truth (rows after the
// mark are summed again after a restart or when another store on the same file moved the mark), and
// every answer adds what is not folded yet, so it is exact. Every call but lock() needs the lock held,
// inside a transaction on the connection it gets.
class CatchFold {
public:
    std::unique_lock<std::mutex> lock() { return std::unique_lock<std::mutex>(mutex_); }

    // Brings the sums up to the log as this transaction sees it.
    bool sync(SqliteConnection& c);
    // Logs one catch and returns the stage's failure count after it; nothing on failure (the
    // transaction is then rolled back and forget() called).
    std::optional<int> logCatch(SqliteConnection& writer, int ownerNo, const Storage::CatchRecord& r,
                                long week, std::time_t now);
    // Catches wait to be folded; overdue when so many wait that a fold should not wait for a quiet moment.
    bool waiting() const { return tail_.catches() > 0; }
    bool overdue() const;
    bool holdsWeek(long week) const { return tail_.weekOwners(week) != nullptr; }
    // Writes the sums of the oldest `catches` waiting (all of them by default) into the tables and moves
    // the mark; folded() after the commit, forget() after a rollback.
    bool fold(SqliteConnection& writer, long catches = -1);
    void folded();
    void forget();

    std::vector<Storage::RankRow> stageRanking(SqliteConnection& reader, int area, int stage, int limit);
    std::vector<Storage::RankRow> weeklyRanking(SqliteConnection& reader, long week, Storage::WeeklyList list,
                                                int limit);

private:
    // Sums the log rows after `after`, at most `most` of them (all when negative); the last row's number
    // in `last`.
    static bool readLog(SqliteConnection& c, int64_t after, long most, CatchTail& into, int64_t& last);
    bool nicknames(SqliteConnection& reader, std::vector<Storage::RankRow>& rows);

    std::mutex mutex_;
    CatchTail tail_;
    int64_t mark_ = -1;  // the mark the sums start after; -1 until read
    int64_t seen_ = 0;   // the last log row in the sums
    CatchTail folding_;  // what fold() wrote, taken out of the sums by folded()
    int64_t foldingEnd_ = 0;
};
