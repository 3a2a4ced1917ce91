/*
 * Puts a real server process under difficult traffic and checks that ordinary requests still get
 * their answers, that limits cut what goes over them, and that shutdown ends open connections in
 * the right way. A test starts its own ServerProcess with a few settings, loads it through
 * RawClient connections, then asks for the download list as a player would and compares the whole
 * body. The load tests set rate_limit_per_second to 0, so that the refusals they count come from
 * the limit under test. The last test looks at the modes of the database files instead.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "RawClient.h"
#include "ServerProcess.h"
#include "TestDatabase.h"

namespace {

// Compared as a whole, so an error text or a cut answer does not pass for an answered request.
const char kDownloadList[] =
    "0,1,stage.csv,3,2,1,2,bird_kinds.csv,3,1,2,5,birds01.plist,2,3,3,6,birds01.png,1,3";
// 200 << 20 is 209715200, the number also written out as a Content-Length in the flood test; the
// two have to change together.
constexpr size_t k200MB = 200u << 20;

// The connections last as long as the returned vector holds them, and unique_ptr lets it grow
// without moving a client.
std::vector<std::unique_ptr<RawClient>> openConnections(int port, int count) {
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < count; ++i) clients.push_back(std::make_unique<RawClient>(port));
    return clients;
}

// A player's requests, each of which must come back before the client gives up (3 s).
int answeredPlayerRequests(const ServerProcess& server, int count) {
    auto client = server.client();
    client.set_read_timeout(3);
    client.set_connection_timeout(3);
    int answered = 0;
    for (int i = 0; i < count; ++i) {
        auto res = client.Post("/datadl.php", "", "application/x-www-form-urlencoded");
        // A timeout or a failed connection gives an empty result, which counts as unanswered.
        if (res && res->body == kDownloadList) ++answered;
    }
    return answered;
}

}  // namespace

TEST(Abuse, SlowClientsDoNotBlockPlayers) {
    ServerProcess server("rate_limit_per_second = 0\n");
    ASSERT_TRUE(server.started());
    auto slow = openConnections(server.port(), 200);
    std::atomic<bool> done{false};
    // A byte a second each, never finishing the header.
    std::thread trickle([&] {
        const std::string header = "POST /reg_record.php HTTP/1.1\r\nHost: x\r\nX-Slow: ";
        // Once the header text is used up it sends 'a' for as long as it runs, so the X-Slow value
        // never ends. The one-second pause is split into ten, so that the thread sees done within
        // about 100 ms.
        for (size_t at = 0; !done; ++at) {
            for (auto& c : slow) c->send(std::string(1, at < header.size() ? header[at] : 'a'));
            for (int i = 0; i < 10 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(answeredPlayerRequests(server, 6), 6);
    // The whole header has a time limit, however slowly it keeps coming.
    int cut = 0;
    // The trickle is still running here: the cut has to come although bytes keep arriving, so done
    // is set only after the count. The connections age together, so the waits overlap and do not
    // add up to 10 s each.
    for (auto& c : slow) cut += c->closedWithin(10) ? 1 : 0;
    done = true;
    trickle.join();
    EXPECT_EQ(cut, 200);
}

TEST(Abuse, IdleConnectionsDoNotBlockPlayersAndAreClosed) {
    ServerProcess server("rate_limit_per_second = 0\nkeep_alive_seconds = 2\n");
    ASSERT_TRUE(server.started());
    auto idle = openConnections(server.port(), 2000);
    EXPECT_EQ(answeredPlayerRequests(server, 4), 4);
    int closed = 0;
    for (auto& c : idle) closed += c->closedWithin(10) ? 1 : 0;
    EXPECT_EQ(closed, 2000);
}

TEST(Abuse, ConnectionsBeyondTheCapAreRefusedAtOnce) {
    // The long keep-alive stops the held connections from timing out during the test, which would
    // free places under the cap and let the extra one in.
    ServerProcess server("rate_limit_per_second = 0\nmax_connections = 20\nkeep_alive_seconds = 30\n");
    ASSERT_TRUE(server.started());
    auto held = openConnections(server.port(), 20);
    // The server has taken them all once a request on each is answered.
    for (auto& c : held) c->send("POST /nothing.php HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    RawClient extra(server.port());
    EXPECT_TRUE(extra.closedWithin(3));
    // Dropping ten clients frees places, and after a pause for the server to notice, a player must
    // get in again: a full server recovers.
    held.resize(10);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(answeredPlayerRequests(server, 2), 2);
    // The count is logged at the next sweep and the log flushed a few times a second: later under load.
    bool noted = false;
    // Waits up to 50 times 100 ms. The space after the 1 in the text looked for keeps counts such
    // as 10 or 12 from matching.
    for (int wait = 0; wait < 50 && !noted; ++wait) {
        for (const auto& line : server.logLines())
            noted = noted || line.rfind("connections refused: 1 ", 0) == 0;
        if (!noted) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(noted);
}

// Huge bodies in every framing, a header flood and a range flood: each refused (or the ranges ignored)
// while it is read, so the server's peak memory stays far below any of them.
TEST(Abuse, HugeRequestsAreRefusedWhileReadWithMemoryBounded) {
    ServerProcess server("rate_limit_per_second = 0\n");
    ASSERT_TRUE(server.started());
    // VmHWM is the peak resident memory and does not fall when memory is given back, so one
    // reading at the end covers all the floods in between.
    long before = server.memoryKiB("VmHWM");
    ASSERT_GT(before, 0);

    // Chunk sizes are written in hex: 10000 is 0x10000, or 65536 bytes, and must match the length
    // of the data that follows.
    const std::string chunk = "10000\r\n" + std::string(0x10000, 'a') + "\r\n";
    std::vector<std::thread> floods;
    std::atomic<int> refusedChunked{0};
    for (int i = 0; i < 4; ++i)
        floods.emplace_back([&] {
            RawClient c(server.port());
            auto answers = RawClient::answersIn(
                c.sendFlood("POST /reg_record.php HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n",
                            chunk, k200MB));
            if (answers.size() == 1 && answers[0].status == 413) ++refusedChunked;
        });
    // Four floods run at once, so a server that buffered bodies would hold up to 800 MB here.
    for (auto& t : floods) t.join();
    EXPECT_EQ(refusedChunked.load(), 4);

    {
        RawClient c(server.port());
        auto answers = RawClient::answersIn(
            c.sendFlood("POST /reg_record.php HTTP/1.1\r\nHost: x\r\nContent-Length: 209715200\r\n\r\n",
                        std::string(65536, 'a'), k200MB));
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].status, 413);
    }
    {
        // Without a length the body is empty; what follows is no request and is cut at the header limit.
        RawClient c(server.port());
        auto answers = RawClient::answersIn(
            c.sendFlood("POST /reg_record.php HTTP/1.1\r\nHost: x\r\n\r\n", std::string(65536, 'a'), k200MB));
        // The first answer is for the request with the empty body, the second for the run of 'a'
        // that the server reads as the start of another request.
        ASSERT_EQ(answers.size(), 2u);
        EXPECT_EQ(answers[0].body, "-9999");
        EXPECT_EQ(answers[1].status, 431);
    }
    {
        // Each header line is an ordinary one of 1011 bytes, so it is the header as a whole that
        // has to be refused.
        RawClient c(server.port());
        auto answers =
            RawClient::answersIn(c.sendFlood("POST /datadl.php HTTP/1.1\r\nHost: x\r\n",
                                             "X-Flood: " + std::string(1000, 'h') + "\r\n", k200MB));
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].status, 431);
    }
    {
        // The fixture is written a second time just to have the picture's bytes to compare with.
        TempDir scratch;
        std::string picture = writeFixtureContent(scratch.path());
        std::string ranges = "bytes=0-0";
        // With the first, this makes 1000 ranges of one byte, and they repeat: i = 201 asks for
        // 1-1 again. The answer must be a plain 200 with the whole picture, not a partial one.
        for (int i = 1; i < 1000; ++i)
            ranges += "," + std::to_string(i % 200) + "-" + std::to_string(i % 200);
        RawClient c(server.port());
        c.send("GET /dl/hd/birds01.png HTTP/1.1\r\nHost: x\r\nRange: " + ranges + "\r\n\r\n");
        c.shutdownWrite();
        auto answers = RawClient::answersIn(c.readUntilClosed());
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].status, 200);
        EXPECT_EQ(answers[0].body, picture);
    }
    // Both readings are in KiB, so the peak may grow by less than 32 MiB.
    EXPECT_LT(server.memoryKiB("VmHWM") - before, 32 * 1024);
    auto client = server.client();
    auto res = client.Post("/datadl.php", "", "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, kDownloadList);
}

TEST(Abuse, SigtermClosesIdleConnectionsFinishesRequestsAndCutsSlowOnes) {
    // The other timeouts are set to 60 s, so within this test only the 3 s of grace can cut a slow
    // connection.
    ServerProcess server(
        "rate_limit_per_second = 0\nshutdown_grace_seconds = 3\nheader_timeout_seconds = 60\n"
        "keep_alive_seconds = 60\nread_timeout_seconds = 60\n");
    ASSERT_TRUE(server.started());
    auto idle = openConnections(server.port(), 20);
    auto slow = openConnections(server.port(), 20);
    for (auto& c : slow) c->send("POST /datadl.php HTTP/1.1\r\nHost: x\r\nX-Slow: a");
    RawClient inFlight(server.port());
    // Two of the four promised body bytes; the "=1" sent after the stop began completes "&m=1".
    inFlight.send("POST /datadl.php HTTP/1.1\r\nHost: x\r\nContent-Length: 4\r\n\r\n&m");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    int code = -2;
    // stop() waits for the server to exit, so it runs on its own thread while the test watches the
    // connections.
    std::thread stopper([&] { code = server.stop(); });
    int idleClosed = 0;
    // 1.5 s is below the grace time, so these must be closed because they are idle and not at the
    // deadline.
    for (auto& c : idle) idleClosed += c->closedWithin(1.5) ? 1 : 0;
    EXPECT_EQ(idleClosed, 20);
    inFlight.send("=1");
    auto answers = RawClient::answersIn(inFlight.readUntilClosed(2));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].body, kDownloadList);
    // The request in flight is answered in full, and the header tells the client not to send
    // another on this connection.
    EXPECT_NE(answers[0].head.find("Connection: close"), std::string::npos);
    stopper.join();
    // Within the 5 s ServerProcess waits: the slow ones were cut at the grace deadline.
    EXPECT_EQ(code, 0);
    for (auto& c : slow) EXPECT_TRUE(c->closedWithin(1));
}

TEST(Abuse, DatabaseFilesAreReadableByTheOwnerOnly) {
    if (TestDatabase::onPostgres()) GTEST_SKIP() << "PostgreSQL keeps its own files";
    ServerProcess server("");
    ASSERT_TRUE(server.started());
    ASSERT_EQ(server.post("/datadl.php", "").rfind("0,1,", 0), 0u);
    // The -wal file holds recently written rows, so it needs the same mode as the database itself.
    for (const std::string& path : {server.dbPath(), server.dbPath() + "-wal"}) {
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0) << path;
        // The mask drops the file type bits and leaves the permissions.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << path;
    }
}
