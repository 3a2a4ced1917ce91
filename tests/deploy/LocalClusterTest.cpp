#include <gtest/gtest.h>

#include <string>

#include "LocalCluster.h"

namespace {

constexpr const char* kForm = "application/x-www-form-urlencoded";
constexpr const char* kKey = "5eed0000000000010000000000abcdef";

struct Answer {
    int status = 0;
    std::string body;
    std::string contentType;
    std::string digest;
    std::string size;
    bool operator==(const Answer&) const = default;
};

Answer post(int port, const std::string& path, const std::string& body) {
    auto res = LocalCluster::client(port).Post(path, body, kForm);
    if (!res) return {};
    return {res->status, res->body, res->get_header_value("Content-Type"),
            res->get_header_value("X-Content-SHA256"), res->get_header_value("X-Content-Size")};
}

}  // namespace

// The cluster as a newcomer starts it, with its own database: the game is served through nginx with
// the same answers a process gives on its own port, and stopping it leaves nothing running.
TEST(LocalCluster, ServesTheGameThroughNginxAsOneProcessWouldAndStopsCleanly) {
    if (auto missing = LocalCluster::missingPrograms(); !missing.empty()) GTEST_SKIP() << missing;
    LocalCluster cluster;
    ASSERT_TRUE(cluster.start("", {"--servers", "2", "--rate", "0"})) << cluster.output();
    const int nginx = cluster.nginxPort();
    const auto ports = cluster.serverPorts();
    ASSERT_EQ(ports.size(), 2u);

    const std::string owner = post(nginx, "/owners.php", std::string("&ownerName=a&uuid=u&key=") + kKey).body;
    ASSERT_GT(std::atoi(owner.c_str()), 0) << owner;
    const std::string me = "&ownerNo=" + owner + "&key=" + kKey;
    EXPECT_EQ(post(nginx, "/reg_record.php",
                   "&area_no=1&stage_no=1&point=30&shipment=2&point_record=30&shipment_record=2"
                   "&status_info=2" +
                       me)
                  .body,
              "0");

    // Content comes from nginx's own files, the rest from whichever process; the same either way.
    struct Case {
        const char* path;
        std::string body;
    };
    const Case cases[] = {
        {"/dl/hd/bg01_01.png?3", ""},
        {"/dl/stage.csv?1", ""},
        {"/dl/not-listed.csv", ""},
        {"/dl/..%2fBirds.db", ""},
        {"/datadl.php", ""},
        {"/nothing.php", ""},
        {"/stage_ranking.php", "&type=1&area_no=1&stage_no=1" + me},
        {"/ranking.php", "&type=1" + me},
        {"/reg_record.php", "&area_no=1" + me},
    };
    for (const auto& c : cases) {
        for (int port : ports) {
            Answer direct = post(port, c.path, c.body);
            Answer balanced = post(nginx, c.path, c.body);
            EXPECT_NE(direct.status, 0) << c.path;
            EXPECT_EQ(balanced, direct)
                << c.path << " through nginx: " << balanced.status << " " << balanced.body.substr(0, 40);
        }
    }
    EXPECT_EQ(post(nginx, "/stage_ranking.php", "&type=1&area_no=1&stage_no=1" + me).body,
              "1,30," + owner + ",a");
    // Each process's metrics and health are for its own port only.
    for (const char* hidden : {"/metrics", "/healthz"}) {
        auto res = LocalCluster::client(nginx).Get(hidden);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 404) << hidden;
    }

    const int pids[] = {cluster.serverPid(1), cluster.serverPid(2)};
    ASSERT_EQ(cluster.run("stop"), 0) << cluster.output();
    for (int pid : pids) EXPECT_FALSE(LocalCluster::running(pid)) << "process " << pid << " still runs";
    EXPECT_FALSE(LocalCluster::client(nginx).Get("/datadl.php")) << "nginx still answers";
}

// A rate limit over all processes, at nginx: a client beyond it gets the server's own refusal for game
// requests and a plain 429 for files (a refusal body would be stored as the file).
TEST(LocalCluster, NginxLimitsEachClientForAllProcessesWithTheServersOwnRefusal) {
    if (auto missing = LocalCluster::missingPrograms(); !missing.empty()) GTEST_SKIP() << missing;
    LocalCluster cluster;
    ASSERT_TRUE(cluster.start("", {"--servers", "2", "--rate", "1"})) << cluster.output();
    const int nginx = cluster.nginxPort();
    auto client = LocalCluster::client(nginx);
    int answered = 0;
    int refused = 0;
    for (int i = 0; i < 120; ++i) {
        auto res = client.Post("/datadl.php", "", kForm);
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200);
        if (res->body == "-9999") {
            ++refused;
            EXPECT_EQ(res->get_header_value("Content-Type"), "text/plain; charset=utf-8");
        } else {
            ++answered;
        }
    }
    // The default burst of 40 and one a second for the time the loop took.
    EXPECT_GE(answered, 40);
    EXPECT_LT(answered, 100);
    EXPECT_EQ(answered + refused, 120);
    auto file = client.Post("/dl/stage.csv", "", kForm);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->status, 429);
}
