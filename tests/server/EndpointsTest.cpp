#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <regex>
#include <thread>

#include "ServerProcess.h"
#include "server/KeyHash.h"

namespace {

const char* const kConfig =
    "# fixture settings\n"
    "rate_limit_per_second = 0\n"
    "ad_ratio = 37\n"
    "weather = 3\n"
    "partner_app = jp.example.one app1\n"
    "partner_app = jp.example.two app2\n";

class Endpoints : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = new ServerProcess(kConfig); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(server_->started()); }

    static std::string post(const std::string& path, const std::string& body) {
        return server_->post(path, body);
    }
    // Registers a fresh owner with the fixture key of `n`; returns its number.
    static int registerOwner(int n, const std::string& name) {
        std::string answer = post("/owners.php", "&ownerName=" + name + "&uuid=uuid-" + std::to_string(n) +
                                                     "&key=" + ServerProcess::keyFor(n));
        EXPECT_TRUE(std::regex_match(answer, std::regex("[1-9][0-9]*"))) << answer;
        return std::atoi(answer.c_str());
    }
    static std::string owner(int n, int ownerNo, const char* field = "ownerNo") {
        return std::string("&") + field + "=" + std::to_string(ownerNo) + "&key=" + ServerProcess::keyFor(n);
    }
    static std::string record(int area, int stage, int point, int shipment, int pointRecord, int status) {
        return "&area_no=" + std::to_string(area) + "&stage_no=" + std::to_string(stage) +
               "&point=" + std::to_string(point) + "&shipment=" + std::to_string(shipment) +
               "&point_record=" + std::to_string(pointRecord) +
               "&shipment_record=" + std::to_string(shipment) + "&status_info=" + std::to_string(status);
    }

    static ServerProcess* server_;
};

ServerProcess* Endpoints::server_ = nullptr;

}  // namespace

TEST_F(Endpoints, EveryAnswerHasTheExactFormatWithoutTrailingBytes) {
    int me = registerOwner(100, "format");
    struct Case {
        const char* path;
        std::string body;
        std::string pattern;
    };
    const Case cases[] = {
        {"/datadl.php", "&m=16&p=1,start&cash=42",
         "0,1,stage.csv,3,2,1,2,bird_kinds.csv,3,1,2,5,birds01.plist,2,3,3,6,birds01.png,1,3"},
        {"/adRatio.php", owner(100, me, "owner") + "&status=test", "37"},
        {"/check_weekly_ranking.php", owner(100, me) + "&status=test", "0,0,0"},
        {"/event_bird.php", owner(100, me) + "&area_no=1&status=test", "1,1,[12],([0-9]|1[0-6])"},
        {"/event_bird.php", owner(100, me) + "&area_no=0&status=test", "1,1,[12],([0-9]|1[0-6])"},
        {"/ntimer_2016.php", owner(100, me, "owner") + "&status=test",
         "3,[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}"},
        {"/owner_name.php", "&owner=renamed" + owner(100, me), "1"},
        {"/reg_record.php", record(3, 7, 120, 4, 120, 1) + owner(100, me), "0"},
        {"/stage_ranking.php", "&type=1&area_no=3&stage_no=7" + owner(100, me),
         "1,120," + std::to_string(me) + ",renamed"},
        {"/ranking.php", "&type=2" + owner(100, me), "0"},
        {"/getlist.php", "&k=19870415kmp",
         R"(\[\{"appId":"app1","packagename":"jp\.example\.one"\},\{"appId":"app2","packagename":"jp\.example\.two"\}\])"},
    };
    for (const auto& c : cases) {
        std::string answer = post(c.path, c.body);
        EXPECT_TRUE(std::regex_match(answer, std::regex(c.pattern)))
            << c.path << " answered [" << answer << "]";
    }
}

TEST_F(Endpoints, ServerTimeIsCurrentUtc) {
    int me = registerOwner(101, "clock");
    std::string answer = post("/ntimer_2016.php", owner(101, me, "owner") + "&status=test");
    ASSERT_EQ(answer.size(), 21u) << answer;
    std::tm tm{};
    ASSERT_TRUE(strptime(answer.c_str() + 2, "%Y-%m-%d %H:%M:%S", &tm));
    EXPECT_LE(std::labs(static_cast<long>(timegm(&tm) - std::time(nullptr))), 5);
}

TEST_F(Endpoints, RefusalsAreExactlyMinus9999AndStoreNothing) {
    int me = registerOwner(102, "refuser");
    std::string good = owner(102, me);
    std::string wrongKey = "&ownerNo=" + std::to_string(me) + "&key=" + ServerProcess::keyFor(999);
    struct Case {
        const char* path;
        std::string body;
    };
    const Case cases[] = {
        {"/owners.php", "&ownerName=&uuid=u&key=" + ServerProcess::keyFor(1)},
        {"/owners.php", "&ownerName=abcdefghijk&uuid=u&key=" + ServerProcess::keyFor(1)},
        {"/owners.php", "&ownerName=a%26b&uuid=u&key=" + ServerProcess::keyFor(1)},
        {"/owners.php", "&ownerName=a%2Cb&uuid=u&key=" + ServerProcess::keyFor(1)},
        {"/owners.php", "&ownerName=a!&uuid=u&key=" + ServerProcess::keyFor(1)},
        {"/owners.php", "&ownerName=a%0Ab&uuid=u&key=" + ServerProcess::keyFor(1)},
        {"/owners.php", "&ownerName=abc&uuid=u"},
        {"/owners.php", "&ownerName=abc&uuid=u&key=1234"},
        {"/owners.php", "&ownerName=abc&uuid=u%zz&key=" + ServerProcess::keyFor(1)},
        {"/owners.php", "&ownerName=abc&ownerName=abd&uuid=u&key=" + ServerProcess::keyFor(1)},
        {"/adRatio.php", "&owner=" + std::to_string(me) + "&status=test"},
        {"/adRatio.php",
         wrongKey.substr(0, 0) + "&owner=" + std::to_string(me) + "&key=" + ServerProcess::keyFor(9)},
        {"/check_weekly_ranking.php", wrongKey},
        {"/event_bird.php", wrongKey + "&area_no=1"},
        {"/event_bird.php", good + "&area_no=x"},
        {"/ntimer_2016.php", "&owner=999999&key=" + ServerProcess::keyFor(102)},
        {"/owner_name.php", "&owner=stolen" + wrongKey},
        {"/owner_name.php", "&owner=a%3Bb" + good},
        {"/reg_record.php", record(1, 1, 10, 1, 10, 2) + wrongKey},
        {"/reg_record.php", record(1, 1, 10, 1, 10, 2) + "&ownerNo=" + std::to_string(me)},
        {"/reg_record.php", record(0, 1, 10, 1, 10, 2) + good},
        {"/reg_record.php", record(7, 1, 10, 1, 10, 2) + good},
        {"/reg_record.php", record(1, 0, 10, 1, 10, 2) + good},
        {"/reg_record.php", record(1, 101, 10, 1, 10, 2) + good},
        {"/reg_record.php", record(1, 1, -1, 1, 10, 2) + good},
        {"/reg_record.php", record(1, 1, 100001, 1, 10, 2) + good},
        {"/reg_record.php", record(1, 1, 10, 101, 10, 2) + good},
        {"/reg_record.php", record(1, 1, 10, 1, 100001, 2) + good},
        {"/reg_record.php", record(1, 1, 10, 1, 10, 3) + good},
        {"/reg_record.php", "&area_no=1&stage_no=1&point=10" + good},
        {"/reg_record.php", record(1, 1, 10, 1, 10, 2) + good + "&pad=" + std::string(4100, 'x')},
        {"/stage_ranking.php", "&type=2&area_no=1&stage_no=1" + good},
        {"/stage_ranking.php", "&type=1&area_no=1&stage_no=1" + wrongKey},
        {"/ranking2.php", "&type=1" + wrongKey},
    };
    for (const auto& c : cases) EXPECT_EQ(post(c.path, c.body), "-9999") << c.path << " " << c.body;

    // None of the refused uploads left a trace, and the name was not taken over.
    EXPECT_EQ(post("/stage_ranking.php", "&type=1&area_no=1&stage_no=1" + good), "0");
    EXPECT_EQ(post("/reg_record.php", record(1, 1, 10, 1, 10, 2) + good), "0");
    EXPECT_EQ(post("/stage_ranking.php", "&type=1&area_no=1&stage_no=1" + good),
              "1,10," + std::to_string(me) + ",refuser");
    EXPECT_EQ(post("/getlist.php", "&k=wrong"), "<status 403>");
    EXPECT_EQ(post("/nothing.php", "&a=1"), "<status 404>");
}

TEST_F(Endpoints, StageRankingIsSortedByBestRecordWithTiesInOwnerOrder) {
    int a = registerOwner(110, "tie-a");
    int b = registerOwner(111, "tie-b");
    int c = registerOwner(112, "third");
    EXPECT_EQ(post("/reg_record.php", record(2, 5, 40, 2, 40, 2) + owner(112, c)), "0");
    EXPECT_EQ(post("/reg_record.php", record(2, 5, 50, 2, 50, 2) + owner(111, b)), "0");
    EXPECT_EQ(post("/reg_record.php", record(2, 5, 30, 1, 30, 2) + owner(110, a)), "0");
    EXPECT_EQ(post("/reg_record.php", record(2, 5, 50, 2, 50, 0) + owner(110, a)), "0");
    // A lower record later never lowers the best.
    EXPECT_EQ(post("/reg_record.php", record(2, 5, 5, 1, 5, 0) + owner(111, b)), "0");
    EXPECT_EQ(post("/stage_ranking.php", "&type=1&area_no=2&stage_no=5" + owner(110, a)),
              "3,50," + std::to_string(a) + ",tie-a,50," + std::to_string(b) + ",tie-b,40," +
                  std::to_string(c) + ",third");
}

TEST_F(Endpoints, TextValuesArePercentDecodedAndPlusStaysPlus) {
    int me = registerOwner(120, "%E3%81%99+1");
    EXPECT_EQ(post("/reg_record.php", record(4, 2, 7, 1, 7, 2) + owner(120, me)), "0");
    EXPECT_EQ(post("/stage_ranking.php", "&type=1&area_no=4&stage_no=2" + owner(120, me)),
              "1,7," + std::to_string(me) + ",す+1");
    // Raw UTF-8, as the old clients send it, is taken as it stands.
    EXPECT_EQ(post("/owner_name.php", "&owner=すずめ" + owner(120, me)), "1");
    EXPECT_EQ(post("/stage_ranking.php", "&type=1&area_no=4&stage_no=2" + owner(120, me)),
              "1,7," + std::to_string(me) + ",すずめ");
}

TEST_F(Endpoints, OwnerKeyGuardsRenameAndRecords) {
    int victim = registerOwner(130, "victim");
    int other = registerOwner(131, "other");
    // The other owner's own key does not open the victim's account.
    std::string borrowed = "&ownerNo=" + std::to_string(victim) + "&key=" + ServerProcess::keyFor(131);
    EXPECT_EQ(post("/owner_name.php", "&owner=hacked" + borrowed), "-9999");
    EXPECT_EQ(post("/reg_record.php", record(5, 9, 999, 9, 999, 2) + borrowed), "-9999");
    EXPECT_EQ(post("/reg_record.php", record(5, 9, 3, 1, 3, 2) + owner(130, victim)), "0");
    // Upper-case hex is the same key.
    std::string upper = ServerProcess::keyFor(131);
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(post("/reg_record.php",
                   record(5, 9, 2, 1, 2, 2) + "&ownerNo=" + std::to_string(other) + "&key=" + upper),
              "0");
    EXPECT_EQ(post("/stage_ranking.php", "&type=1&area_no=5&stage_no=9" + owner(130, victim)),
              "2,3," + std::to_string(victim) + ",victim,2," + std::to_string(other) + ",other");
}

TEST_F(Endpoints, ContentFilesAreServedRawToEmptyPostsAndTraversalIsRefused) {
    TempDir scratch;
    std::string picture = writeFixtureContent(scratch.path());
    auto client = server_->client();
    for (const char* path : {"/dl/hd/birds01.png?37", "/dl/hd/birds01.png"}) {
        auto res = client.Post(path, "", "application/x-www-form-urlencoded");
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->body, picture);
        // What the file is travels beside it, so that a client can tell a cut body from the file.
        EXPECT_EQ(res->get_header_value("X-Content-SHA256"), KeyHash::sha256Hex(picture));
        EXPECT_EQ(res->get_header_value("X-Content-Size"), std::to_string(picture.size()));
    }
    auto get = client.Get("/dl/stage.csv?5");
    ASSERT_TRUE(get);
    EXPECT_EQ(get->status, 200);
    EXPECT_EQ(get->body.rfind("area_no,stage_no", 0), 0u);

    const char* const refused[] = {"/dl/..%2fsecret.txt",
                                   "/dl/hd/..%2f..%2fsecret.txt",
                                   "/dl/%2e%2e%2fsecret.txt",
                                   "/dl/hd/..%5c..%5csecret.txt",
                                   "/dl/hd/",
                                   "/dl/..",
                                   "/dl/hd/../../secret.txt",
                                   "/dl/stage.csv%00.png",
                                   "/dl/hd/stage.csv",
                                   "/dl/birds01.png",
                                   "/dl/hd/missing.png"};
    for (const char* path : refused) {
        auto res = client.Post(path, "", "application/x-www-form-urlencoded");
        ASSERT_TRUE(res) << path;
        EXPECT_TRUE(res->status == 403 || res->status == 404 || res->status == 400)
            << path << " " << res->status;
        EXPECT_EQ(res->body.find("not for download"), std::string::npos) << path;
    }
}

TEST_F(Endpoints, LogHasOneLinePerRequestAndNeverTheOwnerKey) {
    int me = registerOwner(140, "logger");
    EXPECT_EQ(post("/adRatio.php", owner(140, me, "owner") + "&status=test"), "37");
    // The log arrives through a pipe; give it a moment.
    int adLines = 0;
    for (int attempt = 0; attempt < 50 && adLines == 0; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        for (const auto& line : server_->logLines())
            if (line.find("POST /adRatio.php 200 2") != std::string::npos) ++adLines;
    }
    EXPECT_GE(adLines, 1);
    for (const auto& line : server_->logLines())
        EXPECT_EQ(line.find(ServerProcess::keyFor(140)), std::string::npos) << line;
}

TEST(ServerModes, MaintenanceRefusesEveryGameRequestButNotThePartnerList) {
    ServerProcess server("rate_limit_per_second = 0\nmaintenance = 1\n");
    ASSERT_TRUE(server.started());
    for (const char* path : {"/owners.php", "/datadl.php", "/adRatio.php", "/check_weekly_ranking.php",
                             "/event_bird.php", "/ntimer_2016.php", "/owner_name.php", "/reg_record.php",
                             "/stage_ranking.php", "/ranking.php", "/ranking2.php"})
        EXPECT_EQ(server.post(path, "&ownerName=abc&uuid=u&key=" + ServerProcess::keyFor(1)), "-9999")
            << path;
    // A refusal body would be written as the file, so files fail with a status instead.
    EXPECT_EQ(server.post("/dl/hd/birds01.png?1", ""), "<status 503>");
    EXPECT_EQ(server.post("/getlist.php", "&k=19870415kmp"), "[]");
}

TEST(ServerModes, RateLimitRefusesAnAddressBeyondItsBurst) {
    ServerProcess server("rate_limit_per_second = 1\nrate_limit_burst = 5\n");
    ASSERT_TRUE(server.started());
    int answered = 0;
    for (int i = 0; i < 5; ++i)
        if (server.post("/datadl.php", "&m=16&p=1,start&cash=1") != "-9999") ++answered;
    EXPECT_EQ(answered, 5);
    EXPECT_EQ(server.post("/datadl.php", "&m=16&p=1,start&cash=1"), "-9999");
    EXPECT_EQ(server.post("/dl/hd/birds01.png?1", ""), "<status 429>");
}

TEST(ServerModes, PartnerKeyComesFromTheConfig) {
    ServerProcess server("partner_key = other-key\n");
    ASSERT_TRUE(server.started());
    EXPECT_EQ(server.post("/getlist.php", "&k=19870415kmp"), "<status 403>");
    EXPECT_EQ(server.post("/getlist.php", "&k=other-key"), "[]");
}

TEST(ServerModes, SigtermStopsCleanly) {
    ServerProcess server("");
    ASSERT_TRUE(server.started());
    EXPECT_EQ(server.post("/datadl.php", ""),
              "0,1,stage.csv,3,2,1,2,bird_kinds.csv,3,1,2,5,birds01.plist,2,3,3,6,birds01.png,1,3");
    EXPECT_EQ(server.stop(), 0);
    auto lines = server.logLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "stopped");
}

TEST(ServerModes, BadSettingsStopTheStartInsteadOfFallingBack) {
    for (const char* config :
         {"ad_ratio = 101\n", "maintenence = 1\n", "weather = sunny\n", "just words\n"}) {
        ServerProcess server(config);
        EXPECT_FALSE(server.started()) << config;
    }
}
