/*
 * Sums the catches logged after a stored mark in memory, folds them into the best and total tables
 * in bulk, and answers rankings from both together. A transaction calls `sync` first, which brings
 * the sums in line with the mark and the log it sees; logging and rankings then build on those
 * sums. A fold reads its slice from the log again rather than from the sums, and the slice leaves
 * the sums once the moved mark is visible or the commit is reported. Each row must count once,
 * either in the tables or in the sums, since totals and failure counts are added up.
 */
#include "server/CatchFold.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Past this many catches waiting, folds stop waiting for a quiet moment: it bounds the sums' memory
// (about 100 bytes a catch) and what a restart sums again from the log.
constexpr long kFoldBacklog = 1L << 19;

// Equal scores go to the smaller owner number, so 500 of owner 3 stands before 500 of owner 7.
// This must match the ORDER BY of the ranking queries, or merged rows would be cut at a different
// place than the folded ones.
bool ahead(const Storage::RankRow& a, const Storage::RankRow& b) {
    return a.score != b.score ? a.score > b.score : a.ownerNo < b.ownerNo;
}

// Sorts just the part that is kept; a limit beyond the row count keeps all rows.
std::vector<Storage::RankRow> ranked(std::vector<Storage::RankRow> rows, int limit) {
    const auto kept = std::min(rows.size(), static_cast<size_t>(limit));
    std::partial_sort(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(kept), rows.end(), ahead);
    rows.resize(kept);
    return rows;
}

// Expects the columns score, owner number and nickname, in that order.
std::vector<Storage::RankRow> rankRows(SqliteStatement& statement) {
    std::vector<Storage::RankRow> rows;
    while (statement.step())
        rows.push_back({statement.integer(0), static_cast<int>(statement.integer(1)), statement.text(2)});
    statement.reset();
    return rows;
}

}  // namespace

// Rows are added in log order, because a run of failures depends on what came last. With no rows
// `last` keeps its value, so the callers' position stays where it was.
bool CatchFold::readLog(SqliteConnection& c, int64_t after, long most, CatchTail& into, int64_t& last) {
    auto& rows = c.statement(
        "SELECT record_no, owner_no, area_no, stage_no, week, point, shipment, point_record, shipment_record"
        " FROM records WHERE record_no > ? ORDER BY record_no LIMIT ?");
    // SQLite takes a negative LIMIT as no limit, which is how -1 reads the whole rest of the log.
    rows.bind(1, after).bind(2, int64_t{most});
    while (rows.step()) {
        last = rows.integer(0);
        into.add({static_cast<int>(rows.integer(1)), static_cast<int>(rows.integer(2)),
                  static_cast<int>(rows.integer(3)), static_cast<long>(rows.integer(4)), rows.integer(5),
                  rows.integer(6), rows.integer(7), rows.integer(8)},
                 last);
    }
    // The loop also ends when a step fails; `done` tells the end of the rows from an error.
    bool ok = rows.done();
    rows.reset();
    return ok;
}

bool CatchFold::sync(SqliteConnection& c) {
    auto& markRead = c.statement("SELECT folded_record_no FROM catch_fold");
    if (!markRead.step()) return false;
    int64_t mark = markRead.integer(0);
    markRead.reset();
    // This transaction already sees the tables with the slice folded in, though `folded` has not
    // run yet. Taking the slice out here keeps it from counting twice, and moves `mark_` so that
    // the full summing below is not needed.
    if (pending_ && mark == pending_->end) {
        takeOut(*pending_);
        pending_.reset();
    }
    // Another store folded (or this one forgot): sum again from its mark.
    if (mark != mark_) {
        tail_.clear();
        pending_.reset();
        mark_ = mark;
        seen_ = mark;
    }
    // Reads just what was logged since the last call, or everything after the mark when the sums
    // were cleared above.
    return readLog(c, seen_, -1, tail_, seen_);
}

// Needs `sync` earlier in the same transaction: `seen_` jumps to the new row, so rows of others
// logged before it and not summed yet would be passed over.
std::optional<int> CatchFold::logCatch(SqliteConnection& writer, int ownerNo, const Storage::CatchRecord& r,
                                       long week, std::time_t now) {
    // The folded run of failures matters only until a catch in the sums ends it.
    int foldedFailures = 0;
    const CatchTail::StageChange* before = tail_.stage(r.area, r.stage, ownerNo);
    if (!before || !before->caught) {
        auto& stored = writer.statement(
            "SELECT fail_count FROM stage_bests WHERE owner_no = ? AND area_no = ? AND stage_no = ?");
        stored.bind(1, int64_t{ownerNo}).bind(2, int64_t{r.area}).bind(3, int64_t{r.stage});
        // An owner without a row for this stage starts from 0 failures; only a failed read gives
        // up.
        bool found = stored.step();
        if (found) foldedFailures = static_cast<int>(stored.integer(0));
        bool ok = found || stored.done();
        stored.reset();
        if (!ok) return std::nullopt;
    }
    auto& log = writer.statement(
        "INSERT INTO records (owner_no, area_no, stage_no, point, shipment, point_record, shipment_record,"
        " status_info, created, week) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    log.bind(1, int64_t{ownerNo}).bind(2, int64_t{r.area}).bind(3, int64_t{r.stage}).bind(4, r.point);
    log.bind(5, r.shipment).bind(6, r.pointRecord).bind(7, r.shipmentRecord);
    log.bind(8, int64_t{r.statusInfo}).bind(9, int64_t{now}).bind(10, int64_t{week});
    if (!log.run()) return std::nullopt;
    // The next `sync` reads after this row, so the catch added here is not summed a second time.
    seen_ = writer.lastInsertRowid();
    const auto& after = tail_.add(
        {ownerNo, r.area, r.stage, week, r.point, r.shipment, r.pointRecord, r.shipmentRecord}, seen_);
    return CatchTail::failuresAfter(foldedFailures, after);
}

bool CatchFold::overdue() const {
    return tail_.catches() >= kFoldBacklog;
}

// The end starts at the mark too, so a slice that finds no rows writes the mark back unchanged.
CatchFold::Slice CatchFold::nextSlice() const {
    Slice slice;
    slice.after = mark_;
    slice.end = mark_;
    return slice;
}

// Touches no member, which lets it run without the lock. It stops at the first failed statement
// with part of the work done, so on false the caller has to roll the transaction back.
bool CatchFold::write(SqliteConnection& writer, Slice& slice, long catches) {
    if (!readLog(writer, slice.after, catches, slice.sums, slice.end)) return false;
    // Bests take the larger value, while failures depend on the seventh parameter, whether the
    // slice holds a catch. With 3 failures stored and 2 trailing in the slice, the count becomes 5
    // without a catch and 2 with one, since a catch ends the stored run.
    auto& best = writer.statement(
        "INSERT INTO stage_bests (owner_no, area_no, stage_no, best_point, best_shipment, fail_count)"
        " VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (owner_no, area_no, stage_no) DO UPDATE SET"
        " best_point = MAX(stage_bests.best_point, excluded.best_point),"
        " best_shipment = MAX(stage_bests.best_shipment, excluded.best_shipment),"
        " fail_count = CASE WHEN ? THEN excluded.fail_count ELSE stage_bests.fail_count + "
        "excluded.fail_count END");
    for (const auto& [id, stage] : slice.sums.stages()) {
        for (const auto& [owner, change] : stage.owners) {
            best.bind(1, int64_t{owner}).bind(2, int64_t{id.area}).bind(3, int64_t{id.stage});
            best.bind(4, change.bestPoint).bind(5, change.bestShipment);
            best.bind(6, int64_t{change.trailingFailures}).bind(7, int64_t{change.caught ? 1 : 0});
            if (!best.run()) return false;
        }
    }
    // Totals are added, not compared, so folding the same rows twice would inflate them; the mark
    // below moves in the same transaction to prevent that.
    auto& totals = writer.statement(
        "INSERT INTO weekly_totals (week, owner_no, sum_point, sum_shipment) VALUES (?, ?, ?, ?)"
        " ON CONFLICT (week, owner_no) DO UPDATE SET sum_point = weekly_totals.sum_point + "
        "excluded.sum_point,"
        " sum_shipment = weekly_totals.sum_shipment + excluded.sum_shipment");
    for (const auto& [week, owners] : slice.sums.weeks()) {
        for (const auto& [owner, change] : owners) {
            totals.bind(1, int64_t{week}).bind(2, int64_t{owner}).bind(3, change.points);
            totals.bind(4, change.shipments);
            if (!totals.run()) return false;
        }
    }
    auto& mark = writer.statement("UPDATE catch_fold SET folded_record_no = ?");
    mark.bind(1, slice.end);
    return mark.run();
}

// Once the commit is visible, a reader without this slice would find an unknown mark and sum the
// log again from there.
void CatchFold::committing(Slice slice) {
    pending_ = std::move(slice);
}

void CatchFold::takeOut(const Slice& slice) {
    // A slice that reaches the last summed row covers all of the sums, so they are emptied instead
    // of subtracted; otherwise the later catches stay.
    if (slice.end >= seen_)
        tail_.clear();
    else
        tail_.remove(slice.sums, slice.end);
    mark_ = slice.end;
}

void CatchFold::folded() {
    // Nothing is pending when a reader's `sync` has already taken the slice out.
    if (pending_) takeOut(*pending_);
    pending_.reset();
}

void CatchFold::notFolded() {
    // The sums were never reduced and `mark_` did not move, so dropping the slice is enough.
    pending_.reset();
}

bool CatchFold::foldAll(SqliteConnection& writer) {
    Slice slice = nextSlice();
    // Reads every row after the mark, with no bound on the number.
    if (!write(writer, slice, -1)) return false;
    committing(std::move(slice));
    return true;
}

void CatchFold::forget() {
    tail_.clear();
    pending_.reset();
    // Stands for an unread mark, so the next `sync` finds a different one, resets `seen_` to it
    // and sums again.
    mark_ = -1;
}

// Fills in the names of rows that came from the sums; rows from the queries already carry theirs.
// An owner missing from the owners table is dropped, as the queries' JOIN would do, so the list
// can end up shorter than its limit.
bool CatchFold::nicknames(SqliteConnection& reader, std::vector<Storage::RankRow>& rows) {
    auto& name = reader.statement("SELECT nickname FROM owners WHERE owner_no = ?");
    for (auto it = rows.begin(); it != rows.end();) {
        if (!it->nickname.empty()) {
            ++it;
            continue;
        }
        name.bind(1, int64_t{it->ownerNo});
        bool found = name.step();
        if (found) it->nickname = name.text(0);
        bool ok = found || name.done();
        name.reset();
        if (!ok) return false;
        it = found ? it + 1 : rows.erase(it);
    }
    return true;
}

// Sums only raise bests, so the ranking is the folded top with the owners the sums name put in. An
// owner off a full folded top has a folded best behind its last row, so it enters only with a best
// from the sums, which is then its best; off a short top it has no folded best at all. Either way
// its score is known without reading its row, and only the stage's best few in the sums can enter;
// only the nicknames of those that enter are read.
std::vector<Storage::RankRow> CatchFold::stageRanking(SqliteConnection& reader, int area, int stage,
                                                      int limit) {
    auto& top = reader.statement(
        "SELECT b.best_point, b.owner_no, o.nickname FROM stage_bests b JOIN owners o ON o.owner_no = "
        "b.owner_no"
        " WHERE b.area_no = ? AND b.stage_no = ? ORDER BY b.best_point DESC, b.owner_no LIMIT ?");
    top.bind(1, int64_t{area}).bind(2, int64_t{stage}).bind(3, int64_t{limit});
    std::vector<Storage::RankRow> rows = rankRows(top);
    const CatchTail::StageOwners* changed = tail_.stageOwners(area, stage);
    if (!changed) return rows;
    const bool full = rows.size() == static_cast<size_t>(limit);
    // Copied before the scores below are raised, because the bound on unlisted owners is the
    // folded last row. With folded bests 90, 80 and 70 and a limit of 3, an unlisted owner with 75
    // in the sums is offered and one with 60 is not.
    const Storage::RankRow last = full ? rows.back() : Storage::RankRow{};
    std::unordered_set<int> listed;
    for (auto& row : rows) {
        listed.insert(row.ownerNo);
        auto it = changed->owners.find(row.ownerNo);
        if (it != changed->owners.end()) row.score = std::max(row.score, it->second.bestPoint);
    }
    auto offer = [&](int64_t best, int owner) {
        Storage::RankRow row{best, owner, ""};
        if (!listed.count(owner) && (!full || ahead(row, last))) rows.push_back(std::move(row));
    };
    // An owner outside the kept bests has at least `limit` owners in front, so the short list is
    // enough; a larger limit has to go through all owners.
    if (static_cast<size_t>(limit) <= CatchTail::TopBests::kKept) {
        for (const auto& [best, owner] : changed->top.order()) offer(best, owner);
    } else {
        for (const auto& [owner, change] : changed->owners) offer(change.bestPoint, owner);
    }
    rows = ranked(std::move(rows), limit);
    // A failed name lookup gives an empty list rather than rows without names.
    if (!nicknames(reader, rows)) return {};
    return rows;
}

// Totals only grow (no catch pays less than nothing). An owner off a short folded top has no folded
// total, so the sums are its total; off a full one its folded total is at most the last row's, so it
// is read only while that bound could still enter, the biggest sums first.
std::vector<Storage::RankRow> CatchFold::weeklyRanking(SqliteConnection& reader, long week,
                                                       Storage::WeeklyList list, int limit) {
    const bool points = list == Storage::WeeklyList::Points;
    auto& top = reader.statement(
        points ? "SELECT w.sum_point, w.owner_no, o.nickname FROM weekly_totals w JOIN owners o"
                 " ON o.owner_no = w.owner_no WHERE w.week = ? ORDER BY w.sum_point DESC, w.owner_no LIMIT ?"
               : "SELECT w.sum_shipment, w.owner_no, o.nickname FROM weekly_totals w JOIN owners o"
                 " ON o.owner_no = w.owner_no WHERE w.week = ? ORDER BY w.sum_shipment DESC, w.owner_no "
                 "LIMIT ?");
    top.bind(1, int64_t{week}).bind(2, int64_t{limit});
    std::vector<Storage::RankRow> rows = rankRows(top);
    const CatchTail::WeekOwners* changed = tail_.weekOwners(week);
    if (!changed) return rows;
    auto delta = [&](const CatchTail::WeekChange& c) { return points ? c.points : c.shipments; };
    const bool full = rows.size() == static_cast<size_t>(limit);
    // Taken before the sums are added, since it bounds the folded totals of the owners off the
    // list.
    const int64_t lastScore = full ? rows.back().score : 0;
    std::unordered_set<int> listed;
    for (auto& row : rows) {
        listed.insert(row.ownerNo);
        auto it = changed->find(row.ownerNo);
        if (it != changed->end()) row.score += delta(it->second);
    }
    if (!full) {
        for (const auto& [owner, change] : *changed)
            if (!listed.count(owner)) rows.push_back({delta(change), owner, ""});
        rows = ranked(std::move(rows), limit);
        if (!nicknames(reader, rows)) return {};
        return rows;
    }
    // The added sums can change the order, and the last row must be the lowest before it serves as
    // the bar to beat.
    rows = ranked(std::move(rows), limit);
    std::vector<Storage::RankRow> others;
    // `score` holds just the owner's unfolded sum for now. The comparison admits equality because
    // a tie can still be won by the smaller owner number.
    for (const auto& [owner, change] : *changed)
        if (!listed.count(owner) && lastScore + delta(change) >= rows.back().score)
            others.push_back({delta(change), owner, ""});
    std::sort(others.begin(), others.end(), ahead);
    // Adds the folded total, or 0 without one, to the unfolded sum, and brings the nickname along,
    // so this path needs no name lookup.
    auto& one = reader.statement(
        points ? "SELECT COALESCE(w.sum_point, 0) + ?, o.owner_no, o.nickname FROM owners o LEFT JOIN "
                 "weekly_totals w"
                 " ON w.owner_no = o.owner_no AND w.week = ? WHERE o.owner_no = ?"
               : "SELECT COALESCE(w.sum_shipment, 0) + ?, o.owner_no, o.nickname FROM owners o LEFT JOIN"
                 " weekly_totals w ON w.owner_no = o.owner_no AND w.week = ? WHERE o.owner_no = ?");
    for (const auto& other : others) {
        // The bar never falls and the sums come in falling order, so no later owner can enter
        // either. With folded totals 100, 90 and 80, a sum of 5 may reach 85 and is read; if its
        // folded total is 78 it enters with 83, and a following sum of 2 reaches at most 82 and
        // ends the loop.
        if (lastScore + other.score < rows.back().score) break;
        one.bind(1, other.score).bind(2, int64_t{week}).bind(3, int64_t{other.ownerNo});
        std::vector<Storage::RankRow> exact = rankRows(one);
        if (exact.empty() || !ahead(exact.front(), rows.back())) continue;
        // The newcomer takes the last place, which keeps the list at its limit, and the sort puts
        // the new lowest row last for the next comparison.
        rows.back() = std::move(exact.front());
        std::sort(rows.begin(), rows.end(), ahead);
    }
    return rows;
}
