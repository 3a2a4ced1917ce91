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

    // A fold runs in the writer's transaction without the lock, so readers go on meanwhile: nextSlice()
    // (locked, after sync) says where it starts, write() (unlocked) sums the oldest `catches` waiting
    // (all when negative) from the log, writes them into the tables and moves the mark, committing()
    // (locked) hands the slice over before the commit, and folded() or notFolded() (locked) after it.
    // A reader that sees the moved mark before folded() takes the slice out of the sums itself.
    struct Slice {
        CatchTail sums;
        int64_t after = 0;
        int64_t end = 0;
    };
    Slice nextSlice() const;
    static bool write(SqliteConnection& writer, Slice& slice, long catches);
    void committing(Slice slice);
    void folded();
    void notFolded();
    // All of it, with the lock held throughout; then commit and folded() or notFolded().
    bool foldAll(SqliteConnection& writer);
    // After a failed transaction: everything is summed again from the log.
    void forget();

    std::vector<Storage::RankRow> stageRanking(SqliteConnection& reader, int area, int stage, int limit);
    std::vector<Storage::RankRow> weeklyRanking(SqliteConnection& reader, long week, Storage::WeeklyList list,
                                                int limit);

private:
    // Sums the log rows after `after`, at most `most` of them (all when negative); the last row's number
    // in `last`.
    static bool readLog(SqliteConnection& c, int64_t after, long most, CatchTail& into, int64_t& last);
    bool nicknames(SqliteConnection& reader, std::vector<Storage::RankRow>& rows);

    void takeOut(const Slice& slice);

    std::mutex mutex_;
    CatchTail tail_;
    int64_t mark_ = -1;  // the mark the sums start after; -1 until read
    int64_t seen_ = 0;   // the last log row in the sums
    std::optional<Slice> pending_;
};
