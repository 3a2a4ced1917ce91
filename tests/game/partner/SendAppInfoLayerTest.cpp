/*
 * Runs the partner-list screen against a scripted server and checks what it leaves behind in the
 * data files, the settings and the scene. A test seeds the installed packages, the earlier report
 * in applist.svd and, where it matters, an offer in rewardInfo.svd. It then scripts the answer of
 * getlist.php, which must be in place before the scene starts, and lets the scene run until
 * another layer replaces it or an error appears. The outcome is read back from the same files and
 * from the rewardcheck flag. The last test calls the list parser directly, without scene or
 * server.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "ScriptedServer.h"
#include "engine/svc/FileUtils.h"
#include "engine/svc/Plist.h"
#include "game/app/SceneMakers.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/host/HostKeys.h"
#include "game/partner/PartnerKey.h"
#include "game/partner/PartnerList.h"
#include "game/partner/SendAppInfoLayer.h"

namespace {

class SendAppInfoLayerTest : public GameFixture {
protected:
    SendAppInfoLayerTest() {
        installSceneMakers();
        useServer(server_.url());
        openSettings();
        settings::isPolicyOk.store(true);
    }

    // Replaces the whole file, so the names given are the complete earlier report. A failed ASSERT
    // in a void helper like this one leaves only the helper, not the calling test.
    void writeReported(const std::vector<std::string>& names) {
        engine::PlistArray list;
        for (const auto& n : names) list.emplace_back(n);
        engine::PlistDict dict;
        dict["listArray"] = engine::PlistValue(list);
        ASSERT_TRUE(engine::FileUtils::instance().writeValueMapToFile(dict, dataFile("applist.svd")));
    }
    void writeOffer(const std::string& appId, const std::string& limit) {
        engine::PlistDict dict{{"appId", appId}, {"reward", "g"}, {"value", "5"}, {"limit", limit}};
        ASSERT_TRUE(engine::FileUtils::instance().writeValueMapToFile(dict, dataFile("rewardInfo.svd")));
    }
    // Keeps the order of the stored list. A dictionary without listArray reads as an empty report,
    // so a test that cares whether the file exists must check that separately.
    std::vector<std::string> reported() const {
        std::vector<std::string> out;
        auto dict = engine::FileUtils::instance().getValueMapFromFile(dataFile("applist.svd"));
        auto it = dict.find("listArray");
        if (it != dict.end())
            for (const auto& v : it->second.asArray()) out.push_back(v.asString());
        return out;
    }
    // Runs the screen with that answer until it has left (or shows an error).
    void runWith(const std::string& body, int status = 200) {
        server_.answer("getlist.php", body, status);
        driver_.runScene(SendAppInfoLayer::createScene());
        // The wait ends at its limit of 5 even if the screen stays, and nothing is asserted here;
        // the caller's own expectations have to tell the outcomes apart.
        driver_.advanceUntil([&] { return shownError() || driver_.mainLayerType() != "SendAppInfoLayer"; },
                             5);
    }

    ScriptedServer server_;
};

}  // namespace

TEST_F(SendAppInfoLayerTest, NewInstalledPartnersAreReportedOnceAndKnownOnesStay) {
    HostKeys::installedApps.store("p.new,p.noid,p.known");
    writeReported({"p.known", "p.gone"});
    // One entry for each way to drop out: p.known is already reported, p.absent is not installed,
    // one entry has no package name, and another has a number for it. p.noid appears twice, with
    // an empty and with a numeric appId, and counts neither time.
    runWith(R"([{"packagename":"p.known","appId":"K"},{"packagename":"p.new","appId":"N"},)"
            R"({"packagename":"p.noid","appId":""},{"packagename":"p.absent","appId":"A"},{"appId":"Z"},)"
            R"({"packagename":5,"appId":"F"},{"packagename":"p.noid","appId":7}])");
    EXPECT_EQ(driver_.mainLayerType(), "IntroLayer");
    // p.known stays in front and p.new is appended. p.gone disappears, being neither installed nor
    // in the answer.
    EXPECT_EQ(reported(), (std::vector<std::string>{"p.known", "p.new"}));
    std::string analytics = readFile(dataFile("analytics.jsonl"));
    EXPECT_NE(analytics.find("\"N\""), std::string::npos) << analytics;
    // "K" is absent although its package stays in the report: only newly found partners reach the
    // analytics.
    for (const char* never : {"\"K\"", "\"A\"", "\"Z\"", "\"F\""})
        EXPECT_EQ(analytics.find(never), std::string::npos) << never;
    EXPECT_FALSE(settings::rewardcheck.get());
    EXPECT_EQ(server_.bodiesOf("getlist.php"), std::vector<std::string>{"&k=" + PartnerKey::current()});
}

TEST_F(SendAppInfoLayerTest, RewardOnlyForARunningOfferOfAnInstalledPartner) {
    HostKeys::installedApps.store("p.new");
    struct Case {
        std::string limit;
        bool reward;
    } cases[] = {{Util::futureDateStr(3600), true},
                 {Util::futureDateStr(-3600), false},
                 {"", false},
                 {"soon", false},
                 {"2099-13-01 00:00:00", false}};
    for (const auto& c : cases) {
        // Without this the report of the previous round would already hold p.new, and the partner
        // would no longer be a new one.
        std::remove(dataFile("applist.svd").c_str());
        writeOffer("N", c.limit);
        // The second entry keeps the list longer than one, since a single entry sends the screen
        // straight to the title without touching the flag.
        runWith(R"([{"packagename":"p.new","appId":"N"},{"packagename":"p.other","appId":"O"}])");
        EXPECT_EQ(settings::rewardcheck.get(), c.reward) << c.limit;
    }
}

TEST_F(SendAppInfoLayerTest, EmptyListRewritesAnEmptyReportAndClearsTheFlag) {
    writeReported({"p.known"});
    settings::rewardcheck.store(true);
    runWith("[]");
    EXPECT_EQ(driver_.mainLayerType(), "IntroLayer");
    // Tells a rewritten empty report from a deleted one, which reported() alone could not be
    // relied on to do.
    EXPECT_TRUE(engine::FileUtils::instance().isFileExist(dataFile("applist.svd")));
    EXPECT_TRUE(reported().empty());
    EXPECT_FALSE(settings::rewardcheck.get());
}

TEST_F(SendAppInfoLayerTest, OneEntryGoesToTheTitleTouchingNothing) {
    HostKeys::installedApps.store("p.new");
    writeReported({"p.known"});
    writeOffer("N", Util::futureDateStr(3600));
    settings::rewardcheck.store(true);
    std::string before = readFile(dataFile("applist.svd"));
    server_.answer("getlist.php", R"([{"packagename":"p.new","appId":"N"}])");
    driver_.runScene(SendAppInfoLayer::createScene());
    // The two steps bracket the moment of leaving: the screen still stands after 2.5 and is gone
    // by 3.1. runWith() would run past this waiting state.
    driver_.advance(2.5);
    EXPECT_EQ(driver_.mainLayerType(), "SendAppInfoLayer");
    EXPECT_TRUE(driver_.find("900"));
    driver_.advance(0.6);
    EXPECT_EQ(driver_.mainLayerType(), "IntroLayer");
    EXPECT_EQ(readFile(dataFile("applist.svd")), before);
    EXPECT_TRUE(settings::rewardcheck.get());
    EXPECT_FALSE(engine::FileUtils::instance().isFileExist(dataFile("analytics.jsonl")));
}

TEST_F(SendAppInfoLayerTest, FailuresShowError100AndLeaveTheFilesAlone) {
    // The first two bodies parse well, so the status alone must fail them. The others arrive with
    // 200 and fail as content; 42 is valid JSON but no list.
    struct Case {
        const char* body;
        int status;
    } cases[] = {{"[]", 403}, {"[]", 500}, {"<html>", 200}, {"[{\"packagename\":", 200},
                 {"42", 200}, {"", 200}};
    for (const auto& c : cases) {
        writeReported({"p.known"});
        settings::rewardcheck.store(true);
        runWith(c.body, c.status);
        auto error = shownError();
        ASSERT_TRUE(error) << c.body << " " << c.status;
        EXPECT_EQ(error->code, 100);
        EXPECT_TRUE(error->restart);
        EXPECT_EQ(reported(), std::vector<std::string>{"p.known"}) << c.body;
        EXPECT_TRUE(settings::rewardcheck.get()) << c.body;
    }
    // Works on the error popup that the last round left open; its button leads back to the title.
    ASSERT_TRUE(driver_.tapNode("*/650/*"));
    driver_.advance(0.6);
    EXPECT_EQ(driver_.mainLayerType(), "IntroLayer");
}

TEST(PartnerList, ChildrenOfArraysOrObjectsWithTextMembersOnly) {
    auto list = PartnerList::parse(R"([{"packagename":"a","appId":"1"},{"packagename":["x"]},3])");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ((*list)[0].packagename, "a");
    EXPECT_EQ((*list)[0].appId, "1");
    // A member that is not text reads as empty instead of spoiling the list, and even the bare 3
    // keeps its place as an entry, hence the size of 3.
    EXPECT_EQ((*list)[1].packagename, "");
    EXPECT_EQ((*list)[2].appId, "");
    // An object is accepted like an array: its member values become the entries and the key "one"
    // is dropped.
    EXPECT_EQ(PartnerList::parse(R"({"one":{"packagename":"a"}})")->size(), 1u);
    for (const char* bad : {"", "null", "\"text\"", "12", "[", "<html>"})
        EXPECT_FALSE(PartnerList::parse(bad)) << bad;
}
