#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "PostgresCluster.h"
#include "ServerProcess.h"
#include "TestDatabase.h"

namespace {

std::string upload(const ServerProcess& server, int ownerNo) {
    return server.post("/reg_record.php",
                       "&area_no=1&stage_no=1&point=5&shipment=1&point_record=5"
                       "&shipment_record=1&status_info=2&ownerNo=" +
                           std::to_string(ownerNo) + "&key=" + ServerProcess::keyFor(1));
}

}  // namespace

// The database restarts under a running server: what fails answers -9999 and stores nothing, and the
// server serves again by itself, without a restart of its own.
TEST(DatabaseRestart, RequestsFailCleanlyAndServiceResumesWithoutRestartingTheServer) {
    if (!TestDatabase::onPostgres()) GTEST_SKIP() << "a PostgreSQL restart; SQLite has no server to lose";
    ServerProcess server("rate_limit_per_second = 0\ndb_pool_size = 4\n");
    ASSERT_TRUE(server.started());
    const int ownerNo =
        std::atoi(server.post("/owners.php", "&ownerName=a&uuid=u&key=" + ServerProcess::keyFor(1)).c_str());
    ASSERT_GT(ownerNo, 0);
    ASSERT_EQ(upload(server, ownerNo), "0");

    ASSERT_TRUE(PostgresCluster::shared()->restart());
    int acknowledged = 1;
    int refused = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::string answer;
    // Every pooled connection may fail once on its broken link before it reconnects.
    while ((answer = upload(server, ownerNo)) != "0" && std::chrono::steady_clock::now() < deadline) {
        EXPECT_EQ(answer, "-9999");
        ++refused;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(answer, "0") << "the server did not come back after " << refused << " refusals";
    ++acknowledged;
    for (int i = 0; i < 10; ++i) ASSERT_EQ(upload(server, ownerNo), "0");
    acknowledged += 10;
    EXPECT_LE(refused, 4);
    EXPECT_EQ(TestDatabase::scalar(server.db(), "SELECT COUNT(*) FROM records"), acknowledged);
    EXPECT_EQ(TestDatabase::scalar(server.db(), "SELECT SUM(sum_shipment) FROM weekly_totals"), acknowledged);
}

// The database stays away for a while: every request that needs it answers -9999 at once (none hangs,
// none is stored), the health check says so, and both come back when the database does.
TEST(DatabaseRestart, WhileTheDatabaseIsDownRequestsAreRefusedAndTheHealthCheckFails) {
    if (!TestDatabase::onPostgres()) GTEST_SKIP() << "a PostgreSQL outage; SQLite has no server to lose";
    ServerProcess server("rate_limit_per_second = 0\ndb_pool_size = 2\n");
    ASSERT_TRUE(server.started());
    const int ownerNo =
        std::atoi(server.post("/owners.php", "&ownerName=a&uuid=u&key=" + ServerProcess::keyFor(1)).c_str());
    ASSERT_GT(ownerNo, 0);
    ASSERT_EQ(upload(server, ownerNo), "0");
    auto health = [&] {
        auto c = server.client();
        auto res = c.Get("/healthz");
        return res ? res->status : 0;
    };
    ASSERT_EQ(health(), 200);

    ASSERT_TRUE(PostgresCluster::shared()->stop());
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(upload(server, ownerNo), "-9999");
        EXPECT_EQ(server.post("/owners.php", "&ownerName=b&uuid=v&key=" + ServerProcess::keyFor(2)), "-9999");
    }
    EXPECT_EQ(health(), 503);
    {
        auto c = server.client();
        auto metrics = c.Get("/metrics");
        ASSERT_TRUE(metrics);
        EXPECT_EQ(metrics->body.find("birds_storage_errors_total 0\n"), std::string::npos);
    }

    ASSERT_TRUE(PostgresCluster::shared()->startAgain());
    EXPECT_EQ(health(), 200);
    EXPECT_EQ(upload(server, ownerNo), "0");
    EXPECT_EQ(TestDatabase::scalar(server.db(), "SELECT COUNT(*) FROM records"), 2);
    EXPECT_EQ(TestDatabase::scalar(server.db(), "SELECT COUNT(*) FROM owners"), 1);
}
