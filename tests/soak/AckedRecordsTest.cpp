// Uploads the game saw acknowledged are looked up on the real server behind the faulty proxy.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <string>

#include "FaultyProxy.h"
#include "RealServer.h"
#include "tests/soak/AckedRecords.h"
#include "tests/support/TempDir.h"

namespace {

constexpr const char* kKey = "00000000000000000000000000005eed";

class AckedRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.start("rate_limit_per_second = 0\n"));
        proxy_.forwardTo(server_.url());
        proxy_.observe(
            [this](const std::string& path, const std::string& body, const FaultyProxy::Answer& a) {
                if (path == AckedRecords::kEndpoint) acked_.answered(body, a.status, a.body);
            });
        owner_ = std::atoi(post("owners.php", std::string("&ownerName=a&uuid=u&key=") + kKey).c_str());
        ASSERT_GT(owner_, 0);
    }
    void TearDown() override { server_.stop(); }

    std::string post(const std::string& path, const std::string& body) {
        httplib::Client client(proxy_.url().substr(0, proxy_.url().size() - 1));
        auto answer = client.Post("/" + path, body, "application/x-www-form-urlencoded");
        return answer ? answer->body : "";
    }
    std::string record(int point) const {
        return "&area_no=1&stage_no=2&point=" + std::to_string(point) +
               "&shipment=1&point_record=5&shipment_record=1&status_info=2&ownerNo=" +
               std::to_string(owner_) + "&key=" + kKey;
    }

    TempDir dir_{"birds-soak-acked"};
    RealServer server_{dir_.path()};
    FaultyProxy proxy_;
    AckedRecords acked_;
    int owner_ = 0;
};

TEST_F(AckedRecordsTest, EveryAcknowledgedUploadIsFoundAndOnlyAcknowledgedOnesCount) {
    EXPECT_EQ(post(AckedRecords::kEndpoint, record(5)), "0");
    EXPECT_EQ(post(AckedRecords::kEndpoint, record(5)), "0");
    // Refused by the server, and spoiled on the way back: the game saw no acknowledgement.
    EXPECT_EQ(post(AckedRecords::kEndpoint, record(5) + "x"), "-9999");
    proxy_.spoil(AckedRecords::kEndpoint, FaultyProxy::refuse);
    post(AckedRecords::kEndpoint, record(7));
    proxy_.healAll();
    EXPECT_EQ(acked_.count(), 2);
    const auto missing = acked_.missingFrom(dir_.file("server.db"));
    EXPECT_TRUE(missing.empty()) << missing.front();
}

TEST_F(AckedRecordsTest, AnAcknowledgementTheServerDoesNotHoldIsReported) {
    EXPECT_EQ(post(AckedRecords::kEndpoint, record(5)), "0");
    // The fixture: the game was told twice that this record stood, the server took it once, and once
    // a record it never received.
    acked_.answered(record(5), 200, "0");
    acked_.answered(record(9), 200, "0");
    const auto missing = acked_.missingFrom(dir_.file("server.db"));
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_NE(missing[0].find("point=5 "), std::string::npos) << missing[0];
    EXPECT_NE(missing[0].find("acknowledged 2x, held 1x"), std::string::npos) << missing[0];
    EXPECT_NE(missing[1].find("point=9 "), std::string::npos) << missing[1];
}

}  // namespace
