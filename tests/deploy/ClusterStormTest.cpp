#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "../server/PostgresCluster.h"
#include "../server/TestDatabase.h"
#include "LocalCluster.h"
#include "server/GameCalendar.h"

namespace {

constexpr const char* kForm = "application/x-www-form-urlencoded";
constexpr int kThreads = 16;
constexpr int kOwnersPerThread = 4;
constexpr int kOwners = kThreads * kOwnersPerThread;
constexpr int kUploadsPerOwner = 100;
constexpr int kUploads = kOwners * kUploadsPerOwner;
// Stages 1 and 2 take the storm; the week before is stored on stage 3.
constexpr int kStages = 2;
// Each thread asks for the finished week's places of this many owners, spread over its uploads.
constexpr int kWeeklyAsksPerThread = 16;
constexpr int kKilled = 2;

std::string keyFor(int n) {
    char key[33];
    std::snprintf(key, sizeof key, "%016x%016x", 0x5eedu + static_cast<unsigned>(n), 0xabcdefu * (n + 1));
    return key;
}

// One upload: its owner (index) and the point that tells it apart from every other upload.
using Upload = std::pair<int, int>;

// Every stored upload of the storm's stages as (owner number, point), once per row.
std::vector<std::pair<int, int>> storedUploads(const std::string& db) {
    std::vector<std::pair<int, int>> rows;
    PGconn* c = PQconnectdb(db.c_str());
    PGresult* r = PQexec(c, "SELECT owner_no, point FROM records WHERE area_no = 1 AND stage_no <= 2");
    if (PQresultStatus(r) == PGRES_TUPLES_OK)
        for (int i = 0; i < PQntuples(r); ++i)
            rows.emplace_back(std::atoi(PQgetvalue(r, i, 0)), std::atoi(PQgetvalue(r, i, 1)));
    PQclear(r);
    PQfinish(c);
    return rows;
}

struct Storm {
    std::vector<int> ownerNos;
    std::atomic<int> done{0};
    std::mutex mutex;
    std::set<Upload> acknowledged;
    std::set<Upload> unknown;  // answered 502: the process died with it, stored or not
    std::map<int, int> statuses;
    int noAnswer = 0;
    int wrongAnswers = 0;
    std::map<int, std::vector<std::string>> weeklyAnswers;  // by owner index
    std::set<int> weeklyUnknown;
};

int pointOf(int owner, int upload) {
    return owner * kUploadsPerOwner + upload + 1;
}

void stormThread(Storm& storm, int nginxPort, int t) {
    auto client = LocalCluster::client(nginxPort);
    int weeklyAsked = 0;
    for (int u = 0; u < kUploadsPerOwner; ++u) {
        for (int k = 0; k < kOwnersPerThread; ++k) {
            const int owner = t * kOwnersPerThread + k;
            const int point = pointOf(owner, u);
            const std::string me =
                "&ownerNo=" + std::to_string(storm.ownerNos[owner]) + "&key=" + keyFor(owner);
            const std::string body = "&area_no=1&stage_no=" + std::to_string(1 + point % kStages) +
                                     "&point=" + std::to_string(point) +
                                     "&shipment=1&point_record=" + std::to_string(point) +
                                     "&shipment_record=1&status_info=2" + me;
            auto res = client.Post("/reg_record.php", body, kForm);
            std::lock_guard<std::mutex> lock(storm.mutex);
            if (!res) {
                ++storm.noAnswer;
            } else {
                ++storm.statuses[res->status];
                if (res->status == 200 && res->body == "0")
                    storm.acknowledged.insert({owner, point});
                else if (res->status == 502)
                    storm.unknown.insert({owner, point});
                else
                    ++storm.wrongAnswers;
            }
            ++storm.done;
        }
        // Owners t, t + 4, t + 8, ...: every owner is asked by four threads, through any process.
        if (u % (kUploadsPerOwner / kWeeklyAsksPerThread) == 0 && weeklyAsked < kWeeklyAsksPerThread) {
            const int owner = (t + kThreads / kOwnersPerThread * weeklyAsked++) % kOwners;
            const std::string me =
                "&ownerNo=" + std::to_string(storm.ownerNos[owner]) + "&key=" + keyFor(owner);
            auto res = client.Post("/check_weekly_ranking.php", me, kForm);
            std::lock_guard<std::mutex> lock(storm.mutex);
            if (!res)
                ++storm.noAnswer;
            else if (res->status == 200)
                storm.weeklyAnswers[owner].push_back(res->body);
            else if (res->status == 502)
                storm.weeklyUnknown.insert(owner);
            else
                ++storm.wrongAnswers;
        }
    }
}

// The stage ranking the stored uploads make: best point per owner, highest first, then by owner number.
std::string expectedRanking(const std::vector<std::pair<int, int>>& stored, const std::map<int, int>& indexOf,
                            int stage) {
    std::map<int, int> best;
    for (const auto& [ownerNo, point] : stored)
        if (1 + point % kStages == stage) best[ownerNo] = std::max(best[ownerNo], point);
    std::vector<std::pair<int, int>> rows;
    for (const auto& [ownerNo, point] : best) rows.emplace_back(-point, ownerNo);
    std::sort(rows.begin(), rows.end());
    if (rows.size() > 100) rows.resize(100);
    std::string out = std::to_string(rows.size());
    for (const auto& [negative, ownerNo] : rows)
        out += "," + std::to_string(-negative) + "," + std::to_string(ownerNo) + ",storm" +
               std::to_string(indexOf.at(ownerNo));
    return out;
}

}  // namespace

// Uploads from many threads through nginx while one of three processes is killed with SIGKILL and then
// started again: nginx routes around it, every acknowledged upload is stored exactly once, the finished
// week's places are handed out once per owner, and every process ranks alike.
TEST(ClusterStorm, KillNineOfAProcessUnderUploadsLosesNoAcknowledgedUpload) {
    if (auto missing = LocalCluster::missingPrograms(); !missing.empty()) GTEST_SKIP() << missing;
    PostgresCluster* postgres = PostgresCluster::shared();
    ASSERT_NE(postgres, nullptr);
    const std::string db = postgres->newDatabase();
    ASSERT_FALSE(db.empty());
    LocalCluster cluster;
    ASSERT_TRUE(cluster.start("threads = 32\ndb_pool_size = 8\nranking_cache_ms = 200\n",
                              {"--servers", "3", "--db", db, "--rate", "0"}))
        << cluster.output();
    const int nginx = cluster.nginxPort();

    Storm storm;
    storm.ownerNos.resize(kOwners);
    std::map<int, int> indexOf;
    auto client = LocalCluster::client(nginx);
    for (int i = 0; i < kOwners; ++i) {
        auto res = client.Post(
            "/owners.php",
            "&ownerName=storm" + std::to_string(i) + "&uuid=u" + std::to_string(i) + "&key=" + keyFor(i),
            kForm);
        ASSERT_TRUE(res && res->status == 200);
        storm.ownerNos[i] = std::atoi(res->body.c_str());
        ASSERT_GT(storm.ownerNos[i], 0) << res->body;
        indexOf[storm.ownerNos[i]] = i;
    }
    // Last week: owner i has the (i+1)-th smallest points and the (i+1)-th largest shipment.
    const long week = GameCalendar::weekNumber(std::time(nullptr));
    {
        auto storage = TestDatabase::open(db);
        ASSERT_TRUE(storage);
        for (int i = 0; i < kOwners; ++i) {
            Storage::CatchRecord record{1, kStages + 1, (i + 1) * 10, kOwners - i, (i + 1) * 10, kOwners - i,
                                        2};
            ASSERT_TRUE(storage->recordCatch(storm.ownerNos[i], record, week - 1, std::time(nullptr)));
        }
    }

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) threads.emplace_back([&, t] { stormThread(storm, nginx, t); });
    const int killedPid = cluster.serverPid(kKilled);
    while (storm.done < kUploads / 3) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(kill(killedPid, SIGKILL), 0);
    const int doneAtKill = storm.done;
    while (storm.done < 2 * kUploads / 3) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const int doneWhileDown = storm.done - doneAtKill;
    const bool restarted = cluster.run("start-server", {std::to_string(kKilled)}) == 0;
    for (auto& th : threads) th.join();
    ASSERT_TRUE(restarted) << cluster.output();
    ASSERT_EQ(GameCalendar::weekNumber(std::time(nullptr)), week) << "the week ended during the test";
    std::printf("uploads %d: acknowledged %zu, answered 502 %zu; %d answered while process %d was down\n",
                kUploads, storm.acknowledged.size(), storm.unknown.size(), doneWhileDown, kKilled);

    // Every request got an answer from nginx: the game's, or 502 for one that was on the killed process.
    EXPECT_EQ(storm.noAnswer, 0);
    EXPECT_EQ(storm.wrongAnswers, 0);
    EXPECT_GT(doneWhileDown, 0);
    EXPECT_LE(storm.unknown.size() + storm.weeklyUnknown.size(), static_cast<size_t>(kThreads));
    EXPECT_EQ(storm.acknowledged.size() + storm.unknown.size(), static_cast<size_t>(kUploads));

    const auto stored = storedUploads(db);
    std::map<Upload, int> copies;
    for (const auto& [ownerNo, point] : stored) ++copies[{indexOf.at(ownerNo), point}];
    for (const auto& upload : storm.acknowledged)
        EXPECT_EQ(copies[upload], 1) << "owner " << upload.first << " point " << upload.second;
    for (const auto& [upload, n] : copies) {
        EXPECT_LE(n, 1) << "owner " << upload.first << " point " << upload.second << " stored " << n
                        << " times";
        EXPECT_TRUE(storm.acknowledged.count(upload) || storm.unknown.count(upload))
            << "owner " << upload.first << " point " << upload.second << " stored but never sent";
    }

    // Once per owner, with the places of the finished week; an ask lost with the process may have
    // taken them.
    for (int i = 0; i < kOwners; ++i) {
        const std::string places = "1," + std::to_string(kOwners - i) + "," + std::to_string(i + 1);
        int handed = 0;
        for (const auto& answer : storm.weeklyAnswers[i]) {
            if (answer == places)
                ++handed;
            else
                EXPECT_EQ(answer, "0,0,0") << "owner " << i;
        }
        if (storm.weeklyUnknown.count(i))
            EXPECT_LE(handed, 1) << "owner " << i;
        else
            EXPECT_EQ(handed, 1) << "owner " << i;
    }

    // Past the ranking cache's age every process, and nginx in front of them, ranks the stored uploads.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    const std::string someone = "&ownerNo=" + std::to_string(storm.ownerNos[0]) + "&key=" + keyFor(0);
    for (int stage = 1; stage <= kStages; ++stage) {
        const std::string expected = expectedRanking(stored, indexOf, stage);
        const std::string body = "&type=1&area_no=1&stage_no=" + std::to_string(stage) + someone;
        std::vector<int> ports = cluster.serverPorts();
        ports.insert(ports.end(), {nginx, nginx, nginx});
        for (int port : ports) {
            auto res = LocalCluster::client(port).Post("/stage_ranking.php", body, kForm);
            ASSERT_TRUE(res) << "port " << port;
            EXPECT_EQ(res->body, expected) << "stage " << stage << " through port " << port;
        }
    }

    // nginx sends the restarted process work again once its pause is over.
    const std::string before = cluster.serverLog(kKilled);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (cluster.serverLog(kKilled).size() == before.size() &&
           std::chrono::steady_clock::now() < deadline) {
        for (int i = 0; i < 20; ++i) client.Post("/datadl.php", "", kForm);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_GT(cluster.serverLog(kKilled).size(), before.size()) << "the restarted process gets no requests";
}
