/*
 * Checks the desktop host's smaller services: device id, analytics log, installed apps, push
 * switch, simulated video and sharing. Most leave their result in a file or setting of the test
 * folder, which the tests read back directly or after a restart. Share reports and the end of a
 * video need the driver to run on, so checks before and after an advance show when they arrive.
 */
#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "HostFixture.h"
#include "engine/svc/Clock.h"
#include "engine/svc/FileUtils.h"
#include "engine/svc/RawFile.h"
#include "game/data/SettingsKeys.h"
#include "game/host/AppPlatform.h"
#include "game/host/DeviceId.h"
#include "game/host/GrowthBeatManager.h"
#include "game/host/HostCommands.h"
#include "game/host/HostKeys.h"
#include "game/host/ShareFolder.h"

TEST_F(HostTest, DeviceIdIsMadeOnceAndKept) {
    std::string id = AppPlatform::getUUID();
    EXPECT_TRUE(DeviceId::isWellFormed(id)) << id;
    // Character 14 opens the third group of a UUID, after 8 and 4 digits and two dashes, and holds
    // its version.
    EXPECT_EQ(id[14], '4');
    restart();
    EXPECT_EQ(AppPlatform::getUUID(), id);

    // A damaged id file is replaced, not used, and the replacement must be kept in turn, as the
    // second read shows.
    ASSERT_TRUE(engine::writeFileAtomically(dir_ + "device-id", "not-an-id\n"));
    std::string replaced = AppPlatform::getUUID();
    EXPECT_TRUE(DeviceId::isWellFormed(replaced));
    EXPECT_NE(replaced, id);
    EXPECT_EQ(AppPlatform::getUUID(), replaced);
}

TEST_F(HostTest, AnalyticsCallsAppendOneJsonLineEach) {
    // Fixes the clock so that the time field of the first event can be compared exactly.
    engine::Clock::instance().fixAt(1700000000);
    GrowthBeatManager::sendUserId(1234);
    GrowthBeatManager::sendLoginCnt(7);
    GrowthBeatManager::sendAppId("jp.example.partner");
    GrowthBeatManager::sendEventId("toppage");
    // Holds a byte that is not valid UTF-8, quotes and a line break. Written unescaped, the break
    // would split the event into two lines and the quotes would spoil the JSON.
    GrowthBeatManager::sendEventId("bad \xff utf-8 \"quoted\"\n");
    std::istringstream lines(readFile("analytics.jsonl"));
    std::vector<nlohmann::json> events;
    for (std::string line; std::getline(lines, line);) {
        // With exceptions switched off, a line that is no JSON gives a discarded value, and the
        // next check can print that line.
        events.push_back(nlohmann::json::parse(line, nullptr, false));
        ASSERT_FALSE(events.back().is_discarded()) << line;
    }
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0], nlohmann::json({{"time", 1700000000}, {"call", "GBMsendUserId"}, {"value", 1234}}));
    EXPECT_EQ(events[1]["call"], "GBMsendLoginCnt");
    EXPECT_EQ(events[1]["value"], 7);
    EXPECT_EQ(events[2]["value"], "jp.example.partner");
    EXPECT_EQ(events[3]["call"], "GBMsendEventId");
    EXPECT_EQ(events[3]["value"], "toppage");
}

TEST_F(HostTest, InstalledAppsComeFromTheSetting) {
    EXPECT_FALSE(GrowthBeatManager::checkApplist("jp.example.a")) << "none by default";
    // The setting holds one text in which commas, blanks and tabs separate the names. A name must
    // match whole: jp.example is the start of all three and example.a the end of one, yet neither
    // counts as installed.
    HostKeys::installedApps.store("jp.example.a, jp.example.b\tjp.example.c");
    struct Case {
        const char* name;
        bool installed;
    };
    const Case cases[] = {{"jp.example.a", true},  {"jp.example.b", true}, {"jp.example.c", true},
                          {"jp.example", false},   {"example.a", false},   {"", false},
                          {"jp.example.a,", false}};
    for (const Case& c : cases) EXPECT_EQ(GrowthBeatManager::checkApplist(c.name), c.installed) << c.name;
}

// The result of handle says whether the title is a known command, not whether the text had an
// effect: maybe returns true and leaves the switch on.
TEST_F(HostTest, PushCommandStoresTheSwitchAndOtherTitlesAreNoCommands) {
    EXPECT_TRUE(HostCommands::handle("OFF", HostCommands::kPushNotification));
    restart();
    EXPECT_FALSE(HostKeys::pushNotification.get());
    EXPECT_TRUE(HostCommands::handle("ON", HostCommands::kPushNotification));
    restart();
    EXPECT_TRUE(HostKeys::pushNotification.get());
    EXPECT_TRUE(HostCommands::handle("maybe", HostCommands::kPushNotification));
    EXPECT_TRUE(HostKeys::pushNotification.get());
    EXPECT_TRUE(HostCommands::handle("", HostCommands::kLoadInterstitial));
    EXPECT_FALSE(HostCommands::handle("hello", "お知らせ"));
    EXPECT_FALSE(HostCommands::handle("https://example.com/", "notice_URL"));
}

// Without simulation a requested video does not end, however long the driver runs. With it the end
// comes between 2.5 and 3.1 seconds after showMovie, and each new showMovie clears the end of the
// one before.
TEST_F(HostTest, RewardedVideoExistsOnlyWhenSimulated) {
    EXPECT_FALSE(AppPlatform::isThereMovie());
    AppPlatform::showMovie();
    EXPECT_TRUE(settings::isVideoAd.get()) << "the game's flag is stored whatever the host has";
    driver_.advance(10);
    EXPECT_FALSE(AppPlatform::isMovieEnd());

    HostKeys::simulatedVideo.store(true);
    EXPECT_TRUE(AppPlatform::isThereMovie());
    AppPlatform::showMovie();
    driver_.advance(2.5);
    EXPECT_FALSE(AppPlatform::isMovieEnd());
    driver_.advance(0.6);
    EXPECT_TRUE(AppPlatform::isMovieEnd());
    driver_.advance(5);
    EXPECT_TRUE(AppPlatform::isMovieEnd()) << "stays watched until the next video";
    AppPlatform::showMovie();
    EXPECT_FALSE(AppPlatform::isMovieEnd());
    driver_.advance(5);

    // Once the video is no longer offered, a new request must not inherit the last one's end.
    HostKeys::simulatedVideo.store(false);
    AppPlatform::showMovie();
    driver_.advance(5);
    EXPECT_FALSE(AppPlatform::isMovieEnd());
}

TEST_F(HostTest, ShareSavesPictureAndTextThenReportsSuccess) {
    ASSERT_TRUE(engine::writeFileAtomically(dir_ + "shot.png", "PNGDATA"));
    settings::shareBirdMode.store(true);
    // The number selects the app named in the text file: 3 gives line here, and 9 gives twitter
    // below.
    AppPlatform::callSNSApp("ぴよもり\n#ぴよもり\n", 3, dir_ + "shot.png");
    EXPECT_FALSE(settings::isSnsSuccess.get()) << "the report comes in the next frame";
    driver_.frames(1);
    EXPECT_TRUE(settings::isSnsSuccess.get());
    EXPECT_TRUE(settings::isBirdShareUpdate.get());
    EXPECT_TRUE(settings::isShareSuccess.get());
    // No frame follows this second share, so finding its files below shows that they are written
    // during the call and just the report waits.
    AppPlatform::callSNSApp("second", 9, dir_ + "shot.png");

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(ShareFolder::folder())) {
        names.push_back(entry.path().filename().string());
    }
    // A directory is listed in no fixed order. Sorted by name, the first share comes first and
    // each picture stands before its text, so index 1 and index 3 are the two texts.
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(readFile("shares/" + names[0]), "PNGDATA");
    // The shared text ends in a line break already and the file adds its own, hence two at the
    // end.
    EXPECT_EQ(readFile("shares/" + names[1]), "app: line\nぴよもり\n#ぴよもり\n\n");
    EXPECT_EQ(readFile("shares/" + names[3]), "app: twitter\nsecond\n");
}

TEST_F(HostTest, ShareOfAMissingPictureReportsFailure) {
    settings::shareBirdMode.store(true);
    // Starts as true, so the false below shows that the failed share wrote the flag.
    settings::isShareSuccess.store(true);
    AppPlatform::callSNSApp("text", 1, dir_ + "missing.png");
    driver_.frames(1);
    EXPECT_TRUE(settings::isBirdShareUpdate.get());
    EXPECT_FALSE(settings::isShareSuccess.get());
    EXPECT_FALSE(settings::isSnsSuccess.get());
}
