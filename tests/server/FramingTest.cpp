/*
 * Talks to a running server over raw sockets to pin down how it cuts a byte stream into requests
 * and when it ends the connection. One server process serves the whole suite, while each exchange
 * opens a connection of its own. An exchange sends its bytes, half-closes and splits what comes
 * back into answers, so the tests can compare their number, order, status and body.
 */
#include <gtest/gtest.h>

#include "RawClient.h"
#include "ServerProcess.h"

namespace {

// The answer to datadl.php for the fixture content. Comparing it whole shows that the request got
// through the HTTP layer to the game.
const char kDownloadList[] =
    "0,1,stage.csv,3,2,1,2,bird_kinds.csv,3,1,2,5,birds01.plist,2,3,3,6,birds01.png,1,3";

class Framing : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = new ServerProcess("rate_limit_per_second = 0\n"); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    // The server is started once per suite, where no single test could report a failure; this
    // check stops each test before its body uses the port.
    void SetUp() override { ASSERT_TRUE(server_->started()); }

    // Sends the bytes, half-closes and returns every answer until the server closes.
    static std::vector<RawClient::Answer> exchange(const std::string& bytes) {
        RawClient client(server_->port());
        // A non-fatal check, because gtest's fatal assertions can be used only in functions that
        // return void.
        EXPECT_TRUE(client.connected());
        client.send(bytes);
        // The half-close says that no more requests will come, so the server can close after its
        // last answer and end the read below.
        client.shutdownWrite();
        return RawClient::answersIn(client.readUntilClosed());
    }

    static ServerProcess* server_;
};

ServerProcess* Framing::server_ = nullptr;

}  // namespace

// Each of these could be framed one way by a proxy and another way by the server; a request hidden
// behind the first would then bypass the proxy. All are refused and the connection ends.
TEST_F(Framing, AmbiguousFramingIsRefusedWith400AndTheConnectionClosed) {
    // The head stops short of its blank line, so that each case can add its own framing headers.
    const std::string post = "POST /datadl.php HTTP/1.1\r\nHost: x\r\n";
    const std::string next = "POST /datadl.php HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n";
    struct Case {
        const char* what;
        std::string request;
    };
    const Case cases[] = {
        {"two lengths", post + "Content-Length: 3\r\nContent-Length: 3\r\n\r\nm=1"},
        {"length with sign", post + "Content-Length: +3\r\n\r\nm=1"},
        {"length in hex", post + "Content-Length: 0x3\r\n\r\nm=1"},
        {"length list", post + "Content-Length: 3, 3\r\n\r\nm=1"},
        {"length and chunked",
         post + "Content-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nm=1\r\n0\r\n\r\n"},
        {"other coding", post + "Transfer-Encoding: gzip, chunked\r\n\r\n3\r\nm=1\r\n0\r\n\r\n"},
        {"bad chunk size", post + "Transfer-Encoding: chunked\r\n\r\nzz\r\nm=1\r\n0\r\n\r\n"},
        {"chunk size with space", post + "Transfer-Encoding: chunked\r\n\r\n3 \r\nm=1\r\n0\r\n\r\n"},
        {"chunk longer than its size", post + "Transfer-Encoding: chunked\r\n\r\n3\r\nm=1&p=2\r\n0\r\n\r\n"},
        {"line without colon", post + "Content-Length 0\r\n\r\n"},
        {"space before colon", post + "Content-Length : 0\r\n\r\n"},
        {"obs-fold", post + "X-Note: one\r\n two\r\nContent-Length: 0\r\n\r\n"},
        {"two hosts", post + "Host: y\r\nContent-Length: 0\r\n\r\n"},
        {"bare LF", "POST /datadl.php HTTP/1.1\nHost: x\nContent-Length: 0\n\n"},
        {"bare CR in a value", post + "X-Note: a\rb\r\nContent-Length: 0\r\n\r\n"},
        {"unknown version", "POST /datadl.php HTTP/1.2\r\nHost: x\r\nContent-Length: 0\r\n\r\n"},
        {"two spaces in the request line", "POST  /datadl.php HTTP/1.1\r\nHost: x\r\n\r\n"},
    };
    for (const auto& c : cases) {
        // The valid request glued on behind is a probe: if the server went on reading after the
        // refusal, it would be answered too and the count would be 2.
        auto answers = exchange(c.request + next);
        ASSERT_EQ(answers.size(), 1u) << c.what;
        EXPECT_EQ(answers[0].status, 400) << c.what;
        EXPECT_NE(answers[0].head.find("Connection: close"), std::string::npos) << c.what;
    }
}

TEST_F(Framing, ChunkedAndContinueBodiesReachTheGame) {
    // The sizes are hexadecimal: 4 covers &m=1 and b covers the 11 bytes of 6&p=1,start, which
    // join to &m=16&p=1,start. The chunk extension after the semicolon and the trailer field must
    // not spoil the body.
    auto answers = exchange(
        "POST /datadl.php HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
        "4;ext=1\r\n&m=1\r\nb\r\n6&p=1,start\r\n0\r\nX-Trailer: t\r\n\r\n");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].body, kDownloadList);

    // The client waits for the go-ahead before it sends the body.
    RawClient client(server_->port());
    client.send("POST /datadl.php HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: 4\r\n\r\n");
    std::string interim;
    // The interim answer may arrive in pieces, so reading goes on until its blank line; the bound
    // of 100 reads makes a silent server fail the test instead of looping forever.
    for (int i = 0; i < 100 && interim.find("\r\n\r\n") == std::string::npos; ++i)
        interim += client.readSome(0.05);
    EXPECT_EQ(interim, "HTTP/1.1 100 Continue\r\n\r\n");
    client.send("&m=1");
    client.shutdownWrite();
    // The interim answer has already been read, so the one counted here is the final answer.
    answers = RawClient::answersIn(client.readUntilClosed());
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].body, kDownloadList);
}

// Pipelined requests come back in the order sent, whatever thread answers each, and a client that
// half-closes after sending still gets every answer.
TEST_F(Framing, PipelinedRequestsAreAnsweredInOrderAfterAHalfClose) {
    std::string requests;
    std::vector<std::string> expected;
    for (int i = 0; i < 20; ++i) {
        // Twenty requests rotate through a file, the download list and an unknown path, 7, 7 and 6
        // of them, so neighbours always differ and a swapped pair shows up.
        if (i % 3 == 0) {
            requests += "GET /dl/stage.csv HTTP/1.1\r\nHost: x\r\n\r\n";
            expected.push_back("200 area_no");
        } else if (i % 3 == 1) {
            requests += "POST /datadl.php HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n";
            expected.push_back(std::string("200 ") + kDownloadList);
        } else {
            requests += "POST /nothing.php HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n";
            expected.push_back("404 ");
        }
    }
    auto answers = exchange(requests);
    ASSERT_EQ(answers.size(), expected.size());
    for (size_t i = 0; i < answers.size(); ++i) {
        std::string got = std::to_string(answers[i].status) + " " + answers[i].body;
        // A search that may match only at position 0 is a prefix test, so the file needs just its
        // first words and the 404 body is left open.
        EXPECT_EQ(got.rfind(expected[i], 0), 0u) << i << ": " << got.substr(0, 40);
    }
}

TEST_F(Framing, ConnectionCloseAndHttp10EndTheConnectionAfterTheAnswer) {
    for (const char* request :
         {"POST /datadl.php HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Length: 0\r\n\r\n",
          "POST /datadl.php HTTP/1.0\r\nContent-Length: 0\r\n\r\n"}) {
        // This client does not half-close, so the end of the connection has to come from the
        // server.
        RawClient client(server_->port());
        client.send(request);
        auto answers = RawClient::answersIn(client.readUntilClosed());
        ASSERT_EQ(answers.size(), 1u) << request;
        EXPECT_EQ(answers[0].body, kDownloadList);
        EXPECT_NE(answers[0].head.find("Connection: close"), std::string::npos);
    }
}
