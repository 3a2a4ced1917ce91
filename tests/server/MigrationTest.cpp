// Schema versions: databases made before versions were kept, --migrate, and databases newer than
// the server.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ProgramRun.h"
#include "ServerProcess.h"
#include "TestDatabase.h"
#include "server/PostgresStorage.h"
#include "server/SqliteStorage.h"

namespace {

// Each kind of storage has its own schema version, so the expected number follows the database
// this run uses.
int newestVersion() {
    return TestDatabase::onPostgres() ? PostgresStorage::schemaVersion() : SqliteStorage::schemaVersion();
}

// A database as the server left it before it kept schema versions, with two owners and five records.
void layDownDatabaseFromBeforeVersions(const std::string& db) {
    std::ifstream in(std::string(BIRDS_SOURCE_DIR) + "/tests/server/fixtures/before-schema-versions.sql");
    std::stringstream dump;
    dump << in.rdbuf();
    // A file that could not be opened also reads as empty text, and this tells that apart from a
    // problem in the SQL.
    ASSERT_FALSE(dump.str().empty());
    ASSERT_TRUE(TestDatabase::execute(db, dump.str()));
}

// Runs the real program to its end, so the tests can compare its exit status and both output
// streams.
ProgramRun migrate(const std::string& db) {
    return runProgram("birds-server", {"--migrate", "--db", db});
}

// The key is derived from the owner number, so this works only for owners stored with keyFor of
// their own number, as the two in the old database are.
std::string upload(const ServerProcess& server, int ownerNo, int point, int shipment) {
    return server.post(
        "/reg_record.php",
        "&area_no=1&stage_no=1&point=" + std::to_string(point) + "&shipment=" + std::to_string(shipment) +
            "&point_record=" + std::to_string(point) + "&shipment_record=" + std::to_string(shipment) +
            "&status_info=2&ownerNo=" + std::to_string(ownerNo) + "&key=" + ServerProcess::keyFor(ownerNo));
}

}  // namespace

TEST(Migrations, DatabaseFromBeforeVersionsIsMigratedAtStartKeepingOwnersRecordsAndBests) {
    if (TestDatabase::onPostgres()) GTEST_SKIP() << "the existing file is a SQLite database";
    // The function that fills the database is handed to the server helper, so the old tables are
    // in place when the process first opens it.
    ServerProcess server("rate_limit_per_second = 0\n", layDownDatabaseFromBeforeVersions);
    ASSERT_TRUE(server.started());
    EXPECT_EQ(TestDatabase::scalar(server.db(), "SELECT version FROM schema_version"), newestVersion());
    EXPECT_EQ(TestDatabase::scalar(server.db(), "SELECT COUNT(*) FROM owners"), 2);
    EXPECT_EQ(TestDatabase::scalar(server.db(), "SELECT COUNT(*) FROM records"), 5);
    const std::string ranking = "&type=1&area_no=1&stage_no=1&ownerNo=1&key=" + ServerProcess::keyFor(1);
    // The answer gives the number of places, then points, owner number and name for each: あお leads
    // with 30 and bob follows with 25.
    EXPECT_EQ(server.post("/stage_ranking.php", ranking), "2,30,1,あお,25,2,bob");
    // The old owners keep their keys; the failure run and the bests go on from the stored rows.
    EXPECT_EQ(upload(server, 1, 0, 0), "1");
    // Owner 2 goes from a best of 25 to 40 and passes owner 1's 30, which swaps the two places
    // below. The failed catch before it is stored as well, so five rows become seven.
    EXPECT_EQ(upload(server, 2, 40, 3), "0");
    EXPECT_EQ(TestDatabase::scalar(server.db(), "SELECT COUNT(*) FROM records"), 7);
    EXPECT_EQ(server.post("/stage_ranking.php", ranking), "2,40,2,bob,30,1,あお");
    // A new registration does not reuse the numbers of the old owners.
    EXPECT_EQ(server.post("/owners.php", "&ownerName=c&uuid=dev-3&key=" + ServerProcess::keyFor(3)), "3");
}

TEST(Migrations, MigrateOptionAppliesEverythingOnceAndExits) {
    TempDir dir;
    const std::string db = TestDatabase::create(dir.path());
    ASSERT_FALSE(db.empty());
    // The second run meets a database that is already at the newest version. It must succeed with
    // the same output, and the version table must still hold a single row afterwards.
    for (int run = 0; run < 2; ++run) {
        ProgramRun migrated = migrate(db);
        EXPECT_EQ(migrated.status, 0) << migrated.err;
        EXPECT_EQ(migrated.out, "schema version " + std::to_string(newestVersion()) + "\n");
        EXPECT_EQ(migrated.err, "");
    }
    EXPECT_EQ(TestDatabase::scalar(db, "SELECT COUNT(*) FROM schema_version"), 1);
    EXPECT_EQ(TestDatabase::scalar(db, "SELECT version FROM schema_version"), newestVersion());
    EXPECT_EQ(TestDatabase::scalar(db, "SELECT COUNT(*) FROM owners"), 0) << "the tables are there";
}

TEST(Migrations, DatabaseNewerThanTheServerIsRefusedAndLeftAsItWas) {
    TempDir dir;
    const std::string db = TestDatabase::create(dir.path());
    ASSERT_FALSE(db.empty());
    // Migrating first creates the version row; on an empty database the update below would have
    // nothing to change.
    ASSERT_EQ(migrate(db).status, 0);
    ASSERT_TRUE(TestDatabase::execute(db, "UPDATE schema_version SET version = 99"));
    const std::string refusal = "the database schema is at version 99, newer than version " +
                                std::to_string(newestVersion()) +
                                " that this birds-server knows; run a newer birds-server";

    ProgramRun migrated = migrate(db);
    // The reason goes to the error stream and standard output stays empty, so a caller that reads
    // the version line gets none from a refused run.
    EXPECT_EQ(migrated.status, 1);
    EXPECT_NE(migrated.err.find(refusal), std::string::npos) << migrated.err;
    EXPECT_EQ(migrated.out, "");

    const std::string content = dir.file("content");
    writeFixtureContent(content);
    // The address and content are valid, which leaves the schema version as the reason for the
    // exit. Port 0 lets the system pick a free port.
    ProgramRun started =
        runProgram("birds-server", {"--listen", "127.0.0.1:0", "--db", db, "--content", content});
    EXPECT_EQ(started.status, 1);
    EXPECT_NE(started.err.find(refusal), std::string::npos) << started.err;
    EXPECT_EQ(started.out, "") << "it never said it was listening";
    // Neither of the two refused runs may lower the version or add a second row.
    EXPECT_EQ(TestDatabase::scalar(db, "SELECT version FROM schema_version"), 99);
    EXPECT_EQ(TestDatabase::scalar(db, "SELECT COUNT(*) FROM schema_version"), 1);
}
