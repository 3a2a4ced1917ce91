#include "server/SqliteStorage.h"

#include <cstdio>
#include <iterator>

#include "server/SchemaMigrations.h"

namespace {

// The per-owner tables are keyed by their primary key alone (WITHOUT ROWID): one b-tree fewer for every
// upload to rewrite. Version 1 is the layout databases had before versions were kept, so it only makes
// what is missing.
const std::vector<Migration> kMigrations = {
    {1,
     "CREATE TABLE IF NOT EXISTS owners (owner_no INTEGER PRIMARY KEY AUTOINCREMENT, nickname TEXT NOT NULL,"
     " uuid TEXT NOT NULL, key_hash TEXT NOT NULL, created BIGINT NOT NULL, last_seen BIGINT NOT NULL);"
     "CREATE INDEX IF NOT EXISTS owners_device ON owners (uuid, key_hash);"
     "CREATE TABLE IF NOT EXISTS records (record_no INTEGER PRIMARY KEY, owner_no INTEGER NOT NULL,"
     " area_no INTEGER NOT NULL, stage_no INTEGER NOT NULL, point BIGINT NOT NULL, shipment BIGINT NOT NULL,"
     " point_record BIGINT NOT NULL, shipment_record BIGINT NOT NULL, status_info INTEGER NOT NULL,"
     " created BIGINT NOT NULL);"
     "CREATE TABLE IF NOT EXISTS stage_bests (owner_no INTEGER NOT NULL, area_no INTEGER NOT NULL,"
     " stage_no INTEGER NOT NULL, best_point BIGINT NOT NULL, best_shipment BIGINT NOT NULL,"
     " fail_count INTEGER NOT NULL, PRIMARY KEY (owner_no, area_no, stage_no)) WITHOUT ROWID;"
     "CREATE INDEX IF NOT EXISTS stage_bests_rank ON stage_bests (area_no, stage_no, best_point DESC,"
     " owner_no);"
     "CREATE TABLE IF NOT EXISTS weekly_totals (week INTEGER NOT NULL, owner_no INTEGER NOT NULL,"
     " sum_point BIGINT NOT NULL, sum_shipment BIGINT NOT NULL, PRIMARY KEY (week, owner_no)) WITHOUT ROWID;"
     "CREATE INDEX IF NOT EXISTS weekly_totals_point ON weekly_totals (week, sum_point DESC, owner_no);"
     "CREATE INDEX IF NOT EXISTS weekly_totals_shipment ON weekly_totals (week, sum_shipment DESC, owner_no);"
     "CREATE TABLE IF NOT EXISTS weekly_results (week INTEGER NOT NULL, owner_no INTEGER NOT NULL,"
     " point_rank INTEGER NOT NULL, shipment_rank INTEGER NOT NULL, delivered INTEGER NOT NULL,"
     " PRIMARY KEY (week, owner_no))"},
    // The log carries the week each catch counted for, and a mark up to which the stage bests and
    // weekly totals hold it; what is there already is counted in them.
    {2,
     "ALTER TABLE records ADD COLUMN week INTEGER;"
     "CREATE TABLE catch_fold (folded_record_no INTEGER NOT NULL);"
     "INSERT INTO catch_fold SELECT COALESCE(MAX(record_no), 0) FROM records"},
};

// A slice folds in about a tenth of a second; an upload that comes meanwhile waits for it.
constexpr long kFoldSlice = 16384;
// No upload for this long, and the writer folds a slice.
constexpr std::chrono::milliseconds kQuietMoment{20};

// While uploads come, the next commit is a tenth of a millisecond away, and waking a sleeping thread
// costs the writer about as much as the commit itself: the answer thread waits that long awake.
constexpr std::chrono::microseconds kAnswerSpin{200};

// Lets the other hardware thread of the core run while this one waits awake.
void relaxBriefly() {
    for (int i = 0; i < 16; ++i) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#elif defined(__aarch64__)
        asm volatile("yield");
#endif
    }
}

// Frequent small checkpoints keep the log short, so its file is rewritten in place instead of growing.
constexpr std::chrono::milliseconds kCheckpointInterval{100};

// Rolls back unless committed, so every early return leaves nothing behind.
class Transaction {
public:
    explicit Transaction(SqliteConnection& c) : c_(c), open_(c.runPrepared("BEGIN IMMEDIATE")) {}
    ~Transaction() {
        if (open_) c_.runPrepared("ROLLBACK");
    }
    bool began() const { return open_; }
    bool commit() {
        if (!open_) return false;
        open_ = false;
        if (c_.runPrepared("COMMIT")) return true;
        c_.runPrepared("ROLLBACK");
        return false;
    }

private:
    SqliteConnection& c_;
    bool open_;
};

// One write transaction, so two servers starting on one file cannot both migrate it.
bool migrate(SqliteConnection& c, std::string& error) {
    Transaction tx(c);
    if (!tx.began() || !c.exec(SchemaMigrations::kVersionTable)) {
        error = "the database cannot be written";
        return false;
    }
    auto& read = c.statement(SchemaMigrations::kReadVersion);
    int current = read.step() ? static_cast<int>(read.integer(0)) : 0;
    read.reset();
    auto todo = SchemaMigrations::pending(current, kMigrations, error);
    if (!todo) return false;
    if (todo->empty()) return true;
    for (const Migration* m : *todo) {
        if (!c.exec(m->sql)) {
            error = "migration to schema version " + std::to_string(m->version) + " failed";
            return false;
        }
    }
    auto& clear = c.statement("DELETE FROM schema_version");
    auto& store = c.statement("INSERT INTO schema_version (version) VALUES (?)");
    store.bind(1, int64_t{SchemaMigrations::latest(kMigrations)});
    if (!clear.run() || !store.run() || !tx.commit()) {
        error = "the schema version cannot be stored";
        return false;
    }
    return true;
}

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

std::unique_ptr<SqliteStorage> SqliteStorage::open(const std::string& path, SqliteSync sync,
                                                   std::string& error) {
    auto writer = SqliteConnection::open(path, sync);
    if (!writer) {
        error = "cannot open the database " + path;
        return nullptr;
    }
    // Uploads touch index pages all over the file; keeping them in the writer's own cache saves a read
    // from the log or the file for nearly every statement.
    writer->exec("PRAGMA cache_size=-262144");
    if (!migrate(*writer, error)) return nullptr;
    std::unique_ptr<SqliteStorage> storage(new SqliteStorage(path, sync, std::move(writer)));
    // Catches a crash left unfolded go into the tables now, so they are whole for whoever reads them.
    if (!storage->foldNow()) {
        error = "cannot bring the stage bests and weekly totals up to the catch log";
        return nullptr;
    }
    return storage;
}

int SqliteStorage::schemaVersion() {
    return SchemaMigrations::latest(kMigrations);
}

SqliteStorage::SqliteStorage(std::string path, SqliteSync sync, std::unique_ptr<SqliteConnection> writer)
    : path_(std::move(path)), sync_(sync), writer_(std::move(writer)) {
    checkpointer_ = std::thread([this] { checkpointLoop(); });
    catchAnswerer_ = std::thread([this] { catchAnswerLoop(); });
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
        std::lock_guard<std::mutex> lock(answersMutex_);
        stopAnswering_ = true;
    }
    answersReady_.notify_all();
    catchAnswerer_.join();
    // A clean stop leaves the tables whole.
    foldNow();
    {
        std::lock_guard<std::mutex> lock(checkpointMutex_);
        stopping_ = true;
    }
    checkpointWake_.notify_all();
    checkpointer_.join();
}

void SqliteStorage::checkpointLoop() {
    auto connection = SqliteConnection::open(path_, sync_);
    std::unique_lock<std::mutex> lock(checkpointMutex_);
    while (!stopping_) {
        checkpointWake_.wait_for(lock, kCheckpointInterval);
        if (connection) connection->exec("PRAGMA wal_checkpoint(PASSIVE)");
    }
}

std::unique_ptr<SqliteConnection> SqliteStorage::acquireReader() {
    {
        std::lock_guard<std::mutex> lock(readersMutex_);
        ++readersOut_;
        if (!idleReaders_.empty()) {
            auto c = std::move(idleReaders_.back());
            idleReaders_.pop_back();
            return c;
        }
    }
    auto opened = SqliteConnection::open(path_, sync_);
    if (!opened) {
        std::lock_guard<std::mutex> lock(readersMutex_);
        --readersOut_;
    }
    return opened;
}

void SqliteStorage::releaseReader(std::unique_ptr<SqliteConnection> connection) {
    std::lock_guard<std::mutex> lock(readersMutex_);
    --readersOut_;
    idleReaders_.push_back(std::move(connection));
}

bool SqliteStorage::reachable() {
    Reader reader(*this);
    if (!reader) return false;
    auto& probe = reader->statement("SELECT COUNT(*) FROM schema_version");
    bool answered = probe.step();
    probe.reset();
    return answered;
}

Storage::Load SqliteStorage::load() {
    Load now;
    {
        std::lock_guard<std::mutex> lock(readersMutex_);
        // The writer is always open; readers are opened as they are needed.
        now.connectionsOpen = 1 + readersOut_ + static_cast<int>(idleReaders_.size());
        now.connectionsInUse = readersOut_;
    }
    std::lock_guard<std::mutex> lock(queueMutex_);
    now.waiting = static_cast<int>(queue_.size());
    return now;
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

std::vector<Storage::OwnerKey> SqliteStorage::newestOwnerKeys(int limit) {
    std::vector<OwnerKey> keys;
    Reader reader(*this);
    if (!reader) return keys;
    auto& select = reader->statement("SELECT owner_no, key_hash FROM owners ORDER BY owner_no DESC LIMIT ?");
    select.bind(1, int64_t{limit});
    while (select.step()) keys.push_back({static_cast<int>(select.integer(0)), select.text(1)});
    select.reset();
    return keys;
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

bool SqliteStorage::recordCatchLater(int ownerNo, const CatchRecord& r, long week, std::time_t now,
                                     CatchDone& done) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    if (stopWriting_) return false;
    queue_.push_back(PendingCatch{ownerNo, r, week, now, std::move(done), std::nullopt});
    // The writer is busy while uploads come fast; it looks at the queue again after each commit.
    if (queue_.size() == 1) queueFilled_.notify_one();
    return true;
}

void SqliteStorage::catchWriterLoop() {
    std::vector<PendingCatch> batch;
    FoldDue due = FoldDue::No;
    std::unique_lock<std::mutex> lock(queueMutex_);
    auto ready = [&] { return stopWriting_ || !queue_.empty(); };
    for (;;) {
        // Waiting catches are folded, a slice at a time, once no upload came for a moment: a burst of
        // uploads only appends to the log.
        if (due == FoldDue::WhenQuiet && !queueFilled_.wait_for(lock, kQuietMoment, ready)) {
            lock.unlock();
            due = foldSlice();
            lock.lock();
            continue;
        }
        queueFilled_.wait(lock, ready);
        // Uploads still queued at shutdown are written before the thread ends.
        if (queue_.empty()) return;
        batch.swap(queue_);
        lock.unlock();
        due = commitCatches(batch);
        {
            std::lock_guard<std::mutex> answersLock(answersMutex_);
            if (answers_.empty()) answersReady_.notify_one();
            std::move(batch.begin(), batch.end(), std::back_inserter(answers_));
            answersQueued_.store(true, std::memory_order_release);
        }
        batch.clear();
        // In a transaction of its own, after the answers: the uploads do not wait for it.
        if (due == FoldDue::Now) due = foldSlice();
        lock.lock();
    }
}

void SqliteStorage::awaitAnswers() const {
    const auto until = std::chrono::steady_clock::now() + kAnswerSpin;
    while (!answersQueued_.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < until)
        relaxBriefly();
}

void SqliteStorage::catchAnswerLoop() {
    std::vector<PendingCatch> answering;
    std::unique_lock<std::mutex> lock(answersMutex_);
    for (;;) {
        if (answers_.empty() && !stopAnswering_) {
            lock.unlock();
            awaitAnswers();
            lock.lock();
        }
        answersReady_.wait(lock, [&] { return stopAnswering_ || !answers_.empty(); });
        answersQueued_.store(false, std::memory_order_relaxed);
        // Outcomes still waiting at shutdown are given before the thread ends.
        if (answers_.empty()) return;
        answering.swap(answers_);
        lock.unlock();
        for (PendingCatch& p : answering) p.done(p.failCount);
        answering.clear();
        lock.lock();
    }
}

SqliteStorage::FoldDue SqliteStorage::commitCatches(std::vector<PendingCatch>& batch) {
    std::lock_guard<std::mutex> lock(writerMutex_);
    auto sums = fold_.lock();
    auto failAll = [&] {
        for (PendingCatch& p : batch) p.failCount.reset();
        fold_.forget();
        return FoldDue::No;
    };
    Transaction tx(*writer_);
    if (!tx.began()) return FoldDue::No;
    if (!fold_.sync(*writer_)) return failAll();
    for (PendingCatch& p : batch) {
        // Any row the service lets through fits the table, so a failure is the database's (full, broken):
        // the whole batch is rolled back and refused, and nothing is stored that is not acknowledged.
        // (A savepoint per upload cost more than the rest of its work.)
        p.failCount = fold_.logCatch(*writer_, p.ownerNo, p.record, p.week, p.now);
        if (!p.failCount) return failAll();
    }
    if (!tx.commit()) return failAll();
    return fold_.overdue() ? FoldDue::Now : FoldDue::WhenQuiet;
}

SqliteStorage::FoldDue SqliteStorage::foldSlice() {
    std::lock_guard<std::mutex> lock(writerMutex_);
    Transaction tx(*writer_);
    if (!tx.began()) return FoldDue::No;
    CatchFold::Slice slice;
    {
        auto sums = fold_.lock();
        if (!fold_.sync(*writer_)) {
            fold_.forget();
            return FoldDue::No;
        }
        slice = fold_.nextSlice();
    }
    // Without the lock: rankings are read from the tables as they were, and the sums, meanwhile.
    // One that fails is tried again after the next batch.
    if (!CatchFold::write(*writer_, slice, kFoldSlice)) return FoldDue::No;
    {
        auto sums = fold_.lock();
        fold_.committing(std::move(slice));
    }
    const bool committed = tx.commit();
    auto sums = fold_.lock();
    if (!committed) {
        fold_.notFolded();
        return FoldDue::No;
    }
    fold_.folded();
    if (!fold_.waiting()) return FoldDue::No;
    return fold_.overdue() ? FoldDue::Now : FoldDue::WhenQuiet;
}

bool SqliteStorage::foldNow() {
    std::lock_guard<std::mutex> lock(writerMutex_);
    auto sums = fold_.lock();
    Transaction tx(*writer_);
    bool done = tx.began() && fold_.sync(*writer_) && fold_.foldAll(*writer_) && tx.commit();
    if (done)
        fold_.folded();
    else
        fold_.forget();
    return done;
}

std::vector<Storage::RankRow> SqliteStorage::stageRanking(int area, int stage, int limit) {
    return readRanking([&](SqliteConnection& c) { return fold_.stageRanking(c, area, stage, limit); });
}

std::vector<Storage::RankRow> SqliteStorage::weeklyRanking(long week, WeeklyList list, int limit) {
    return readRanking([&](SqliteConnection& c) { return fold_.weeklyRanking(c, week, list, limit); });
}

std::vector<Storage::RankRow> SqliteStorage::readRanking(
    const std::function<std::vector<RankRow>(SqliteConnection&)>& read) {
    Reader reader(*this);
    if (!reader) return {};
    SqliteConnection& c = *reader.operator->();
    // One read transaction: the sums are brought up to the very log the tables are read from.
    auto sums = fold_.lock();
    if (!c.runPrepared("BEGIN")) return {};
    std::vector<RankRow> rows;
    if (fold_.sync(c))
        rows = read(c);
    else
        fold_.forget();
    c.runPrepared("COMMIT");
    return rows;
}

std::optional<Storage::WeeklyPlaces> SqliteStorage::takeWeeklyPlaces(int ownerNo, long week,
                                                                     std::time_t now) {
    std::lock_guard<std::mutex> lock(writerMutex_);
    auto sums = fold_.lock();
    Transaction tx(*writer_);
    if (!tx.began()) return std::nullopt;
    // The places count every catch of the week, folded or not. Once the week is over its catches are
    // folded by the first owner who asks.
    if (!fold_.sync(*writer_) || (fold_.holdsWeek(week) && !fold_.foldAll(*writer_))) {
        fold_.forget();
        return std::nullopt;
    }
    auto places = storePlaces(ownerNo, week, now);
    if (places && tx.commit()) {
        fold_.folded();
        return places;
    }
    // Rolled back: the mark did not move.
    fold_.notFolded();
    return std::nullopt;
}

std::optional<Storage::WeeklyPlaces> SqliteStorage::storePlaces(int ownerNo, long week, std::time_t now) {
    const int64_t owner = ownerNo;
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
    if (!seen.run()) return std::nullopt;
    return places;
}
