/*
 * Copies the game's tables row by row from a SQLite file into PostgreSQL. sqliteToPostgres() has
 * both storage classes open their database first, then opens plain connections, starts a
 * transaction on each side, locks the target tables and checks that they are empty. copyTable()
 * then handles the entries of kTables in turn, and the number sequences are moved past the copied
 * rows before the commit. An early return leaves the target transaction uncommitted, and
 * PostgreSQL discards its rows when the session ends.
 */
#include "server/DatabaseCopy.h"

#include <filesystem>
#include <vector>

#include "common/TextFormat.h"
#include "server/PgConnection.h"
#include "server/PostgresStorage.h"
#include "server/SqliteConnection.h"
#include "server/SqliteStorage.h"

namespace {

// Values go over by position, so select and insert must name the same columns in the same order,
// `columns` of them. The name is also the one under which statements() registers the insert.
struct TableCopy {
    const char* name;
    const char* select;  // on SQLite, in key order
    const char* insert;  // on PostgreSQL, the same columns
    int columns;
    int bytesColumn;  // sent as hex into a BYTEA column, or -1
};

const TableCopy kTables[] = {
    {"owners", "SELECT owner_no, nickname, uuid, key_hash, created, last_seen FROM owners ORDER BY owner_no",
     "INSERT INTO owners (owner_no, nickname, uuid, key_hash, created, last_seen)"
     " VALUES ($1, $2, decode($3, 'hex'), $4, $5, $6)",
     6, 2},
    {"records",
     "SELECT record_no, owner_no, area_no, stage_no, point, shipment, point_record, shipment_record,"
     " status_info, created FROM records ORDER BY record_no",
     "INSERT INTO records (record_no, owner_no, area_no, stage_no, point, shipment, point_record,"
     " shipment_record, status_info, created) OVERRIDING SYSTEM VALUE"
     " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)",
     10, -1},
    {"stage_bests",
     "SELECT owner_no, area_no, stage_no, best_point, best_shipment, fail_count FROM stage_bests"
     " ORDER BY owner_no, area_no, stage_no",
     "INSERT INTO stage_bests (owner_no, area_no, stage_no, best_point, best_shipment, fail_count)"
     " VALUES ($1, $2, $3, $4, $5, $6)",
     6, -1},
    {"weekly_totals",
     "SELECT week, owner_no, sum_point, sum_shipment FROM weekly_totals ORDER BY week, owner_no",
     "INSERT INTO weekly_totals (week, owner_no, sum_point, sum_shipment) VALUES ($1, $2, $3, $4)", 4, -1},
    {"weekly_results",
     "SELECT week, owner_no, point_rank, shipment_rank, delivered FROM weekly_results ORDER BY week, "
     "owner_no",
     "INSERT INTO weekly_results (week, owner_no, point_rank, shipment_rank, delivered)"
     " VALUES ($1, $2, $3, $4, $5)",
     5, -1},
};

constexpr long kProgressEvery = 100000;

// EXCLUSIVE still lets other sessions read but holds off their writes until this transaction ends,
// so tables found empty get no rows from anyone else.
const char* const kLockTarget =
    "LOCK TABLE owners, records, stage_bests, weekly_totals, weekly_results IN EXCLUSIVE MODE";
const char* const kTargetRows =
    "SELECT (SELECT COUNT(*) FROM owners) + (SELECT COUNT(*) FROM records) + (SELECT COUNT(*) FROM "
    "stage_bests)"
    " + (SELECT COUNT(*) FROM weekly_totals) + (SELECT COUNT(*) FROM weekly_results)";

// New owners and records continue after the highest number either database has handed out.
const PgConnection::Statements& statements() {
    // Built once, at the first call. A table added to kTables gets its insert here, but
    // kLockTarget and kTargetRows name the tables by hand and need it too.
    static const PgConnection::Statements list = [] {
        PgConnection::Statements all;
        for (const TableCopy& t : kTables) all.emplace_back(t.name, t.insert);
        // With false as its last argument setval makes the next number exactly the one given.
        // Highest handed out 120, highest row 117: the next owner is 121.
        all.emplace_back(
            "next_owner",
            "SELECT setval(pg_get_serial_sequence('owners', 'owner_no'),"
            " GREATEST($1::bigint, (SELECT COALESCE(MAX(owner_no), 0) FROM owners)) + 1, false)");
        all.emplace_back("next_record",
                         "SELECT setval(pg_get_serial_sequence('records', 'record_no'),"
                         " (SELECT COALESCE(MAX(record_no), 0) FROM records) + 1, false)");
        return all;
    }();
    return list;
}

bool copyTable(const TableCopy& t, SqliteConnection& source, PgConnection& target,
               const std::function<void(const std::string&)>& progress, std::string& error) {
    auto& rows = source.statement(t.select);
    std::vector<std::string> values(static_cast<size_t>(t.columns));
    long copied = 0;
    while (rows.step()) {
        for (int i = 0; i < t.columns; ++i)
            values[static_cast<size_t>(i)] =
                i == t.bytesColumn ? PgConnection::hexBytes(rows.text(i)) : rows.text(i);
        if (!target.run(t.name, values)) {
            // copied counts finished rows, so the failing one is the next.
            error = common::formatText("%s row %ld: %s", t.name, copied + 1, target.lastError().c_str());
            return false;
        }
        if (++copied % kProgressEvery == 0) progress(common::formatText("%s: %ld copied", t.name, copied));
    }
    // The loop also ends when reading fails; without this check a half-read table would be
    // committed as complete.
    if (!rows.done()) {
        error = common::formatText("reading %s from SQLite failed", t.name);
        return false;
    }
    progress(common::formatText("%s: %ld copied", t.name, copied));
    return true;
}

}  // namespace

bool DatabaseCopy::sqliteToPostgres(const std::string& sqlitePath, const std::string& postgresUri,
                                    const std::function<void(const std::string&)>& progress,
                                    std::string& error) {
    std::error_code missing;
    // Looked for before anything is opened, so a mistyped path ends with this message. The
    // error_code overload reports trouble instead of throwing.
    if (!std::filesystem::is_regular_file(sqlitePath, missing)) {
        error = "no database at " + sqlitePath;
        return false;
    }
    // Both sides are brought to the schema this server knows (or refused when newer) first.
    if (!SqliteStorage::open(sqlitePath, SqliteSync::Normal, error)) return false;
    if (!PostgresStorage::open(postgresUri, 1, error)) return false;
    auto source = SqliteConnection::open(sqlitePath);
    PgConnection target(postgresUri, statements());
    if (!source || !target.ready()) {
        error = source ? target.lastError() : "cannot open " + sqlitePath;
        return false;
    }
    // One read transaction: the copy is one moment of the source even if a server still writes.
    if (!source->exec("BEGIN") || !target.exec("BEGIN") || !target.exec(kLockTarget)) {
        error = "cannot start the copy: " + target.lastError();
        return false;
    }
    // Has to follow the lock, or rows added by another session between count and lock would go
    // unnoticed.
    auto existing = target.select(kTargetRows);
    if (!existing || std::string(PQgetvalue(existing.get(), 0, 0)) != "0") {
        error =
            existing ? "the PostgreSQL database is not empty; copy into a new database" : target.lastError();
        return false;
    }
    for (const TableCopy& t : kTables)
        if (!copyTable(t, *source, target, progress, error)) return false;
    // SQLite keeps the highest AUTOINCREMENT number here even after its row is deleted, so a
    // deleted owner's number is not given to somebody new. The query yields 0 when the table has
    // no entry.
    auto& handedOut =
        source->statement("SELECT COALESCE(MAX(seq), 0) FROM sqlite_sequence WHERE name = 'owners'");
    std::string lastOwner = handedOut.step() ? handedOut.text(0) : "0";
    handedOut.reset();
    // Comes after the tables are filled, since both statements look up the highest row. COMMIT is
    // sent only when both succeeded.
    if (!target.run("next_owner", {lastOwner}) || !target.run("next_record", {}) || !target.exec("COMMIT")) {
        error = "cannot finish the copy: " + target.lastError();
        return false;
    }
    // Nothing was written on this side; this just ends the read transaction.
    source->exec("COMMIT");
    return true;
}
