// birds-server --backup: a SQLite backup taken while uploads stream in, restored and served again.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "ProgramRun.h"
#include "ServerProcess.h"
#include "TestDatabase.h"

namespace {

constexpr int kUploaders = 4;

// Each upload ships exactly 1, so the shipments summed over any set of uploads equal their number;
// the backup test relies on this when it compares totals with the log.
std::string uploadBody(int ownerNo, int point) {
    return "&area_no=1&stage_no=1&point=" + std::to_string(point) +
           "&shipment=1&point_record=" + std::to_string(point) +
           "&shipment_record=1&status_info=2&ownerNo=" + std::to_string(ownerNo) +
           "&key=" + ServerProcess::keyFor(1);
}

}  // namespace

// Four threads upload without pause while another process makes the backup. A second server is
// then started on the backup, and its database is queried for the points that had been
// acknowledged.
TEST(Backup, BackupTakenDuringAStormHoldsEveryUploadAcknowledgedBeforeItBegan) {
    if (TestDatabase::onPostgres()) GTEST_SKIP() << "PostgreSQL is backed up with pg_dump";
    ServerProcess server("rate_limit_per_second = 0\n");
    ASSERT_TRUE(server.started());
    const int ownerNo =
        std::atoi(server.post("/owners.php", "&ownerName=a&uuid=u&key=" + ServerProcess::keyFor(1)).c_str());
    ASSERT_GT(ownerNo, 0);

    // Every upload carries a point of its own, so each can be found in the backup.
    std::atomic<int> nextPoint{1};
    std::atomic<bool> stop{false};
    std::mutex ackedMutex;
    std::vector<int> acked;
    std::vector<std::thread> uploaders;
    for (int t = 0; t < kUploaders; ++t) {
        uploaders.emplace_back([&] {
            auto c = server.client();
            while (!stop) {
                int point = nextPoint++;
                if (point > 100000) return;
                auto res = c.Post("/reg_record.php", uploadBody(ownerNo, point),
                                  "application/x-www-form-urlencoded");
                // A catch that ships something is answered "0"; any other outcome is not an
                // acknowledgement, and its point is not demanded later.
                if (res && res->status == 200 && res->body == "0") {
                    std::lock_guard<std::mutex> lock(ackedMutex);
                    acked.push_back(point);
                }
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // Copied before the backup starts. Uploads acknowledged later may or may not be in it, so only
    // these can be required.
    std::vector<int> ackedBefore;
    {
        std::lock_guard<std::mutex> lock(ackedMutex);
        ackedBefore = acked;
    }
    TempDir backups;
    const std::string backup = backups.file("birds-backup.db");
    ProgramRun run = runProgram("birds-server", {"--backup", backup, "--db", "sqlite:" + server.dbPath()});
    // Gives the uploads time to go on past the copy, which the comparison of the two sizes below
    // needs.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // The threads are joined before the next ASSERT, because a failed one returns from the test,
    // and destroying a std::thread that is still joinable ends the whole program.
    stop = true;
    for (auto& t : uploaders) t.join();
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "backup written to " + backup + "\n");
    ASSERT_FALSE(ackedBefore.empty());
    EXPECT_GT(acked.size(), ackedBefore.size()) << "the storm went on while the backup ran";
    EXPECT_EQ(std::filesystem::directory_iterator(backups.path())->path(), backup) << "nothing else is left";

    // The callback puts the backup in place as the new server's database; the URL loses its
    // "sqlite:" prefix to become a file path.
    ServerProcess restored("rate_limit_per_second = 0\n", [&](const std::string& db) {
        std::filesystem::copy_file(backup, db.substr(std::string("sqlite:").size()));
    });
    ASSERT_TRUE(restored.started());
    std::string points;
    // Builds a list such as "3,5,8". The points are distinct, so a matching count means that none
    // of them is missing.
    for (int p : ackedBefore) points += (points.empty() ? "" : ",") + std::to_string(p);
    EXPECT_EQ(
        TestDatabase::scalar(restored.db(), "SELECT COUNT(*) FROM records WHERE point IN (" + points + ")"),
        static_cast<int64_t>(ackedBefore.size()));
    // Zero means that no point, and so no upload, was stored twice.
    EXPECT_EQ(TestDatabase::scalar(restored.db(), "SELECT COUNT(*) - COUNT(DISTINCT point) FROM records"), 0);
    // The log and the totals made from it are of the same moment.
    EXPECT_EQ(TestDatabase::scalar(restored.db(), "SELECT SUM(sum_shipment) FROM weekly_totals"),
              TestDatabase::scalar(restored.db(), "SELECT COUNT(*) FROM records"));
    // The restored database must also take new uploads, not only show the old ones.
    EXPECT_EQ(restored.post("/reg_record.php", uploadBody(ownerNo, 100000)), "0");
}

TEST(Backup, BackupThatCannotBeWrittenSaysWhyAndLeavesNothing) {
    if (TestDatabase::onPostgres()) GTEST_SKIP() << "PostgreSQL is backed up with pg_dump";
    ServerProcess server("rate_limit_per_second = 0\n");
    ASSERT_TRUE(server.started());
    TempDir dir;
    // The parent folder does not exist, so the backup cannot create its file there.
    const std::string target = dir.file("no-such-folder/backup.db");
    ProgramRun run = runProgram("birds-server", {"--backup", target, "--db", "sqlite:" + server.dbPath()});
    EXPECT_EQ(run.status, 1);
    // Only the start of the message is compared, since a reason may follow the path. The name ends
    // in .partial, so that is the file the backup tries to write first.
    EXPECT_EQ(run.err.rfind("birds-server: backup failed: cannot write " + target + ".partial", 0), 0u)
        << run.err;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    // SQLite normally creates a missing file when it opens it, so a mistyped path could yield a
    // backup of an empty database; the folder must stay empty.
    ProgramRun none =
        runProgram("birds-server", {"--backup", dir.file("b.db"), "--db", "sqlite:" + dir.file("none.db")});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "birds-server: backup failed: no database at " + dir.file("none.db") + "\n");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "a missing database is not made by a backup";
}
