// What an operator watches: /metrics and /healthz.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "RawClient.h"
#include "ServerProcess.h"

namespace {

// "name{labels} value" lines of the exposition, by everything before the value.
std::map<std::string, double> scrape(const ServerProcess& server) {
    auto c = server.client();
    auto res = c.Get("/metrics");
    std::map<std::string, double> values;
    // A failed scrape comes back as an empty map, which the caller has to check for before it
    // looks up values.
    if (!res || res->status != 200) return values;
    std::istringstream lines(res->body);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        // The value follows the last space, so a space inside a label would stay part of the name.
        size_t space = line.rfind(' ');
        values[line.substr(0, space)] = std::stod(line.substr(space + 1));
    }
    return values;
}

std::string requests(const std::string& endpoint) {
    // Names the count series of the duration histogram, which goes up by one for each request
    // measured and so serves as a request counter per endpoint.
    return "birds_request_duration_seconds_count{endpoint=\"" + endpoint + "\"}";
}

// The key is that of the first registration whatever the owner number, so passing another number
// makes an upload that the server must refuse.
std::string upload(int ownerNo, int shipment) {
    return "&area_no=1&stage_no=1&point=5&shipment=" + std::to_string(shipment) + "&point_record=5" +
           "&shipment_record=1&status_info=2&ownerNo=" + std::to_string(ownerNo) +
           "&key=" + ServerProcess::keyFor(1);
}

}  // namespace

TEST(Operations, MetricsCountRequestsByKnownEndpointAndRefusalsByReason) {
    ServerProcess server("rate_limit_per_second = 0\n");
    ASSERT_TRUE(server.started());
    const int ownerNo =
        std::atoi(server.post("/owners.php", "&ownerName=a&uuid=u&key=" + ServerProcess::keyFor(1)).c_str());
    ASSERT_GT(ownerNo, 0);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(server.post("/reg_record.php", upload(ownerNo, 1)), "0");
    EXPECT_EQ(server.post("/reg_record.php", upload(ownerNo + 1, 1)), "-9999");
    EXPECT_NE(server.post("/dl/stage.csv", "").find("area_no"), std::string::npos);
    // A scanner's paths are counted, but never become labels of their own.
    EXPECT_EQ(server.post("/wp-login.php", ""), "<status 404>");
    EXPECT_EQ(server.post("/secret/../x", ""), "<status 404>");
    RawClient broken(server.port());
    // Two different lengths leave the end of the body undecided, so the request is refused for its
    // framing before the game sees it.
    broken.send("POST /reg_record.php HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\n");
    // A match is possible only at position 0, so the answer has to open with the 400 status line.
    EXPECT_NE(broken.readUntilClosed().rfind("HTTP/1.1 400", 0), std::string::npos);

    auto metrics = scrape(server);
    // Needed before the lookups: operator[] adds a missing name with the value 0, so an empty map
    // would satisfy the checks that expect 0.
    ASSERT_FALSE(metrics.empty());
    EXPECT_EQ(metrics[requests("owners.php")], 1);
    // Three accepted uploads and the one with the wrong owner. The request with broken framing
    // named the same path but is not counted here.
    EXPECT_EQ(metrics[requests("reg_record.php")], 4);
    EXPECT_EQ(metrics[requests("dl")], 1);
    EXPECT_EQ(metrics[requests("other")], 2);
    // The wrong owner's upload is the one game refusal; the unknown paths answered with 404 do not
    // count as refusals of this kind.
    EXPECT_EQ(metrics["birds_refusals_total{reason=\"game\"}"], 1);
    EXPECT_EQ(metrics["birds_refusals_total{reason=\"framing\"}"], 1);
    EXPECT_EQ(metrics["birds_refusals_total{reason=\"rate_limit\"}"], 0);
    EXPECT_EQ(metrics["birds_storage_errors_total"], 0);
    EXPECT_GE(metrics["birds_db_connections{state=\"open\"}"], 1);
    EXPECT_EQ(metrics["birds_db_connections{state=\"in_use\"}"], 0) << "nothing is in flight";
    for (const auto& [name, value] : metrics) EXPECT_EQ(name.find("wp-login"), std::string::npos) << name;
    // The buckets add up: each holds the ones below it, and the last one is every request.
    double below = 0;
    for (const char* le : {"0.0005", "0.001", "0.01", "0.1", "1", "2.5", "+Inf"}) {
        double bucket = metrics["birds_request_duration_seconds_bucket{endpoint=\"reg_record.php\",le=\"" +
                                std::string(le) + "\"}"];
        EXPECT_GE(bucket, below) << le;
        below = bucket;
    }
    // After the loop this holds the +Inf bucket, which takes in every duration and so must equal
    // the endpoint's request count of 4.
    EXPECT_EQ(below, 4);
    EXPECT_GT(metrics["birds_request_duration_seconds_sum{endpoint=\"reg_record.php\"}"], 0);
}

TEST(Operations, HealthCheckSaysOkWhileTheDatabaseAnswers) {
    ServerProcess server("rate_limit_per_second = 0\n");
    ASSERT_TRUE(server.started());
    auto c = server.client();
    auto res = c.Get("/healthz");
    // Without an HTTP answer the result is empty, and the lines below dereference it.
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, "ok\n");
    // Only reads: a POST finds nothing there, like any other path the server does not serve that way.
    EXPECT_EQ(server.post("/healthz", ""), "<status 404>");
    EXPECT_EQ(server.post("/metrics", ""), "<status 404>");
}

// A health check that reads only the status must not take a rate-limit refusal for "healthy".
TEST(Operations, RateLimitedHealthCheckAndScrapeGetAPlain429) {
    // The burst of 1 leaves a single token: the first health check takes it and the three requests
    // behind it find none.
    ServerProcess server("rate_limit_per_second = 1\nrate_limit_burst = 1\n");
    ASSERT_TRUE(server.started());
    RawClient client(server.port());
    // All four requests go out in one send, so they reach the server well within the second that a
    // new token takes.
    client.send(
        "GET /healthz HTTP/1.1\r\nHost: x\r\n\r\nGET /healthz HTTP/1.1\r\nHost: x\r\n\r\n"
        "GET /metrics HTTP/1.1\r\nHost: x\r\n\r\nPOST /datadl.php HTTP/1.1\r\nHost: x\r\n"
        "Content-Length: 0\r\n\r\n");
    client.shutdownWrite();
    auto answers = RawClient::answersIn(client.readUntilClosed());
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[0].status, 200);
    EXPECT_EQ(answers[1].status, 429);
    EXPECT_EQ(answers[2].status, 429);
    EXPECT_EQ(answers[3].status, 200) << "the game's refusal stays what the client knows";
    EXPECT_EQ(answers[3].body, "-9999");
}
