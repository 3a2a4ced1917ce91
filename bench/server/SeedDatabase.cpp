// Fills a birds-server database with OWNERS owners and RECORDS catch records spread over all stages, as
// if they had been uploaded this week. Owner n registers with the key printf("%032x", n).
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <random>
#include <tuple>

#include "server/GameCalendar.h"
#include "server/KeyHash.h"
#include "server/SqliteStorage.h"

namespace {

// SQLite allocates the message, so it is freed here after printing. The result lets the final
// steps in main chain with &&.
bool exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    std::fprintf(stderr, "seed: %s: %s\n", sql, message ? message : "");
    sqlite3_free(message);
    return false;
}

// Returns null after printing the error when the SQL does not compile, for instance because a
// column is not in the schema. The caller finalizes the statement.
sqlite3_stmt* prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        std::fprintf(stderr, "seed: %s: %s\n", sql, sqlite3_errmsg(db));
    return stmt;
}

// Binds the values to the question marks from left to right, counting from 1 as SQLite does, so
// their order must match the statement's columns. The reset makes the statement ready for the next
// row.
void runWith(sqlite3_stmt* stmt, std::initializer_list<int64_t> values) {
    int i = 1;
    for (int64_t v : values) sqlite3_bind_int64(stmt, i++, v);
    sqlite3_step(stmt);
    sqlite3_reset(stmt);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: bench_server_seed DB OWNERS RECORDS AREAS STAGES_PER_AREA\n");
        return 2;
    }
    const std::string path = argv[1];
    const int owners = std::atoi(argv[2]);
    const long records = std::atol(argv[3]);
    const int areas = std::atoi(argv[4]);
    const int stages = std::atoi(argv[5]);
    // The server's own code lays out the schema.
    std::string error;
    if (!SqliteStorage::open(path, SqliteSync::Normal, error)) {
        std::fprintf(stderr, "seed: %s\n", error.c_str());
        return 1;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return 1;
    // Has to come before BEGIN, because SQLite does not change this setting inside a transaction.
    // Without waits for the disk a power cut can damage the database, which can simply be seeded
    // again.
    exec(db, "PRAGMA synchronous=OFF");
    // One transaction around all inserts spares a commit for each row.
    exec(db, "BEGIN");

    std::time_t now = std::time(nullptr);
    long week = GameCalendar::weekNumber(now);
    sqlite3_stmt* owner =
        prepare(db,
                "INSERT INTO owners (owner_no, nickname, uuid, key_hash, created, last_seen)"
                " VALUES (?, ?, ?, ?, ?, ?)");
    char text[64];
    for (int n = 1; n <= owners; ++n) {
        sqlite3_bind_int64(owner, 1, n);
        // Nicknames repeat after 10000 owners: owner 10001 gets the same one as owner 1.
        std::snprintf(text, sizeof text, "鳥好き%d", n % 10000);
        // SQLite must copy the nickname now, since the buffer is overwritten with the key before
        // the statement runs.
        sqlite3_bind_text(owner, 2, text, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(owner, 3, "bench-uuid", -1, SQLITE_STATIC);
        std::snprintf(text, sizeof text, "%032x", n);
        // The row holds only the hash of the key; for owner 255 the hashed text is 30 zeros
        // followed by ff.
        std::string hash = KeyHash::sha256Hex(text);
        sqlite3_bind_text(owner, 4, hash.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(owner, 5, now);
        sqlite3_bind_int64(owner, 6, now);
        sqlite3_step(owner);
        sqlite3_reset(owner);
    }
    sqlite3_finalize(owner);

    // The fixed seed makes equal arguments draw the same catches; only the times and the week
    // follow the clock.
    std::mt19937 random(20261223);
    sqlite3_stmt* record =
        prepare(db,
                "INSERT INTO records (owner_no, area_no, stage_no, point, shipment, point_record,"
                " shipment_record, status_info, created, week) VALUES (?, ?, ?, ?, ?, ?, ?, 2, ?, ?)");
    // Keyed by owner, area and stage, holding the highest point and the highest shipment, which
    // may come from different records. The totals below are sums per owner.
    std::map<std::tuple<int, int, int>, std::pair<int64_t, int64_t>> bests;
    std::map<int, std::pair<int64_t, int64_t>> totals;
    for (long r = 0; r < records; ++r) {
        // The remainder needs at least one owner, area and stage; adding 1 makes the numbers start
        // at 1.
        int o = 1 + static_cast<int>(random() % owners);
        int a = 1 + static_cast<int>(random() % areas);
        int s = 1 + static_cast<int>(random() % stages);
        int64_t shipment = random() % 8;
        // A shipment of 0 to 7 times 10 to 99 gives at most 693 points, and an empty shipment
        // scores 0.
        int64_t point = shipment * (10 + random() % 90);
        // A new key starts at zero. Each row stores the best including itself: catches of 120 and
        // then 80 points on one stage both get a point record of 120.
        auto& best = bests[{o, a, s}];
        best.first = std::max(best.first, point);
        best.second = std::max(best.second, shipment);
        totals[o].first += point;
        totals[o].second += shipment;
        runWith(record, {o, a, s, point, shipment, best.first, best.second, now, week});
    }
    sqlite3_finalize(record);

    sqlite3_stmt* best =
        prepare(db,
                "INSERT INTO stage_bests (owner_no, area_no, stage_no, best_point, best_shipment,"
                " fail_count) VALUES (?, ?, ?, ?, ?, 0)");
    for (const auto& [key, value] : bests)
        runWith(best, {std::get<0>(key), std::get<1>(key), std::get<2>(key), value.first, value.second});
    sqlite3_finalize(best);
    sqlite3_stmt* total = prepare(db,
                                  "INSERT INTO weekly_totals (week, owner_no, sum_point, sum_shipment)"
                                  " VALUES (?, ?, ?, ?)");
    for (const auto& [o, value] : totals) runWith(total, {week, o, value.first, value.second});
    sqlite3_finalize(total);

    // The bests and totals above already hold every record: the server must not fold them in again.
    bool ok = exec(db, "UPDATE catch_fold SET folded_record_no = (SELECT MAX(record_no) FROM records)") &&
              exec(db, "COMMIT") && exec(db, "ANALYZE");
    // If the update fails, COMMIT is skipped and closing the connection rolls the inserts back.
    sqlite3_close(db);
    std::printf("seeded %d owners, %ld records, %zu stage bests\n", owners, records, bests.size());
    return ok ? 0 : 1;
}
