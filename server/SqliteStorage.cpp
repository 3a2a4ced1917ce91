#include "server/SqliteStorage.h"

#include <cstdio>

namespace {

// The per-owner tables are keyed by their primary key alone (WITHOUT ROWID): one b-tree fewer for every
// upload to rewrite.
const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS owners (owner_no INTEGER PRIMARY KEY AUTOINCREMENT, nickname TEXT NOT NULL,"
    " uuid TEXT NOT NULL, key_hash TEXT NOT NULL, created BIGINT NOT NULL, last_seen BIGINT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS owners_device ON owners (uuid, key_hash)",
    "CREATE TABLE IF NOT EXISTS records (record_no INTEGER PRIMARY KEY, owner_no INTEGER NOT NULL,"
    " area_no INTEGER NOT NULL, stage_no INTEGER NOT NULL, point BIGINT NOT NULL, shipment BIGINT NOT NULL,"
    " point_record BIGINT NOT NULL, shipment_record BIGINT NOT NULL, status_info INTEGER NOT NULL,"
    " created BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS stage_bests (owner_no INTEGER NOT NULL, area_no INTEGER NOT NULL,"
    " stage_no INTEGER NOT NULL, best_point BIGINT NOT NULL, best_shipment BIGINT NOT NULL,"
    " fail_count INTEGER NOT NULL, PRIMARY KEY (owner_no, area_no, stage_no)) WITHOUT ROWID",
    "CREATE INDEX IF NOT EXISTS stage_bests_rank ON stage_bests (area_no, stage_no, best_point DESC,"
    " owner_no)",
    "CREATE TABLE IF NOT EXISTS weekly_totals (week INTEGER NOT NULL, owner_no INTEGER NOT NULL,"
    " sum_point BIGINT NOT NULL, sum_shipment BIGINT NOT NULL, PRIMARY KEY (week, owner_no)) WITHOUT ROWID",
    "CREATE INDEX IF NOT EXISTS weekly_totals_point ON weekly_totals (week, sum_point DESC, owner_no)",
    "CREATE INDEX IF NOT EXISTS weekly_totals_shipment ON weekly_totals (week, sum_shipment DESC, owner_no)",
    "CREATE TABLE IF NOT EXISTS weekly_results (week INTEGER NOT NULL, owner_no INTEGER NOT NULL,"
    " point_rank INTEGER NOT NULL, shipment_rank INTEGER NOT NULL, delivered INTEGER NOT NULL,"
    " PRIMARY KEY (week, owner_no))",
};

// Frequent small checkpoints keep the log short, so its file is rewritten in place instead of growing.
constexpr std::chrono::milliseconds kCheckpointInterval{100};

// Rolls back unless committed, so every early return leaves nothing behind.
class Transaction {
public:
    explicit Transaction(SqliteConnection& c) : c_(c), open_(c.exec("BEGIN IMMEDIATE")) {}
    ~Transaction() {
        if (open_) c_.exec("ROLLBACK");
    }
    bool began() const { return open_; }
    bool commit() {
        if (!open_) return false;
        open_ = false;
        if (c_.exec("COMMIT")) return true;
        c_.exec("ROLLBACK");
        return false;
    }

private:
    SqliteConnection& c_;
    bool open_;
};

}  // namespace

// Hands a pooled read connection back when the read is over.
class SqliteStorage::Reader {
public:
    explicit Reader(SqliteStorage& s) : s_(s), c_(s.acquireReader()) {}
    ~Reader() {
        if (c_) s_.releaseReader(std::move(c_));
    }
    SqliteConnection* operator->() { return c_.get(); }
    explicit operator bool() const { return c_ != nullptr; }

private:
    SqliteStorage& s_;
    std::unique_ptr<SqliteConnection> c_;
};

std::unique_ptr<SqliteStorage> SqliteStorage::open(const std::string& path) {
    auto writer = SqliteConnection::open(path);
    if (!writer) return nullptr;
    // Uploads touch index pages all over the file; keeping them in the writer's own cache saves a read
    // from the log or the file for nearly every statement.
    writer->exec("PRAGMA cache_size=-262144");
    for (const char* sql : kSchema)
        if (!writer->exec(sql)) return nullptr;
    return std::unique_ptr<SqliteStorage>(new SqliteStorage(path, std::move(writer)));
}

SqliteStorage::SqliteStorage(std::string path, std::unique_ptr<SqliteConnection> writer)
    : path_(std::move(path)), writer_(std::move(writer)) {
    checkpointer_ = std::thread([this] { checkpointLoop(); });
    catchWriter_ = std::thread([this] { catchWriterLoop(); });
}

SqliteStorage::~SqliteStorage() {
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        stopWriting_ = true;
    }
    queueFilled_.notify_all();
    catchWriter_.join();
    {
        std::lock_guard<std::mutex> lock(checkpointMutex_);
        stopping_ = true;
    }
    checkpointWake_.notify_all();
    checkpointer_.join();
}

void SqliteStorage::checkpointLoop() {
    auto connection = SqliteConnection::open(path_);
    std::unique_lock<std::mutex> lock(checkpointMutex_);
    while (!stopping_) {
        checkpointWake_.wait_for(lock, kCheckpointInterval);
        if (connection) connection->exec("PRAGMA wal_checkpoint(PASSIVE)");
    }
}

std::unique_ptr<SqliteConnection> SqliteStorage::acquireReader() {
    {
        std::lock_guard<std::mutex> lock(readersMutex_);
        if (!idleReaders_.empty()) {
            auto c = std::move(idleReaders_.back());
            idleReaders_.pop_back();
            return c;
        }
    }
    return SqliteConnection::open(path_);
}

void SqliteStorage::releaseReader(std::unique_ptr<SqliteConnection> connection) {
    std::lock_guard<std::mutex> lock(readersMutex_);
    idleReaders_.push_back(std::move(connection));
}

std::optional<int> SqliteStorage::createOwner(const std::string& nickname, const std::string& uuid,
                                              const std::string& keyHash, std::time_t now) {
    std::lock_guard<std::mutex> lock(writerMutex_);
    Transaction tx(*writer_);
    if (!tx.began()) return std::nullopt;
    auto& known = writer_->statement(
        "SELECT owner_no FROM owners WHERE uuid = ? AND key_hash = ? ORDER BY owner_no LIMIT 1");
    known.bind(1, uuid).bind(2, keyHash);
    if (known.step()) {
        int64_t ownerNo = known.integer(0);
        known.reset();
        return static_cast<int>(ownerNo);
    }
    if (!known.done()) return std::nullopt;
    auto& insert = writer_->statement(
        "INSERT INTO owners (nickname, uuid, key_hash, created, last_seen) VALUES (?, ?, ?, ?, ?)"
        " RETURNING owner_no");
    insert.bind(1, nickname).bind(2, uuid).bind(3, keyHash).bind(4, int64_t{now}).bind(5, int64_t{now});
    if (!insert.step()) return std::nullopt;
    int64_t ownerNo = insert.integer(0);
    if (!insert.run() || ownerNo <= 0 || ownerNo >= kOwnerNoLimit) return std::nullopt;
    if (!tx.commit()) return std::nullopt;
    return static_cast<int>(ownerNo);
}

std::optional<std::string> SqliteStorage::ownerKeyHash(int ownerNo) {
    Reader reader(*this);
    if (!reader) return std::nullopt;
    auto& select = reader->statement("SELECT key_hash FROM owners WHERE owner_no = ?");
    select.bind(1, int64_t{ownerNo});
    std::optional<std::string> hash;
    if (select.step()) hash = select.text(0);
    select.reset();
    return hash;
}

bool SqliteStorage::renameOwner(int ownerNo, const std::string& nickname, std::time_t now) {
    std::lock_guard<std::mutex> lock(writerMutex_);
    Transaction tx(*writer_);
    if (!tx.began()) return false;
    auto& update = writer_->statement("UPDATE owners SET nickname = ?, last_seen = ? WHERE owner_no = ?");
    update.bind(1, nickname).bind(2, int64_t{now}).bind(3, int64_t{ownerNo});
    if (!update.run()) return false;
    auto& check = writer_->statement("SELECT nickname FROM owners WHERE owner_no = ?");
    check.bind(1, int64_t{ownerNo});
    bool found = check.step();
    check.reset();
    return found && tx.commit();
}

std::optional<int> SqliteStorage::recordCatch(int ownerNo, const CatchRecord& r, long week, std::time_t now) {
    PendingCatch mine{ownerNo, &r, week, now, std::nullopt, false, {}};
    std::unique_lock<std::mutex> lock(queueMutex_);
    if (stopWriting_) return std::nullopt;
    queue_.push_back(&mine);
    queueFilled_.notify_one();
    mine.answered.wait(lock, [&] { return mine.done; });
    return mine.failCount;
}

void SqliteStorage::catchWriterLoop() {
    std::vector<PendingCatch*> batch;
    std::unique_lock<std::mutex> lock(queueMutex_);
    for (;;) {
        queueFilled_.wait(lock, [&] { return stopWriting_ || !queue_.empty(); });
        // Uploads still queued at shutdown are written before the thread ends.
        if (queue_.empty()) return;
        batch.swap(queue_);
        lock.unlock();
        commitCatches(batch);
        lock.lock();
        // Each waiter is woken alone: a broadcast would wake every waiting upload to check its flag.
        for (PendingCatch* p : batch) {
            p->done = true;
            p->answered.notify_one();
        }
        batch.clear();
    }
}

void SqliteStorage::commitCatches(std::vector<PendingCatch*>& batch) {
    std::lock_guard<std::mutex> lock(writerMutex_);
    Transaction tx(*writer_);
    if (!tx.began()) return;
    for (PendingCatch* p : batch) {
        // A savepoint per upload: one that fails leaves nothing behind and does not sink the others.
        if (!writer_->statement("SAVEPOINT upload").run()) return;
        p->failCount = writeCatch(*p);
        if (!p->failCount) writer_->statement("ROLLBACK TO upload").run();
        if (!writer_->statement("RELEASE upload").run()) {
            for (PendingCatch* q : batch) q->failCount.reset();
            return;
        }
    }
    if (!tx.commit())
        for (PendingCatch* p : batch) p->failCount.reset();
}

std::optional<int> SqliteStorage::writeCatch(const PendingCatch& p) {
    const CatchRecord& r = *p.record;
    const int64_t owner = p.ownerNo;
    const int64_t failed = r.shipment == 0 ? 1 : 0;
    auto& log = writer_->statement(
        "INSERT INTO records (owner_no, area_no, stage_no, point, shipment, point_record, shipment_record,"
        " status_info, created) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    log.bind(1, owner).bind(2, int64_t{r.area}).bind(3, int64_t{r.stage}).bind(4, r.point);
    log.bind(5, r.shipment).bind(6, r.pointRecord).bind(7, r.shipmentRecord);
    log.bind(8, int64_t{r.statusInfo}).bind(9, int64_t{p.now});
    if (!log.run()) return std::nullopt;

    // A catch resets the run of failures; a failed catch extends it.
    auto& best = writer_->statement(
        "INSERT INTO stage_bests (owner_no, area_no, stage_no, best_point, best_shipment, fail_count)"
        " VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (owner_no, area_no, stage_no) DO UPDATE SET"
        " best_point = CASE WHEN excluded.best_point > stage_bests.best_point"
        "   THEN excluded.best_point ELSE stage_bests.best_point END,"
        " best_shipment = CASE WHEN excluded.best_shipment > stage_bests.best_shipment"
        "   THEN excluded.best_shipment ELSE stage_bests.best_shipment END,"
        " fail_count = CASE WHEN excluded.fail_count = 1 THEN stage_bests.fail_count + 1 ELSE 0 END"
        " RETURNING fail_count");
    best.bind(1, owner).bind(2, int64_t{r.area}).bind(3, int64_t{r.stage}).bind(4, r.pointRecord);
    best.bind(5, r.shipmentRecord).bind(6, failed);
    if (!best.step()) return std::nullopt;
    int64_t failCount = best.integer(0);
    if (!best.run()) return std::nullopt;

    auto& weekly = writer_->statement(
        "INSERT INTO weekly_totals (week, owner_no, sum_point, sum_shipment) VALUES (?, ?, ?, ?)"
        " ON CONFLICT (week, owner_no) DO UPDATE SET sum_point = weekly_totals.sum_point + "
        "excluded.sum_point,"
        " sum_shipment = weekly_totals.sum_shipment + excluded.sum_shipment");
    weekly.bind(1, int64_t{p.week}).bind(2, owner).bind(3, r.point).bind(4, r.shipment);
    if (!weekly.run()) return std::nullopt;
    return static_cast<int>(failCount);
}

std::vector<Storage::RankRow> SqliteStorage::rankRows(SqliteStatement& statement) {
    std::vector<RankRow> rows;
    while (statement.step())
        rows.push_back({statement.integer(0), static_cast<int>(statement.integer(1)), statement.text(2)});
    statement.reset();
    return rows;
}

std::vector<Storage::RankRow> SqliteStorage::stageRanking(int area, int stage, int limit) {
    Reader reader(*this);
    if (!reader) return {};
    auto& select = reader->statement(
        "SELECT b.best_point, b.owner_no, o.nickname FROM stage_bests b JOIN owners o ON o.owner_no = "
        "b.owner_no"
        " WHERE b.area_no = ? AND b.stage_no = ? ORDER BY b.best_point DESC, b.owner_no LIMIT ?");
    select.bind(1, int64_t{area}).bind(2, int64_t{stage}).bind(3, int64_t{limit});
    return rankRows(select);
}

std::vector<Storage::RankRow> SqliteStorage::weeklyRanking(long week, WeeklyList list, int limit) {
    Reader reader(*this);
    if (!reader) return {};
    auto& select = reader->statement(
        list == WeeklyList::Points
            ? "SELECT w.sum_point, w.owner_no, o.nickname FROM weekly_totals w JOIN owners o"
              " ON o.owner_no = w.owner_no WHERE w.week = ? ORDER BY w.sum_point DESC, w.owner_no LIMIT ?"
            : "SELECT w.sum_shipment, w.owner_no, o.nickname FROM weekly_totals w JOIN owners o"
              " ON o.owner_no = w.owner_no WHERE w.week = ? ORDER BY w.sum_shipment DESC, w.owner_no LIMIT "
              "?");
    select.bind(1, int64_t{week}).bind(2, int64_t{limit});
    return rankRows(select);
}

std::optional<Storage::WeeklyPlaces> SqliteStorage::takeWeeklyPlaces(int ownerNo, long week,
                                                                     std::time_t now) {
    const int64_t owner = ownerNo;
    std::lock_guard<std::mutex> lock(writerMutex_);
    Transaction tx(*writer_);
    if (!tx.began()) return std::nullopt;
    auto& taken = writer_->statement("SELECT delivered FROM weekly_results WHERE week = ? AND owner_no = ?");
    taken.bind(1, int64_t{week}).bind(2, owner);
    bool already = taken.step();
    taken.reset();
    if (already) return std::nullopt;

    auto& mine = writer_->statement(
        "SELECT sum_point, sum_shipment FROM weekly_totals WHERE week = ? AND owner_no = ?");
    mine.bind(1, int64_t{week}).bind(2, owner);
    if (!mine.step()) return std::nullopt;
    int64_t points = mine.integer(0);
    int64_t shipments = mine.integer(1);
    mine.reset();

    // Ties share a place: the place is one more than the number of owners strictly ahead.
    auto& abovePoints =
        writer_->statement("SELECT COUNT(*) FROM weekly_totals WHERE week = ? AND sum_point > ?");
    abovePoints.bind(1, int64_t{week}).bind(2, points);
    if (!abovePoints.step()) return std::nullopt;
    WeeklyPlaces places{static_cast<int>(abovePoints.integer(0)) + 1, 0};
    abovePoints.reset();
    auto& aboveShipments =
        writer_->statement("SELECT COUNT(*) FROM weekly_totals WHERE week = ? AND sum_shipment > ?");
    aboveShipments.bind(1, int64_t{week}).bind(2, shipments);
    if (!aboveShipments.step()) return std::nullopt;
    places.shipmentPlace = static_cast<int>(aboveShipments.integer(0)) + 1;
    aboveShipments.reset();

    auto& store = writer_->statement(
        "INSERT INTO weekly_results (week, owner_no, point_rank, shipment_rank, delivered)"
        " VALUES (?, ?, ?, ?, 1)");
    store.bind(1, int64_t{week}).bind(2, owner).bind(3, int64_t{places.pointPlace});
    store.bind(4, int64_t{places.shipmentPlace});
    if (!store.run()) return std::nullopt;
    auto& seen = writer_->statement("UPDATE owners SET last_seen = ? WHERE owner_no = ?");
    seen.bind(1, int64_t{now}).bind(2, owner);
    if (!seen.run() || !tx.commit()) return std::nullopt;
    return places;
}
