// birds-server --copy-to: a game moves from SQLite to PostgreSQL and goes on where it was.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ProgramRun.h"
#include "ServerProcess.h"
#include "TestDatabase.h"

namespace {

// The fixture's two owners and five records, a third owner whose device id is not text, a handed-out
// weekly result, and owner numbers handed out up to 5 (owners 4 and 5 are gone).
std::string sqliteSource(const TempDir& dir) {
    std::ifstream in(std::string(BIRDS_SOURCE_DIR) + "/tests/server/fixtures/before-schema-versions.sql");
    std::stringstream dump;
    dump << in.rdbuf();
    const std::string db = "sqlite:" + dir.file("source.db");
    EXPECT_TRUE(TestDatabase::execute(db, dump.str()));
    EXPECT_TRUE(TestDatabase::execute(db,
                                      "INSERT INTO owners VALUES (3, 'c', X'ff00fe', 'hash', 7, 8);"
                                      "INSERT INTO weekly_results VALUES (2971, 1, 1, 2, 1);"
                                      "UPDATE sqlite_sequence SET seq = 5 WHERE name = 'owners'"));
    return dir.file("source.db");
}

ProgramRun copyTo(const std::string& source, const std::string& target) {
    return runProgram("birds-server", {"--copy-to", target, "--db", "sqlite:" + source});
}

}  // namespace

TEST(CopyToPostgres, EveryOwnerRecordAndWeeklyStateArrivesAndTheGameGoesOn) {
    if (!TestDatabase::onPostgres()) GTEST_SKIP() << "the target is PostgreSQL";
    TempDir dir;
    const std::string source = sqliteSource(dir);
    ProgramRun copied;
    ServerProcess server("rate_limit_per_second = 0\n",
                         [&](const std::string& db) { copied = copyTo(source, db); });
    ASSERT_EQ(copied.status, 0) << copied.err;
    EXPECT_NE(copied.out.find("records: 5 copied\n"), std::string::npos) << copied.out;
    EXPECT_EQ(copied.out.substr(copied.out.size() - 14), "copy finished\n");
    ASSERT_TRUE(server.started());
    const std::string& db = server.db();
    EXPECT_EQ(TestDatabase::scalar(db, "SELECT COUNT(*) FROM owners"), 3);
    EXPECT_EQ(TestDatabase::scalar(db, "SELECT COUNT(*) FROM records"), 5);
    EXPECT_EQ(TestDatabase::scalar(db, "SELECT SUM(sum_point) FROM weekly_totals"), 85);
    EXPECT_EQ(TestDatabase::scalar(db, "SELECT shipment_rank FROM weekly_results WHERE week = 2971"), 2);
    EXPECT_EQ(TestDatabase::scalar(
                  db, "SELECT get_byte(uuid, 0) + get_byte(uuid, 2) FROM owners WHERE owner_no = 3"),
              0xff + 0xfe);
    EXPECT_EQ(TestDatabase::scalar(db, "SELECT length(uuid) FROM owners WHERE owner_no = 3"), 3);

    const std::string ranking = "&type=1&area_no=1&stage_no=1&ownerNo=1&key=" + ServerProcess::keyFor(1);
    EXPECT_EQ(server.post("/stage_ranking.php", ranking), "2,30,1,あお,25,2,bob");
    // The old key still opens the account, the failure run goes on, and numbers are never reused.
    EXPECT_EQ(server.post("/reg_record.php",
                          "&area_no=1&stage_no=1&point=0&shipment=0&point_record=0"
                          "&shipment_record=0&status_info=2&ownerNo=1&key=" +
                              ServerProcess::keyFor(1)),
              "1");
    EXPECT_EQ(TestDatabase::scalar(db, "SELECT MAX(record_no) FROM records"), 6);
    EXPECT_EQ(server.post("/owners.php", "&ownerName=d&uuid=dev-4&key=" + ServerProcess::keyFor(4)), "6");
}

TEST(CopyToPostgres, TargetThatIsNotEmptyIsRefusedAndLeftAsItWas) {
    if (!TestDatabase::onPostgres()) GTEST_SKIP() << "the target is PostgreSQL";
    TempDir dir;
    const std::string source = sqliteSource(dir);
    const std::string target = TestDatabase::create(dir.path());
    ASSERT_EQ(copyTo(source, target).status, 0);
    ASSERT_TRUE(TestDatabase::execute("sqlite:" + source, "DELETE FROM records WHERE record_no > 2"));
    ProgramRun again = copyTo(source, target);
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(
        again.err,
        "birds-server: copy failed, nothing was stored: the PostgreSQL database is not empty; copy into a "
        "new database\n");
    EXPECT_EQ(TestDatabase::scalar(target, "SELECT COUNT(*) FROM records"), 5);
}
