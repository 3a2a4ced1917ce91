#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FaultyProxy.h"
#include "GameFixture.h"
#include "RealServer.h"
#include "engine/svc/FileUtils.h"
#include "game/data/SettingsKeys.h"

namespace {

std::string served(const std::string& relative) {
    return readFile(std::string(BIRDS_CONTENT_DIR) + "/server/dl/" + relative);
}

// A property list that parses but holds no atlas.
const char* const kEmptyPlist =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict></dict></plist>\n";

void withoutDigest(FaultyProxy::Answer& a) {
    a.headers.clear();
}

// The game against the real server through a proxy that spoils chosen answers, and data folders
// damaged between runs: every fault must end in a repaired state or a clear popup, never in a loop.
class SelfHealTest : public GameFixture {
protected:
    SelfHealTest() : server_(root_) {
        EXPECT_TRUE(server_.start("rate_limit_per_second = 0\nkeep_alive_seconds = 1\n"));
        proxy_.forwardTo(server_.url());
        useServer(proxy_.url());
    }

    // Runs until the map or an error popup; the screens passed are kept in `screens_`.
    bool settle(double maxSeconds = 180) {
        screens_.clear();
        return driver_.advanceUntil(
            [&] {
                std::string type = driver_.mainLayerType();
                if (screens_.empty() || screens_.back() != type) screens_.push_back(type);
                return type == "MapLayer" || shownError().has_value();
            },
            maxSeconds);
    }
    void registerNewPlayer() {
        launch();
        agreeToTerms();
        enterNickname("とりのすけ");
    }
    void tapErrorButton() {
        ASSERT_TRUE(driver_.tapNode("*/650/*"));
        driver_.advance(0.1);
    }
    int count(const std::string& query) const { return std::atoi(sql(query).c_str()); }
    // Stages the map can open and bird kinds the stages can show.
    bool playable() const {
        return count("SELECT count(*) FROM stage_about") > 0 &&
               count("SELECT count(*) FROM bird_about") > 0 && count("SELECT count(*) FROM stage_data") > 0 &&
               count("SELECT count(*) FROM dl_data WHERE isDL = 0") == 0;
    }

    // Ends a visit of the download screen that could not finish: its popup is there, and its OK leads
    // on to the next try once the proxy is healed.
    void expectUnfinishedDownloadThenHeal() {
        ASSERT_TRUE(shownError());
        EXPECT_EQ(shownError()->code, 104);
        EXPECT_EQ(driver_.mainLayerType(), "DownloadFile");
        proxy_.healAll();
        tapErrorButton();
        ASSERT_TRUE(settle());
        EXPECT_FALSE(shownError()) << shownError()->code;
        EXPECT_EQ(driver_.mainLayerType(), "MapLayer");
        EXPECT_TRUE(playable());
    }

    RealServer server_;
    FaultyProxy proxy_;
    std::vector<std::string> screens_;
};

}  // namespace

TEST_F(SelfHealTest, RowsOfFilesTheListNoLongerNamesAreDropped) {
    registerNewPlayer();
    ASSERT_TRUE(settle());
    ASSERT_EQ(driver_.mainLayerType(), "MapLayer");

    // A list that once named files the server does not have.
    proxy_.spoil("datadl.php",
                 [](FaultyProxy::Answer& a) { a.body += ",0,901,ghost1.png,1,1,0,902,ghost2.csv,3,1"; });
    restart();
    settle();
    EXPECT_EQ(count("SELECT count(*) FROM dl_data WHERE fileno > 900"), 2);

    proxy_.healAll();
    restart();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(shownError());
    EXPECT_EQ(screens_, (std::vector<std::string>{"IntroLayer", "MapLayer"}));
    EXPECT_EQ(count("SELECT count(*) FROM dl_data WHERE fileno > 900"), 0);
    EXPECT_TRUE(playable());
}

TEST_F(SelfHealTest, CutOrWrongContentStaysPendingUntilItArrivesWhole) {
    proxy_.spoil("dl/hd/birds1.png", FaultyProxy::cutInHalf);
    proxy_.spoil("dl/hd/birds1.plist", [](FaultyProxy::Answer& a) { a.body = kEmptyPlist; });
    proxy_.spoil("dl/bird_kinds.csv", FaultyProxy::cutInHalf);
    registerNewPlayer();
    ASSERT_TRUE(settle());
    EXPECT_EQ(sql("SELECT group_concat(filename) FROM (SELECT filename FROM dl_data WHERE isDL = 0 ORDER BY "
                  "filename)"),
              "bird_kinds.csv,birds1.plist,birds1.png");
    EXPECT_EQ(count("SELECT count(*) FROM bird_about"), 0);
    expectUnfinishedDownloadThenHeal();
    EXPECT_EQ(readFile(dataFile("birds1.png")), served("hd/birds1.png"));
    EXPECT_EQ(readFile(dataFile("birds1.plist")), served("hd/birds1.plist"));
    EXPECT_EQ(count("SELECT count(*) FROM bird_about"), 32);
}

TEST_F(SelfHealTest, WithoutADigestCutFilesAreCaughtByTheirShape) {
    auto cutWithoutDigest = [](FaultyProxy::Answer& a) {
        withoutDigest(a);
        // Mid-line, as a dropped connection would leave it.
        a.body.resize(a.body.size() / 2 + 3);
    };
    for (const char* path : {"dl/hd/birds2.png", "dl/stage.csv"}) proxy_.spoil(path, cutWithoutDigest);
    registerNewPlayer();
    ASSERT_TRUE(settle());
    EXPECT_EQ(sql("SELECT group_concat(filename) FROM (SELECT filename FROM dl_data WHERE isDL = 0 ORDER BY "
                  "filename)"),
              "birds2.png,stage.csv");
    expectUnfinishedDownloadThenHeal();
    EXPECT_EQ(readFile(dataFile("stage.csv")), served("stage.csv"));
}

TEST_F(SelfHealTest, ALocalCopyDamagedLaterIsFetchedAgain) {
    registerNewPlayer();
    ASSERT_TRUE(settle());
    ASSERT_EQ(driver_.mainLayerType(), "MapLayer");
    auto& files = engine::FileUtils::instance();
    std::string picture = served("hd/birds1.png");
    ASSERT_TRUE(files.writeStringToFile(picture.substr(0, picture.size() / 2), dataFile("birds1.png")));
    ASSERT_TRUE(files.writeStringToFile("", dataFile("level.csv")));
    restart();
    ASSERT_TRUE(settle());
    EXPECT_EQ(screens_, (std::vector<std::string>{"IntroLayer", "DownloadFile", "IntroLayer", "MapLayer"}));
    EXPECT_EQ(readFile(dataFile("birds1.png")), picture);
    EXPECT_EQ(readFile(dataFile("level.csv")), served("level.csv"));
    EXPECT_TRUE(playable());
}
