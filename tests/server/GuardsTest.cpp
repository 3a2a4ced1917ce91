/*
 * Starts servers with different rate settings and checks what they refuse, what they log and how
 * they count requests; the last test calls the log's escaping directly. Where tokens are counted,
 * the requests are pipelined on one connection, so the order of the answers shows where the tokens
 * ran out.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "RawClient.h"
#include "ServerProcess.h"
#include "server/RequestLog.h"

namespace {

// The log arrives through a pipe; give it a moment.
bool logHas(const ServerProcess& server, const std::string& text) {
    // Fifty tries with 20 ms between them give a line about a second to arrive before it counts as
    // missing.
    for (int attempt = 0; attempt < 50; ++attempt) {
        for (const auto& line : server.logLines())
            if (line.find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

}  // namespace

TEST(Guards, OnlyFilesTheManifestNamesAreServed) {
    ServerProcess server("rate_limit_per_second = 0\n");
    ASSERT_TRUE(server.started());
    // A listed file is fetched first, so the refusals below cannot come from a server that refuses
    // everything under /dl.
    EXPECT_EQ(server.post("/dl/stage.csv", "").rfind("area_no", 0), 0u);
    for (const char* path : {"/dl/stray.csv", "/dl/.hidden", "/dl/hd/.hidden", "/dl/hd/stray.csv"}) {
        std::string answer = server.post(path, "");
        EXPECT_TRUE(answer == "<status 403>" || answer == "<status 404>") << path << " " << answer;
    }
}

TEST(Guards, TrivialOwnerKeysAreRefusedAtRegistration) {
    ServerProcess server("rate_limit_per_second = 0\n");
    ASSERT_TRUE(server.started());
    // One digit repeated 32 times is refused in either case of the letter. The ordinary key after
    // the loop goes in with the same name and device, which shows that the key was the reason.
    for (char digit : {'0', '7', 'f', 'F'})
        EXPECT_EQ(server.post("/owners.php", "&ownerName=abc&uuid=u&key=" + std::string(32, digit)), "-9999")
            << digit;
    EXPECT_NE(server.post("/owners.php", "&ownerName=abc&uuid=u&key=" + ServerProcess::keyFor(1)), "-9999");
}

TEST(Guards, LogLinesEscapeControlBytesAndTellRateLimitsApart) {
    // The unknown path takes a token as well, so with a burst of 2 it is the third request that is
    // refused.
    ServerProcess server("rate_limit_per_second = 1\nrate_limit_burst = 2\n");
    ASSERT_TRUE(server.started());
    RawClient client(server.port());
    client.send("POST /x%1B[2J%C2%9B%0Ay\\.php HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n");
    client.send("POST /datadl.php HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n");
    client.send("POST /datadl.php HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n");
    client.shutdownWrite();
    auto answers = RawClient::answersIn(client.readUntilClosed());
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[2].body, "-9999");
    // The path is logged after percent-decoding, so %1B shows as \x1B. A backslash is itself
    // written as \x5C, which keeps a typed one distinct from an escape.
    EXPECT_TRUE(logHas(server, R"(POST /x\x1B[2J\xC2\x9B\x0Ay\x5C.php 404 0)"));
    // The refusal is a 200 with the five bytes of -9999, so the mark at the end is what tells it
    // from an ordinary answer.
    EXPECT_TRUE(logHas(server, "POST /datadl.php 200 5 rate-limited"));
}

// Uploads and cached rankings of a known owner are answered off the worker threads; each request must
// still take exactly one token.
TEST(Guards, EveryRequestTakesOneTokenWhicheverThreadAnswersIt) {
    ServerProcess server("rate_limit_per_second = 1\nrate_limit_burst = 8\n");
    ASSERT_TRUE(server.started());
    const std::string owner =
        server.post("/owners.php", "&ownerName=abc&uuid=u&key=" + ServerProcess::keyFor(1));
    // The bodies below are written for owner number 1, so the test cannot go on with any other.
    ASSERT_EQ(owner, "1");
    const std::string me = "&ownerNo=1&key=" + ServerProcess::keyFor(1);
    const std::string upload =
        "&area_no=1&stage_no=1&point=10&shipment=1&point_record=10&shipment_record=1&status_info=2" + me;
    // The ranking asks for area 2 while the uploads go to area 1, so they add nothing to the stage
    // it lists.
    const std::string ranking = "&type=1&area_no=2&stage_no=1" + me;
    RawClient client(server.port());
    auto post = [&](const char* path, const std::string& body) {
        client.send(std::string("POST ") + path + " HTTP/1.1\r\nHost: x\r\nContent-Length: " +
                    std::to_string(body.size()) + "\r\n\r\n" + body);
    };
    for (int i = 0; i < 6; ++i) {
        post("/reg_record.php", upload);
        post("/stage_ranking.php", ranking);
    }
    client.shutdownWrite();
    auto answers = RawClient::answersIn(client.readUntilClosed());
    ASSERT_EQ(answers.size(), 12u);
    // Seven tokens are left after the registration, and one more comes each second the test takes.
    size_t refused = 0;
    for (size_t i = 0; i < answers.size(); ++i) {
        if (answers[i].body == "-9999")
            ++refused;
        else
            EXPECT_EQ(refused, 0u) << "answer " << i << " came after a refusal";
    }
    // Twelve requests on seven tokens leave five refused, and the lower bound allows for two
    // tokens gained while the test runs. More than five would mean that some request took two
    // tokens.
    EXPECT_GE(refused, 3u);
    EXPECT_LE(refused, 5u);
}

TEST(RequestLog, EscapesEverythingThatIsNotPrintableUtf8) {
    struct Case {
        std::string text;
        std::string logged;
    };
    // In the \x9B case the 1m is a literal of its own, because a hex escape takes every hex digit
    // after it and would swallow the 1.
    const Case cases[] = {
        {"/plain.php", "/plain.php"},
        {"/すずめ", "/すずめ"},
        {"a\tb\r\nc\x7F", R"(a\x09b\x0D\x0Ac\x7F)"},
        {"\xC2\x85\xC2\xA0", "\\xC2\\x85\xC2\xA0"},  // NEL (C1) escaped, NBSP kept
        {"\x9B"
         "1m",
         R"(\x9B1m)"},                // a raw C1 byte
        {"\xE3\x81", R"(\xE3\x81)"},  // cut UTF-8
        {"\xC0\xAF", R"(\xC0\xAF)"},  // overlong
        {"back\\slash", R"(back\x5Cslash)"},
    };
    for (const auto& c : cases) EXPECT_EQ(RequestLog::escaped(c.text, 200), c.logged) << c.text;
    // The second argument caps the length of the result: 300 plain characters come back as 200.
    EXPECT_EQ(RequestLog::escaped(std::string(300, 'a'), 200).size(), 200u);
}
