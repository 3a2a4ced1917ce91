#include "server/CatchFold.h"

#include <algorithm>

namespace {

// Bigger folds share more pages between catches; smaller ones keep the sums that every answer adds
// short. Either bound folds.
constexpr long kFoldCatches = 4096;
constexpr std::chrono::milliseconds kFoldAge{500};

std::vector<Storage::RankRow> ranked(std::vector<Storage::RankRow> rows, int limit) {
    std::sort(rows.begin(), rows.end(), [](const Storage::RankRow& a, const Storage::RankRow& b) {
        return a.score != b.score ? a.score > b.score : a.ownerNo < b.ownerNo;
    });
    if (rows.size() > static_cast<size_t>(limit)) rows.resize(static_cast<size_t>(limit));
    return rows;
}

std::vector<Storage::RankRow> rankRows(SqliteStatement& statement) {
    std::vector<Storage::RankRow> rows;
    while (statement.step())
        rows.push_back({statement.integer(0), static_cast<int>(statement.integer(1)), statement.text(2)});
    statement.reset();
    return rows;
}

}  // namespace

bool CatchFold::sync(SqliteConnection& c) {
    auto& markRead = c.statement("SELECT folded_record_no FROM catch_fold");
    if (!markRead.step()) return false;
    int64_t mark = markRead.integer(0);
    markRead.reset();
    // Another store folded (or this one forgot): sum again from its mark.
    if (mark != mark_) {
        tail_.clear();
        mark_ = mark;
        seen_ = mark;
    }
    auto& rows = c.statement(
        "SELECT record_no, owner_no, area_no, stage_no, week, point, shipment, point_record, shipment_record"
        " FROM records WHERE record_no > ? ORDER BY record_no");
    rows.bind(1, seen_);
    while (rows.step())
        add({static_cast<int>(rows.integer(1)), static_cast<int>(rows.integer(2)),
             static_cast<int>(rows.integer(3)), static_cast<long>(rows.integer(4)), rows.integer(5),
             rows.integer(6), rows.integer(7), rows.integer(8)},
            rows.integer(0));
    bool ok = rows.done();
    rows.reset();
    return ok;
}

void CatchFold::add(const CatchTail::Catch& c, int64_t recordNo) {
    if (tail_.catches() == 0) oldest_ = std::chrono::steady_clock::now();
    tail_.add(c);
    seen_ = recordNo;
}

std::optional<int> CatchFold::logCatch(SqliteConnection& writer, int ownerNo, const Storage::CatchRecord& r,
                                       long week, std::time_t now) {
    // The folded run of failures matters only until a catch in the sums ends it.
    int foldedFailures = 0;
    const CatchTail::StageChange* before = tail_.stage(r.area, r.stage, ownerNo);
    if (!before || !before->caught) {
        auto& stored = writer.statement(
            "SELECT fail_count FROM stage_bests WHERE owner_no = ? AND area_no = ? AND stage_no = ?");
        stored.bind(1, int64_t{ownerNo}).bind(2, int64_t{r.area}).bind(3, int64_t{r.stage});
        bool found = stored.step();
        if (found) foldedFailures = static_cast<int>(stored.integer(0));
        bool ok = found || stored.done();
        stored.reset();
        if (!ok) return std::nullopt;
    }
    auto& log = writer.statement(
        "INSERT INTO records (owner_no, area_no, stage_no, point, shipment, point_record, shipment_record,"
        " status_info, created, week) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING record_no");
    log.bind(1, int64_t{ownerNo}).bind(2, int64_t{r.area}).bind(3, int64_t{r.stage}).bind(4, r.point);
    log.bind(5, r.shipment).bind(6, r.pointRecord).bind(7, r.shipmentRecord);
    log.bind(8, int64_t{r.statusInfo}).bind(9, int64_t{now}).bind(10, int64_t{week});
    if (!log.step()) return std::nullopt;
    int64_t recordNo = log.integer(0);
    if (!log.run()) return std::nullopt;
    add({ownerNo, r.area, r.stage, week, r.point, r.shipment, r.pointRecord, r.shipmentRecord}, recordNo);
    return CatchTail::failuresAfter(foldedFailures, *tail_.stage(r.area, r.stage, ownerNo));
}

bool CatchFold::due() const {
    return tail_.catches() >= kFoldCatches ||
           (tail_.catches() > 0 && std::chrono::steady_clock::now() - oldest_ >= kFoldAge);
}

bool CatchFold::fold(SqliteConnection& writer) {
    auto& best = writer.statement(
        "INSERT INTO stage_bests (owner_no, area_no, stage_no, best_point, best_shipment, fail_count)"
        " VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (owner_no, area_no, stage_no) DO UPDATE SET"
        " best_point = MAX(stage_bests.best_point, excluded.best_point),"
        " best_shipment = MAX(stage_bests.best_shipment, excluded.best_shipment),"
        " fail_count = CASE WHEN ? THEN excluded.fail_count ELSE stage_bests.fail_count + "
        "excluded.fail_count END");
    for (const auto& [key, change] : tail_.stages()) {
        best.bind(1, int64_t{key.owner}).bind(2, int64_t{key.area}).bind(3, int64_t{key.stage});
        best.bind(4, change.bestPoint).bind(5, change.bestShipment).bind(6, int64_t{change.trailingFailures});
        best.bind(7, int64_t{change.caught ? 1 : 0});
        if (!best.run()) return false;
    }
    auto& totals = writer.statement(
        "INSERT INTO weekly_totals (week, owner_no, sum_point, sum_shipment) VALUES (?, ?, ?, ?)"
        " ON CONFLICT (week, owner_no) DO UPDATE SET sum_point = weekly_totals.sum_point + "
        "excluded.sum_point,"
        " sum_shipment = weekly_totals.sum_shipment + excluded.sum_shipment");
    for (const auto& [key, change] : tail_.weeks()) {
        totals.bind(1, int64_t{key.week}).bind(2, int64_t{key.owner}).bind(3, change.points);
        totals.bind(4, change.shipments);
        if (!totals.run()) return false;
    }
    auto& mark = writer.statement("UPDATE catch_fold SET folded_record_no = ?");
    mark.bind(1, seen_);
    return mark.run();
}

void CatchFold::folded() {
    tail_.clear();
    mark_ = seen_;
}

void CatchFold::forget() {
    tail_.clear();
    mark_ = -1;
}

std::vector<Storage::RankRow> CatchFold::stageRanking(SqliteConnection& reader, int area, int stage,
                                                      int limit) {
    auto& top = reader.statement(
        "SELECT b.best_point, b.owner_no, o.nickname FROM stage_bests b JOIN owners o ON o.owner_no = "
        "b.owner_no"
        " WHERE b.area_no = ? AND b.stage_no = ? ORDER BY b.best_point DESC, b.owner_no LIMIT ?");
    top.bind(1, int64_t{area}).bind(2, int64_t{stage}).bind(3, int64_t{limit});
    std::vector<Storage::RankRow> rows = rankRows(top);
    // Sums only raise bests: the ranking is the folded top with the owners the sums name put in.
    std::map<int, CatchTail::StageChange> changed = tail_.stageOwners(area, stage);
    for (auto& row : rows) {
        auto it = changed.find(row.ownerNo);
        if (it == changed.end()) continue;
        row.score = std::max(row.score, it->second.bestPoint);
        changed.erase(it);
    }
    auto& one = reader.statement(
        "SELECT MAX(COALESCE(b.best_point, ?), ?), o.owner_no, o.nickname FROM owners o LEFT JOIN "
        "stage_bests b"
        " ON b.owner_no = o.owner_no AND b.area_no = ? AND b.stage_no = ? WHERE o.owner_no = ?");
    for (const auto& [owner, change] : changed) {
        one.bind(1, change.bestPoint)
            .bind(2, change.bestPoint)
            .bind(3, int64_t{area})
            .bind(4, int64_t{stage});
        one.bind(5, int64_t{owner});
        for (auto& row : rankRows(one)) rows.push_back(std::move(row));
    }
    return ranked(std::move(rows), limit);
}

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
    // Totals only grow (no catch pays less than nothing), so the same holds as for stage bests.
    std::map<int, CatchTail::WeekChange> changed = tail_.weekOwners(week);
    auto delta = [&](const CatchTail::WeekChange& c) { return points ? c.points : c.shipments; };
    for (auto& row : rows) {
        auto it = changed.find(row.ownerNo);
        if (it == changed.end()) continue;
        row.score += delta(it->second);
        changed.erase(it);
    }
    auto& one = reader.statement(
        points ? "SELECT COALESCE(w.sum_point, 0) + ?, o.owner_no, o.nickname FROM owners o LEFT JOIN "
                 "weekly_totals w"
                 " ON w.owner_no = o.owner_no AND w.week = ? WHERE o.owner_no = ?"
               : "SELECT COALESCE(w.sum_shipment, 0) + ?, o.owner_no, o.nickname FROM owners o LEFT JOIN"
                 " weekly_totals w ON w.owner_no = o.owner_no AND w.week = ? WHERE o.owner_no = ?");
    for (const auto& [owner, change] : changed) {
        one.bind(1, delta(change)).bind(2, int64_t{week}).bind(3, int64_t{owner});
        for (auto& row : rankRows(one)) rows.push_back(std::move(row));
    }
    return ranked(std::move(rows), limit);
}
