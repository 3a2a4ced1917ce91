/*
 * Checks the requests the game sends before they reach a network: the path, the form body, and the
 * tag that names the request. Bodies are built from the caller's values and from stored settings
 * such as the owner number and key, so the fixture opens a settings file in a temporary folder and
 * fills these in first. The encoding of form values and the making and keeping of the keys are
 * tested here as well.
 */
#include <gtest/gtest.h>

#include "engine/svc/SettingsStore.h"
#include "game/app/GameSession.h"
#include "game/data/SettingsKeys.h"
#include "game/host/GameConfig.h"
#include "game/net/FormBody.h"
#include "game/net/OwnerKey.h"
#include "game/net/ServerRequest.h"
#include "game/partner/PartnerKey.h"
#include "tests/support/TempDir.h"

namespace {

class ServerRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The store has to be open before the settings below are written to it.
        ASSERT_TRUE(engine::SettingsStore::instance().open(folder_.file(GameSession::kSettingsFile)));
        settings::ownerNo.set(42);
        OwnerKey::setting().set(kKey);
        GameConfig::configure("https://birds.example/api");
    }
    // TearDown runs before the fixture's members are destroyed, so the store lets go of its file
    // while the temporary folder still exists.
    void TearDown() override { engine::SettingsStore::instance().close(); }

    static constexpr const char* kKey = "00112233445566778899aabbccddeeff";
    TempDir folder_{"birds-req"};
};

}  // namespace

TEST(FormBody, PercentEncodesEveryTextValueButPlainAlphanumerics) {
    EXPECT_EQ(FormBody::percentEncode("abcXYZ019-._~"), "abcXYZ019-._~");
    // A blank becomes %20 and a real plus becomes %2B, so a plus is never left to be read as a
    // blank.
    EXPECT_EQ(FormBody::percentEncode("a+b c&d=e%f,"), "a%2Bb%20c%26d%3De%25f%2C");
    // The encoding works on UTF-8 bytes: two kana of three bytes each give six escapes.
    EXPECT_EQ(FormBody::percentEncode("とり"), "%E3%81%A8%E3%82%8A");
    // The length is passed because a plain literal would end at the zero byte.
    EXPECT_EQ(FormBody::percentEncode(std::string("a\0b", 3)), "a%00b");
    FormBody body;
    // The & and = inside the value are escaped, so a nickname cannot add a second key field to the
    // body.
    body.text("ownerName", "x&key=evil").integer("n", -5);
    EXPECT_EQ(body.str(), "&ownerName=x%26key%3Devil&n=-5");
}

TEST_F(ServerRequestTest, EveryRequestHasItsPathBodyAndTag) {
    // The requests read the settings while the table below is built, so this has to come first.
    // With no area cleared, the event check asks for area 1.
    settings::clearArea_no.set(0);
    struct Case {
        ServerRequest request;
        const char* path;
        std::string body;
        const char* tag;
    } cases[] = {
        {ServerRequest::registOwner("とり+1", "u-1 2", kKey), "owners.php",
         std::string("&ownerName=%E3%81%A8%E3%82%8A%2B1&uuid=u-1%202&key=") + kKey, "owner regist"},
        {ServerRequest::downloadList(17), "datadl.php", "&m=16&p=1%2Cstart&cash=17", "get download list!"},
        {ServerRequest::adRatio(), "adRatio.php", std::string("&owner=42&status=test&key=") + kKey,
         "set adRatio"},
        {ServerRequest::rankingCheck(), "check_weekly_ranking.php",
         std::string("&ownerNo=42&status=test&key=") + kKey, "ranking check!!"},
        {ServerRequest::eventBirdCheck(), "event_bird.php",
         std::string("&ownerNo=42&area_no=1&status=test&key=") + kKey, "event check!!"},
        {ServerRequest::timeCheck(), "ntimer_2016.php", std::string("&owner=42&status=test&key=") + kKey,
         "time check"},
        {ServerRequest::changeOwner("a b"), "owner_name.php",
         std::string("&owner=a%20b&ownerNo=42&key=") + kKey, "owner regist"},
        {ServerRequest::records(2, 3, {10, 1, 20, 2, 1}), "reg_record.php",
         std::string(
             "&area_no=2&stage_no=3&point=10&shipment=1&point_record=20&shipment_record=2&status_info=1"
             "&ownerNo=42&key=") +
             kKey,
         "owner regist"},
        {ServerRequest::stageRanking(1, 2, 3), "stage_ranking.php",
         std::string("&type=1&area_no=2&stage_no=3&ownerNo=42&key=") + kKey, "owner regist"},
        {ServerRequest::weeklyRanking(2, false), "ranking.php", std::string("&type=2&ownerNo=42&key=") + kKey,
         "owner regist"},
        {ServerRequest::weeklyRanking(1, true), "ranking2.php", std::string("&type=1&ownerNo=42&key=") + kKey,
         "owner regist"},
        {ServerRequest::contentFile(12, "bg01_01.png", 1, 5), "dl/hd/bg01_01.png?5", "", "12"},
        {ServerRequest::contentFile(13, "birds.plist", 2, 100), "dl/hd/birds.plist?100", "", "13"},
        {ServerRequest::contentFile(14, "trap.csv", 3, 1), "dl/trap.csv?1", "", "14"},
        {ServerRequest::partnerList("19870415kmp"), "getlist.php", "&k=19870415kmp", "getlist"},
    };
    // Pictures and atlases (types 1 and 2) come from dl/hd/ and master files (type 3) from dl/.
    // The version follows the question mark, and the tag is the file number.
    for (const auto& c : cases) {
        EXPECT_EQ(c.request.path, c.path);
        EXPECT_EQ(c.request.body, c.body) << c.path;
        EXPECT_EQ(c.request.tag, c.tag) << c.path;
    }
    // Requests made from here on pick up the new values: the area is sent as 4, and p changes from
    // the starting "1,start" to "9,abc".
    settings::clearArea_no.set(4);
    settings::uid.set(9);
    settings::checkkey.set("abc");
    EXPECT_EQ(ServerRequest::eventBirdCheck().body,
              std::string("&ownerNo=42&area_no=4&status=test&key=") + kKey);
    EXPECT_EQ(ServerRequest::downloadList(1).body, "&m=16&p=9%2Cabc&cash=1");
}

TEST_F(ServerRequestTest, HttpsBaseAddressesAreKept) {
    // The configured address has no slash at its end, so url() has to put one in.
    EXPECT_EQ(ServerRequest::adRatio().url(), "https://birds.example/api/adRatio.php");
}

TEST_F(ServerRequestTest, OwnerKeysAreFreshHex128BitValues) {
    std::string a = OwnerKey::make();
    std::string b = OwnerKey::make();
    // 32 hex digits of 4 bits each make the 128 bits.
    EXPECT_EQ(a.size(), 32u);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos) << a;
    EXPECT_NE(a, b);
    // Making a key does not store it: the current one is still the fixture's.
    EXPECT_EQ(OwnerKey::current(), kKey);
}

TEST_F(ServerRequestTest, PartnerKeyIsASettingWithTheConfiguredDefault) {
    EXPECT_EQ(PartnerKey::current(), GameConfig::partnerListKey());
    PartnerKey::setting().set("other-key");
    EXPECT_EQ(PartnerKey::current(), "other-key");
    EXPECT_EQ(ServerRequest::partnerList(PartnerKey::current()).body, "&k=other-key");
}
