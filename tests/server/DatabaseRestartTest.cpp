#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "PostgresCluster.h"
#include "ServerProcess.h"
#include "TestDatabase.h"

namespace {

std::string upload(const ServerProcess& server, int ownerNo, int keyNo = 1) {
    return server.post("/reg_record.php",
                       "&area_no=1&stage_no=1&point=5&shipment=1&point_record=5"
                       "&shipment_record=1&status_info=2&ownerNo=" +
                           std::to_string(ownerNo) + "&key=" + ServerProcess::keyFor(keyNo));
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

// Uploads from many clients at once share transactions: a restart under them may fail whole
// batches, but every upload is stored exactly when it was acknowledged, and whole.
TEST(DatabaseRestart, ConcurrentUploadsAcrossARestartAreStoredExactlyWhenAcknowledged) {
    if (!TestDatabase::onPostgres()) GTEST_SKIP() << "a PostgreSQL restart; SQLite has no server to lose";
    ServerProcess server("rate_limit_per_second = 0\ndb_pool_size = 4\nthreads = 16\n");
    ASSERT_TRUE(server.started());
    constexpr int kClients = 12;
    std::vector<int> owners;
    for (int i = 1; i <= kClients; ++i) {
        owners.push_back(std::atoi(server
                                       .post("/owners.php", "&ownerName=o&uuid=u" + std::to_string(i) +
                                                                "&key=" + ServerProcess::keyFor(i))
                                       .c_str()));
        ASSERT_GT(owners.back(), 0);
    }
    std::atomic<bool> restarted{false};
    std::atomic<bool> stop{false};
    std::atomic<int> acknowledged{0};
    std::atomic<int> afterRestart{0};
    std::atomic<int> strange{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i)
        clients.emplace_back([&, i] {
            while (!stop) {
                const std::string answer = upload(server, owners[i], i + 1);
                if (answer == "-9999") continue;
                if (answer.empty() || answer.find_first_not_of("0123456789") != std::string::npos) {
                    ++strange;
                    continue;
                }
                ++acknowledged;
                if (restarted) ++afterRestart;
            }
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(PostgresCluster::shared()->restart());
    restarted = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (afterRestart < 200 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    stop = true;
    for (auto& t : clients) t.join();
    EXPECT_GE(afterRestart.load(), 200) << "service did not resume";
    EXPECT_EQ(strange.load(), 0);
    EXPECT_EQ(TestDatabase::scalar(server.db(), "SELECT COUNT(*) FROM records"), acknowledged.load());
    EXPECT_EQ(TestDatabase::scalar(server.db(), "SELECT SUM(sum_shipment) FROM weekly_totals"),
              acknowledged.load());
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
