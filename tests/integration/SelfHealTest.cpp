/*
 * Puts faults between the game and a real server, or into the game's data folder between runs, and
 * checks that the next starts repair them. Requests go from the game through the proxy to the
 * server, so a test spoils a path, runs settle() until the map or a popup, then heals the path and
 * settles again. settle() also records the screens passed, which shows whether a download was
 * repeated. The local database and the files are then compared with what the server holds.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FaultyProxy.h"
#include "GameFixture.h"
#include "RealServer.h"
#include "engine/core/Director.h"
#include "engine/svc/FileUtils.h"
#include "game/data/SettingsKeys.h"

namespace {

// Takes a path below the dl folder, so pictures need their "hd/" part, unlike dataFile(), where
// the same file has no folder.
std::string served(const std::string& relative) {
    return readFile(std::string(BIRDS_CONTENT_DIR) + "/server/dl/" + relative);
}

// A property list that parses but holds no atlas.
const char* const kEmptyPlist =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict></dict></plist>\n";

// Removes all the headers the proxy would pass on, the digest among them, so the game has to judge
// a file by its content.
void withoutDigest(FaultyProxy::Answer& a) {
    a.headers.clear();
}

// The game against the real server through a proxy that spoils chosen answers, and data folders
// damaged between runs: every fault must end in a repaired state or a clear popup, never in a loop.
class SelfHealTest : public GameFixture {
protected:
    // The server must be running before its address is given to the proxy, and the game is given
    // the proxy's address, not the server's.
    SelfHealTest() : server_(root_) {
        EXPECT_TRUE(server_.start("rate_limit_per_second = 0\nkeep_alive_seconds = 1\n"));
        proxy_.forwardTo(server_.url());
        useServer(proxy_.url());
    }

    // Runs until the map or an error popup; the screens passed are kept in `screens_`.
    bool settle(double maxSeconds = 180) {
        // Cleared on each call, so `screens_` describes the latest run alone.
        screens_.clear();
        // True for a popup as well as for the map, so a test that needs the map checks for it
        // separately.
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
    // Ends the game, lets `damage` act on the data folder as nothing holds it, and starts again.
    void relaunchAfter(const std::function<void()>& damage) {
        // The order matters: the game lets go of its files before they are damaged, and the shared
        // director is reset before the next launch.
        session_->shutdown();
        damage();
        engine::Director::instance().reset();
        launch();
    }
    // The popup that tells what the start-up mended, and its OK.
    void expectNotice(int code) {
        ASSERT_TRUE(settle());
        ASSERT_TRUE(shownError());
        EXPECT_EQ(shownError()->code, code);
        tapErrorButton();
    }
    void tapErrorButton() {
        ASSERT_TRUE(driver_.tapNode("*/650/*"));
        // Lets the tap take effect, or a settle() right after it could stop at the popup just
        // answered.
        driver_.advance(0.1);
    }
    int count(const std::string& query) const { return std::atoi(sql(query).c_str()); }
    // Stages the map can open and bird kinds the stages can show.
    bool playable() const {
        // The map alone is not enough: the tables behind it need rows, and no file may still be
        // pending.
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
        // Healing comes before the tap, because OK starts the next try at once.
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
    // The text added to the list is two records of five fields, numbered 901 and 902, so two rows
    // above 900 are expected.
    restart();
    // The result is left unchecked, as these files cannot be fetched and the rows are what counts
    // here.
    settle();
    EXPECT_EQ(count("SELECT count(*) FROM dl_data WHERE fileno > 900"), 2);

    proxy_.healAll();
    restart();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(shownError());
    // No download screen in between: the rows are dropped by the honest list and not tried again.
    EXPECT_EQ(screens_, (std::vector<std::string>{"IntroLayer", "MapLayer"}));
    EXPECT_EQ(count("SELECT count(*) FROM dl_data WHERE fileno > 900"), 0);
    EXPECT_TRUE(playable());
}

TEST_F(SelfHealTest, CutOrWrongContentStaysPendingUntilItArrivesWhole) {
    // Three sorts of damage: a halved picture, a property list that is well formed but empty, and
    // a halved table. The server's own headers still go with them.
    proxy_.spoil("dl/hd/birds1.png", FaultyProxy::cutInHalf);
    proxy_.spoil("dl/hd/birds1.plist", [](FaultyProxy::Answer& a) { a.body = kEmptyPlist; });
    proxy_.spoil("dl/bird_kinds.csv", FaultyProxy::cutInHalf);
    registerNewPlayer();
    ASSERT_TRUE(settle());
    // The inner SELECT sorts the names first, so that the joined text can be compared with a fixed
    // string.
    EXPECT_EQ(sql("SELECT group_concat(filename) FROM (SELECT filename FROM dl_data WHERE isDL = 0 ORDER BY "
                  "filename)"),
              "bird_kinds.csv,birds1.plist,birds1.png");
    // A halved table is not loaded in part: there are 0 rows now and 32 once the whole file has
    // arrived.
    EXPECT_EQ(count("SELECT count(*) FROM bird_about"), 0);
    expectUnfinishedDownloadThenHeal();
    EXPECT_TRUE(readFile(dataFile("birds1.png")) == served("hd/birds1.png"));
    EXPECT_TRUE(readFile(dataFile("birds1.plist")) == served("hd/birds1.plist"));
    EXPECT_EQ(count("SELECT count(*) FROM bird_about"), 32);
}

TEST_F(SelfHealTest, WithoutADigestCutFilesAreCaughtByTheirShape) {
    // Headers go first, then the body is cut: 1000 bytes become 1000 / 2 + 3 = 503.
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
    EXPECT_TRUE(readFile(dataFile("stage.csv")) == served("stage.csv"));
}

TEST_F(SelfHealTest, ALocalCopyDamagedLaterIsFetchedAgain) {
    registerNewPlayer();
    ASSERT_TRUE(settle());
    ASSERT_EQ(driver_.mainLayerType(), "MapLayer");
    auto& files = engine::FileUtils::instance();
    std::string picture = served("hd/birds1.png");
    // Both files were already fetched whole, so the restart has to notice the damage from the
    // local copies themselves.
    ASSERT_TRUE(files.writeStringToFile(picture.substr(0, picture.size() / 2), dataFile("birds1.png")));
    ASSERT_TRUE(files.writeStringToFile("", dataFile("level.csv")));
    restart();
    ASSERT_TRUE(settle());
    // One visit to the download screen is enough, and the title screen follows it before the map.
    EXPECT_EQ(screens_, (std::vector<std::string>{"IntroLayer", "DownloadFile", "IntroLayer", "MapLayer"}));
    EXPECT_TRUE(readFile(dataFile("birds1.png")) == picture);
    EXPECT_TRUE(readFile(dataFile("level.csv")) == served("level.csv"));
    EXPECT_TRUE(playable());
}

TEST_F(SelfHealTest, ACutShortOwnerNumberIsReplacedByTheRightOne) {
    // Ten owners before this one, so that its number has two digits.
    httplib::Client other("127.0.0.1", std::atoi(server_.url().substr(server_.url().rfind(':') + 1).c_str()));
    // Each owner gets its own uuid and a key of 31 equal digits and one letter, 32 characters in
    // all. They take the numbers 1 to 10, which leaves 11 for the game.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(other.Post("/owners.php",
                               "&ownerName=other&uuid=other-" + std::to_string(i) +
                                   "&key=" + std::string(31, static_cast<char>('0' + i)) + "a",
                               "application/x-www-form-urlencoded"));
    // Cuts "11" to "1", which still reads as a valid number but belongs to another owner.
    proxy_.spoil("owners.php", [](FaultyProxy::Answer& a) { a.body.resize(1); });
    registerNewPlayer();
    // Stops at the screen after registration, while the cut number is still stored and the path
    // can be healed before the game goes on.
    driver_.advanceUntil([&] { return driver_.mainLayerType() == "SendAppInfoLayer"; }, 20);
    EXPECT_EQ(settings::ownerNo.get(), 1);
    proxy_.heal("owners.php");
    ASSERT_TRUE(settle());
    EXPECT_FALSE(shownError()) << shownError()->code;
    EXPECT_EQ(driver_.mainLayerType(), "MapLayer");
    EXPECT_EQ(settings::ownerNo.get(), 11);
    EXPECT_TRUE(settings::ownerConfirmed.get());
    // The second registration stored no new owner.
    auto next = other.Post("/owners.php", "&ownerName=next&uuid=next&key=" + std::string(31, 'e') + "1",
                           "application/x-www-form-urlencoded");
    // 12 follows directly on 11, so registering the game again gave back its old number and used
    // up no new one.
    ASSERT_TRUE(next);
    EXPECT_EQ(next->body, "12");
}

TEST_F(SelfHealTest, ADamagedEmptiedOrDeletedDatabaseIsRepairedWithOnePopupAndTheSameOwner) {
    registerNewPlayer();
    ASSERT_TRUE(settle());
    ASSERT_EQ(driver_.mainLayerType(), "MapLayer");
    int ownerNo = settings::ownerNo.get();
    std::string backup = dataFile("Birds.db.backup");
    ASSERT_TRUE(std::filesystem::exists(backup)) << "the start that reached the map left a copy";
    // Kept in memory because the cases delete or replace the file, and each case with a backup
    // must begin with the same good copy.
    std::string copy = readFile(backup);

    struct Case {
        const char* damage;
        bool keepBackup;
        int popup;
    };
    // The popup depends on the backup and not on the kind of damage: 106 when there is one to
    // restore, 107 when there is none. "garbage" appears with both to show this.
    const Case cases[] = {
        {"garbage", true, 106},
        {"empty", true, 106},
        {"deleted", false, 107},
        {"garbage", false, 107},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        // The streams are temporaries that close at the end of their statement, so the damage is
        // on disk before the next launch.
        relaunchAfter([&] {
            std::string db = dataFile("Birds.db");
            std::string damage = c.damage;
            if (damage == "deleted")
                std::filesystem::remove(db);
            else
                std::ofstream(db, std::ios::trunc) << (damage == "garbage" ? std::string(5000, 'x') : "");
            if (c.keepBackup)
                std::ofstream(backup, std::ios::binary | std::ios::trunc) << copy;
            else
                std::filesystem::remove(backup);
        });
        expectNotice(c.popup);
        // The first wait ended at the notice; this one follows the start that goes on after its
        // OK.
        ASSERT_TRUE(settle()) << c.damage;
        EXPECT_FALSE(shownError()) << c.damage;
        EXPECT_EQ(driver_.mainLayerType(), "MapLayer") << c.damage;
        EXPECT_TRUE(playable()) << c.damage;
        // The number is kept in the settings, which these cases leave alone, so even a rebuilt
        // database belongs to the same owner.
        EXPECT_EQ(settings::ownerNo.get(), ownerNo) << c.damage;
    }
    int setAside = 0;
    // A damaged database is moved aside under a new name beginning with "Birds.db.damaged-", so at
    // least one such file must be left.
    for (const auto& entry : std::filesystem::directory_iterator(dataDir()))
        if (entry.path().filename().string().rfind("Birds.db.damaged-", 0) == 0) ++setAside;
    EXPECT_GE(setAside, 1);
}

TEST_F(SelfHealTest, DamagedSettingsFallBackToTheLastGoodOnesOrStartAfreshWithoutDoubledRows) {
    registerNewPlayer();
    ASSERT_TRUE(settle());
    ASSERT_EQ(driver_.mainLayerType(), "MapLayer");
    int ownerNo = settings::ownerNo.get();
    std::string file = dataFile(GameSession::kSettingsFile);
    // Keeps the first half of a settings file: 400 bytes become 200.
    auto damage = [&](const std::string& path) {
        std::string good = readFile(path);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << good.substr(0, good.size() / 2);
    };

    // Just the current file is cut, so the generation in ".prev" can step in and the owner number
    // survives.
    relaunchAfter([&] { damage(file); });
    expectNotice(108);
    ASSERT_TRUE(settle());
    EXPECT_FALSE(shownError());
    EXPECT_EQ(driver_.mainLayerType(), "MapLayer");
    EXPECT_EQ(settings::ownerNo.get(), ownerNo);
    EXPECT_TRUE(playable());

    // Both generations damaged: one popup, then a new start whose rows are not added to the old ones.
    relaunchAfter([&] {
        damage(file);
        damage(file + ".prev");
    });
    // With no good generation left the owner is lost, so the player goes through the terms and the
    // nickname again.
    expectNotice(107);
    agreeToTerms();
    enterNickname("とりのすけ");
    ASSERT_TRUE(settle());
    EXPECT_FALSE(shownError());
    EXPECT_EQ(driver_.mainLayerType(), "MapLayer");
    EXPECT_NE(settings::ownerNo.get(), ownerNo);
    // The database itself was not damaged and still held the first player's rows; adding the new
    // ones to them would give 2 here.
    EXPECT_EQ(count("SELECT count(*) FROM stage_data"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM item_data"), 1);
    EXPECT_TRUE(playable());
}
